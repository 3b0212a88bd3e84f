#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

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
  bool opens = true;
  const auto record = [&](std::string_view) -> std::optional<Executor> {
    return [&](const std::string& line) {
      sent.push_back(line);
      return sent.size() == 1 || opens;
    };
  };
  EXPECT_TRUE(runfile::Run("a.c", record).opened);
  EXPECT_EQ(sent,
            (std::vector<std::string>{"doc -mc 1", "%B=system.path.program$;ed.open(%Ba.c);"}));
  sent.clear();
  opens = false;
  EXPECT_FALSE(runfile::Run("a.c", record).opened);
  sent.clear();
  EXPECT_FALSE(runfile::Run("a;b.c", record).opened);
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
  EXPECT_FALSE(refusal.opened);
  EXPECT_EQ(refusal.refusal, "x.KPJ: project files are not opened: Kavolt keeps no projects");
  const Outcome other = runfile::Run("a.h", [](std::string_view) { return std::nullopt; });
  EXPECT_FALSE(other.opened || other.refusal);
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

  EXPECT_EQ(RunFile(source.string() + ";x.c"), 1);
  EXPECT_EQ(RunFile(sandbox_.Folder().string() + "/%A.c"), 1);
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(RunFile(source.string()), 0);
  EXPECT_EQ(shown(), source.string());

  // A project is refused, and no instance of its own is started for it.
  EXPECT_EQ(RunFile("x.kpj"), 1);
  for (const auto& entry : std::filesystem::directory_iterator(runtime_ / "kavolt")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("Kavolt.Application."));
  }
}

// A call that opens nothing says so in its status alone, and takes with it the instance that it
// started; without a usable socket folder it starts none. This process adopts what runfile leaves
// running, so that anything left shows as a child of its own.
TEST_F(RunFileShellTest, OpeningNothingFailsSilentlyAndEndsTheInstanceItStarted) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const auto leftRunning = [] { return waitpid(-1, nullptr, WNOHANG) == 0; };
  const auto errors = sandbox_.Folder() / "errors";
  const auto missing = (sandbox_.Folder() / "missing.c").string();
  EXPECT_EQ(test::WaitForExit(test::Spawn(test::ProgramPath("runfile"), {missing}, errors), 60s),
            1);
  EXPECT_EQ(test::ReadFile(errors).find("runfile"),
            std::string::npos);  // the instance's own words may be there
  EXPECT_FALSE(leftRunning());

  chmod((runtime_ / "kavolt").c_str(), 0755);
  EXPECT_EQ(RunFile(missing), 1);
  EXPECT_FALSE(leftRunning());
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace kavolt::runfile
