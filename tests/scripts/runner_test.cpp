#include <gmock/gmock.h>
#include <sys/stat.h>

#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "support/metafile_builder.h"
#include "support/session.h"

namespace kavolt {
namespace {

TEST(Runner, ReportsThroughItsOutputAndExitStatus) {
  test::Sandbox sandbox;
  test::WriteFile("a.kgs", "type one\n\nrun.section(b, S)\ntype never");
  test::WriteFile("b.kgs", "[S]\r\nif (1) {\r\n  x = nobody\r\n}");
  const struct {
    const char* arguments;
    int status;
    const char* output;
  } cases[] = {
      {"-e 'type $(1/4)'", 0, "0.25\n"},
      {"- <a.kgs 2>/dev/null", 1, "one\n"},
      {"a.kgs 2>&1", 1, "one\nb.kgs:3: unknown name nobody\n"},
      {"-e 'x = 1e400' 2>&1", 1,
       "-e:1: \"1e400\" is beyond the range of doubles (at most about 1.8e308).\n"},
      {"none.kgs 2>&1", 1, "scrivel: cannot open none.kgs: No such file or directory\n"},
      {"-e 'type x' 2>&1 >/dev/full", 1, "scrivel: cannot write the results\n"},
      {"a.kgs b.kgs 2>&1 | head -1", 0, "scrivel: more than one script: b.kgs\n"},
      {"-e 2>/dev/null", 2, ""},
      {"-x a.kgs 2>/dev/null", 2, ""},
      {"-x a.kgs 2>&1 | head -1", 0, "scrivel: unknown option -x\n"},
  };
  for (const auto& each : cases) {
    const auto result =
        test::RunCommand(test::ProgramPath("scrivel").string() + " --user-dir u " + each.arguments);
    EXPECT_EQ(result.status, each.status) << each.arguments;
    EXPECT_EQ(result.output, each.output);
  }
}

TEST(Runner, DescribesItself) {
  const std::string scrivel = test::ProgramPath("scrivel").string();
  for (const char* option : {" --help", " -h"}) {
    const auto help = test::RunCommand(scrivel + option);
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output,
                testing::StartsWith("usage: scrivel [--user-dir DIR] (FILE | -e TEXT | -)\n"));
  }
  const auto version = test::RunCommand(scrivel + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_THAT(version.output,
              testing::MatchesRegex("scrivel \\(Kavolt\\) [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// Ctrl-C stops the script where it is, even inside a try, and the run counts as failed.
TEST(Runner, StopsAtTheUsersRequest) {
  test::Sandbox sandbox;
  for (const char* loop : {"x = i", "try x = nobody"}) {
    const auto result = test::RunCommand(
        "timeout --foreground --preserve-status -s INT 1 " + test::ProgramPath("scrivel").string() +
        " --user-dir u -e 'for (i=1; i>0; i+=1) { " + loop + " }' 2>&1");
    EXPECT_EQ(result.status, 1) << loop;
    EXPECT_EQ(result.output, "-e:1: stopped by the user\n") << loop;
  }
}

// Past a file-size limit a save fails in words and leaves no draft, rather than the signal ending
// the run.
TEST(Runner, ASaveBeyondTheFileSizeLimitFailsInWords) {
  test::Sandbox sandbox;
  test::MetafileBuilder picture;
  for (int i = 0; i < 3000; ++i) picture.Add(gfx::RecordType::LineTo, {i % 144, i % 7});
  test::WriteFile("plot.emf", picture.Bytes());
  const auto result = test::RunCommand("ulimit -f 8; " + test::ProgramPath("scrivel").string() +
                                       " --user-dir u -e 'export pdf plot.emf plot.pdf' 2>&1");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "-e:1: export pdf: plot.pdf: Can't write output file: File too large\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);  // plot.emf and u
}

// A change of settings that cannot be saved, whether at once or at the end of the run, is said and
// gives a status of its own, and the old file stays.
TEST(Runner, ARunWhoseSettingsAreLostSaysSoAndEndsWithItsOwnStatus) {
  test::Sandbox sandbox;
  const std::string scrivel = test::ProgramPath("scrivel").string() + " --user-dir u -e ";
  ASSERT_EQ(test::RunCommand(scrivel + "'type $(zave.func$)'").status, 0);
  const std::string old = test::ReadFile("u/zave.ini");
  ASSERT_GT(old.size(), 4096U);  // beyond the limit below
  for (const char* change : {"zave.func$ = Lorentz", "zave.tolerance = 1e-9"}) {
    const auto result = test::RunCommand("ulimit -f 8; " + scrivel + "'" + change + "' 2>&1");
    EXPECT_EQ(result.status, 3) << change;
    EXPECT_THAT(result.output, testing::HasSubstr("zave.ini: File too large")) << change;
    EXPECT_EQ(test::ReadFile("u/zave.ini"), old);
  }
  EXPECT_EQ(test::RunCommand(scrivel + "'zave.tolerance = 1e-9'").status, 0);
}

// A pipe would block the export for ever.
TEST(Runner, TheExportRefusesWhatIsNoRegularFile) {
  test::Sandbox sandbox;
  test::WriteFile("plot.emf", test::MetafileBuilder().Bytes());
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  const struct {
    const char* arguments;
    const char* error;
  } cases[] = {
      {"pipe out.pdf", "-e:1: export pdf: cannot read pipe: it is not a regular file\n"},
      {"plot.emf out.pdf pipe", "-e:1: export pdf: cannot read pipe: it is not a regular file\n"},
      {"plot.emf out.pdf none.ini", ""},  // a missing settings file means the defaults
  };
  for (const auto& each : cases) {
    const auto result =
        test::RunCommand("timeout 20 " + test::ProgramPath("scrivel").string() +
                         " --user-dir u -e 'export pdf " + each.arguments + "' 2>&1");
    EXPECT_EQ(result.output, each.error) << each.arguments;
  }
}

TEST(Runner, AMissingPluginIsAnError) {
  test::Sandbox sandbox;
  core::Core core({.userFolder = "u", .libraryFolder = sandbox.Folder()});
  EXPECT_THAT(
      [&] { core.Script().Run("stat.ds()"); },
      testing::ThrowsMessage<core::ScriptError>(testing::StartsWith("cannot load statobj")));
}

}  // namespace
}  // namespace kavolt
