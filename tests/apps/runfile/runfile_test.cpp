#include <gtest/gtest.h>

#include "apps/runfile/launcher.h"
#include "link/running_shell.h"
#include "platform/link/automation.h"

namespace kavolt::runfile {
namespace {

using namespace std::chrono_literals;
namespace link = platform::link;

TEST(RunFile, ClassifiesByExtensionAndKeepsAbsolutePaths) {
  struct Case {
    std::string_view commandLine;
    std::string_view className;  // empty: nothing is opened
    std::string_view line;
  };
  const Case cases[] = {
      {"x.KPJ", link::kApplicationClass, "%B=system.path.program$;doc -o %Bx.KPJ;"},
      {"a.c", link::kSingleInstanceClass, "%B=system.path.program$;ed.open(%Ba.c);"},
      {"src/b.Cpp", link::kSingleInstanceClass, "%B=system.path.program$;ed.open(%Bsrc/b.Cpp);"},
      {"/home/u/my a.c", link::kSingleInstanceClass,
       "%B=system.path.program$;ed.open(/home/u/my a.c);"},
      {"/p/f(1).kpj", link::kApplicationClass, "%B=system.path.program$;doc -o /p/f(1).kpj;"},
      {"\"a.c\"", "", ""},
      {"a.h", "", ""},
      {"ab", "", ""},
      {"", "", ""},
      // Names that would change what the line does.
      {"a;exit;.c", "", ""},
      {"%A.c", "", ""},
      {"x//y.c", "", ""},
      {"$(1/0).c", "", ""},
      {"a{b}.c", "", ""},
      {"a(b.c", "", ""},
      {"a)b(.c", "", ""},
      {"a\nb.c", "", ""},
      {"a\tb.kpj", "", ""},
  };
  for (const Case& test : cases) {
    const auto launch = Classify(test.commandLine);
    EXPECT_EQ(launch ? launch->className : "", test.className) << test.commandLine;
    EXPECT_EQ(launch ? launch->line : "", test.line) << test.commandLine;
  }
  EXPECT_TRUE(IsSafeFileName("100%.c"));  // a percent sign before no letter stays
}

TEST(RunFile, HandsTheInstanceToTheUserBeforeOpening) {
  std::vector<std::string> sent;
  const auto record = [&](std::string_view) -> std::optional<Executor> {
    return [&](const std::string& line) {
      sent.push_back(line);
      return true;
    };
  };
  runfile::Run("a.c", record);
  EXPECT_EQ(sent,
            (std::vector<std::string>{"doc -mc 1", "%B=system.path.program$;ed.open(%Ba.c);"}));
  sent.clear();
  runfile::Run("a;b.c", record);
  EXPECT_TRUE(sent.empty());
}

// The application keeps no project files, so a project starts no instance and is refused in words.
TEST(RunFile, RefusesAProjectWithoutStartingAnything) {
  bool created = false;
  const auto refusal = runfile::Run("x.KPJ", [&](std::string_view) -> std::optional<Executor> {
    created = true;
    return std::nullopt;
  });
  EXPECT_FALSE(created);
  EXPECT_EQ(refusal, "x.KPJ: project files are not opened: Kavolt keeps no projects");
  EXPECT_EQ(runfile::Run("a.h", [](std::string_view) { return std::nullopt; }), std::nullopt);
}

class RunFileShellTest : public ::testing::Test {
 protected:
  RunFileShellTest() : runtime_(test::UsePrivateRuntime(sandbox_.Folder())) {}

  int RunFile(const std::string& argument) {
    const pid_t pid = test::Spawn(test::ProgramPath("runfile"), {argument});
    return test::WaitForExit(pid, 60s).value_or(-1);
  }

  test::Sandbox sandbox_;
  std::filesystem::path runtime_;
};

TEST_F(RunFileShellTest, OpensSourcesInTheSharedInstanceAndRefusesProjects) {
  test::RunningShell shell;
  auto variables = test::OpenWhenServed(link::kTopicVariable);
  ASSERT_TRUE(variables);
  const auto source = sandbox_.Folder() / "a.c";
  test::WriteFile(source, "int main(void) { return 0; }\n");
  const auto shown = [&] {
    variables->Execute("%F=ed.file$");
    return variables->Request("%F").words;
  };

  EXPECT_EQ(RunFile(source.string() + ";x.c"), 0);
  EXPECT_EQ(RunFile(sandbox_.Folder().string() + "/%A.c"), 0);
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(RunFile(source.string()), 0);
  EXPECT_EQ(shown(), source.string());

  // A project is refused, and no instance of its own is started for it.
  EXPECT_EQ(RunFile("x.kpj"), 1);
  for (const auto& entry : std::filesystem::directory_iterator(runtime_ / "kavolt")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("Kavolt.Application."));
  }
}

}  // namespace
}  // namespace kavolt::runfile
