#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/metafile_builder.h"
#include "support/sandbox.h"

namespace kavolt {
namespace {

using ::testing::HasSubstr;

std::string Kavolt() { return test::ProgramPath("kavolt").string(); }

// Tests that run side by side must not race for one free display: each looks from its own.
enum class Display { kTitle = 120, kTermination = 140 };
std::string XServer(Display first) {
  return "xvfb-run -a -n " + std::to_string(static_cast<int>(first)) + " ";
}

constexpr std::string_view kScript =
    "newsheet Data1 A B\n"
    "Data1_B[1] = 42\n";

TEST(Kavolt, AnswersHelpVersionAndWrongUsage) {
  const auto help = test::RunCommand(Kavolt() + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.output,
              HasSubstr("usage: kavolt [--user-dir DIR] [/dde | /Automation | /Embedding] "
                        "[SCRIPT.kgs]"));
  EXPECT_THAT(test::RunCommand(Kavolt() + " --version").output,
              testing::StartsWith("kavolt " KAVOLT_VERSION "\nKavolt 1.0 "));
  EXPECT_EQ(test::RunCommand("QT_QPA_PLATFORM=offscreen " + Kavolt() + " --bad 2>/dev/null").status,
            2);
}

TEST(Kavolt, RefusesAScriptThatItCannotOpen) {
  test::Sandbox sandbox;
  const auto run = test::RunCommand("QT_QPA_PLATFORM=offscreen timeout 5 " + Kavolt() +
                                    " --user-dir user missing.kgs 2>&1");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output,
              testing::EndsWith("kavolt: cannot open missing.kgs: No such file or directory\n"));
}

// The program runs until it is closed, so the test ends it once its windows have shown.
TEST(Kavolt, StartsOffscreenAndRunsTheScriptOfItsCommandLine) {
  test::Sandbox sandbox;
  test::WriteFile("start.kgs", kScript);
  const auto run =
      test::RunCommand("QT_QPA_PLATFORM=offscreen KAVOLT_SCREENSHOTS=shots timeout 5 " + Kavolt() +
                       " --user-dir user start.kgs 2>/dev/null");
  EXPECT_EQ(run.status, 124);  // still running when it was stopped
  EXPECT_TRUE(std::filesystem::exists("shots/main-window.png"));
  EXPECT_TRUE(std::filesystem::exists("shots/Data1.png"));  // the script's worksheet opened
  EXPECT_TRUE(std::filesystem::exists("user"));
}

// Past the file-size limit the export fails in words and leaves no draft; the application lives
// on, with its worksheets, and runs the statements that follow.
TEST(Kavolt, LivesOnAnExportPastTheFileSizeLimit) {
  test::Sandbox sandbox;
  test::MetafileBuilder picture;
  for (int i = 0; i < 3000; ++i) picture.Add(gfx::RecordType::LineTo, {i % 144, i % 7});
  test::WriteFile("plot.emf", picture.Bytes());
  test::WriteFile("export.kgs",
                  "try export pdf plot.emf plot.pdf\n"
                  "file.open(after.txt,1); file.lwrite(\"alive\"); file.close()\n");
  const auto run = test::RunCommand("ulimit -f 8; QT_QPA_PLATFORM=offscreen timeout 5 " + Kavolt() +
                                    " --user-dir user export.kgs 2>/dev/null");
  EXPECT_EQ(run.status, 124);  // still running when it was stopped
  EXPECT_TRUE(std::filesystem::exists("after.txt"));
  EXPECT_FALSE(std::filesystem::exists("plot.pdf"));
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::EndsWith(".tmp")));
  }
}

// The timer's procedure waits while a statement runs, though the windows take their input: it
// runs between statements, never in the middle of one.
TEST(Kavolt, TheTimersProcedureWaitsForTheRunningStatement) {
  test::Sandbox sandbox;
  test::WriteFile("timer.kgs",
                  "def TimerProc {ticks = ticks + 1}\n"
                  "ticks = 0; timer 0.001; for (i=1; i<=2e6; i+=1) { seen = ticks }\n"
                  "timer 0; file.open(seen.txt,1); file.lwrite(\"$(seen)\"); file.close(); exit\n");
  const auto run = test::RunCommand("QT_QPA_PLATFORM=offscreen timeout 20 " + Kavolt() +
                                    " --user-dir user timer.kgs 2>&1");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(test::ReadFile("seen.txt"), "0\r\n");
}

TEST(Kavolt, ShowsItsTitleOnAnXServer) {
  test::Sandbox sandbox;
  // The splash comes first, and a loaded machine may take a while to show the main window.
  const auto run =
      test::RunCommand(XServer(Display::kTitle) + "sh -c '" + Kavolt() +
                       " --user-dir user 2>/dev/null & for i in $(seq 120); do"
                       " xwininfo -root -tree | grep -q \"Kavolt 1.0\" && break; sleep 0.25; done;"
                       " xwininfo -root -tree; kill $!'");
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.output, HasSubstr("\"Kavolt 1.0\""));
}

// SIGTERM closes the program as File Exit does, whatever is open over the main window: the
// start-up tip alone, or a script's modal message box as well. Waits until `count` windows
// match `pattern`, prints how many did when the signal came, then the exit status.
test::CommandResult TerminateOnXServer(const std::string& arguments, const std::string& pattern,
                                       int count) {
  const std::string windows = "$(xwininfo -root -tree | grep -c \"" + pattern + "\")";
  return test::RunCommand(
      XServer(Display::kTermination) + "sh -c '" + Kavolt() + " --user-dir user " + arguments +
      " 2>/dev/null & pid=$!; for i in $(seq 120); do [ " + windows + " -ge " +
      std::to_string(count) + " ] && break; sleep 0.25; done; echo " + windows +
      "; kill -TERM $pid; for i in $(seq 120); do kill -0 $pid 2>/dev/null || break;"
      " sleep 0.25; done; if kill -0 $pid 2>/dev/null; then echo still running;"
      " kill -KILL $pid; fi; wait $pid; echo exit $?'");
}

TEST(Kavolt, QuitsOnTerminationWhileDialogsAreOpen) {
  test::Sandbox sandbox;
  test::WriteFile("box.kgs", "type -b waiting for an answer\n");
  test::WriteFile("fitter.kgs", "zave.control(Sele)\n");
  const struct {
    std::string arguments;
    std::string pattern;  // of the windows up when the signal comes
    int count;
  } kCases[] = {
      {"", "Tip of the Day", 1},
      {"box.kgs", "\\\"Kavolt 1.0\\\":", 2},         // the main window and the message box
      {"fitter.kgs", "NonLinear Curve Fitting", 1},  // a window of its own beside the main one
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.arguments);
    const auto run = TerminateOnXServer(c.arguments, c.pattern, c.count);
    EXPECT_THAT(run.output, testing::StartsWith(std::to_string(c.count) + "\n"));
    EXPECT_THAT(run.output, HasSubstr("exit 0"));
    EXPECT_THAT(run.output, testing::Not(HasSubstr("still running")));
  }
}

}  // namespace
}  // namespace kavolt
