#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cmath>

#include "apps/ddesample/window/sample_window.h"
#include "coreutil/number_text.h"
#include "link/running_shell.h"
#include "link/slow_server.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"

namespace kavolt::ddesample {
namespace {

using namespace std::chrono_literals;

void Click(SampleWindow& window, Control id) {
  auto* button = qobject_cast<QPushButton*>(window.Dialog().Panel().Control(id));
  ASSERT_NE(button, nullptr);
  button->click();
}

TEST(DdeSample, FormatsByPattern) {
  EXPECT_EQ(FormatByPattern(1.0, "   ##0.0"), "   1.0");
  EXPECT_EQ(FormatByPattern(79.99, "   ##0.0"), "   80.0");
  EXPECT_EQ(FormatByPattern(0.004, "    ##0.00"), "    0.00");
  EXPECT_EQ(FormatByPattern(7.978, "    ##0.00"), "    7.98");
}

TEST(DdeSample, ShowsAnsweredNumbersAsItsFieldsShowNumbers) {
  const struct {
    std::string_view answered;
    std::string_view shown;
  } cases[] = {{"200.05999999999995", "200.06"},
               {"7.98", "7.98"},
               {"-1e-300", "-1e-300"},
               {"--", "--"},
               {"there is no window DDEPLOT", "there is no window DDEPLOT"},
               {"12abc", "12abc"}};
  for (const auto& c : cases) EXPECT_EQ(DisplayNumber(c.answered), c.shown) << c.answered;
}

TEST(DdeSample, RunsItsSixStepsAgainstARealShell) {
  test::Sandbox sandbox;
  test::UsePrivateRuntime(sandbox.Folder());
  test::ScriptedMessenger messages;
  SampleWindow window;
  window.Open();
  EXPECT_EQ(window.Dialog().windowTitle(), "Kavolt DDE");
  EXPECT_FALSE(window.Dialog().Panel().Control(PokeLabel)->isVisible());

  Click(window, Command1);  // step 2
  const pid_t shell = window.Steps().Started();
  ASSERT_GT(shell, 0);
  auto variables = test::OpenWhenServed(link::kTopicVariable);
  ASSERT_TRUE(variables);

  Click(window, GetDocName);  // step 3
  EXPECT_TRUE(window.Form().Text(KrgDocName).starts_with("UNTITLED.KPJ is open using Kavolt in /"))
      << window.Form().Text(KrgDocName);

  Click(window, Command2);  // step 4
  EXPECT_EQ(window.Form().Text(Command2), "Busy");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.TimerOn(); }, 15'000));
  EXPECT_EQ(window.Form().Text(Command2), "Pass Data");
  EXPECT_EQ(window.Form().Text(ScrivelCommand), "win -O DDEPlot (x1=0;x2=80;y1=-1;y2=10)");
  const auto number = [&](const std::string& expression) {
    return coreutil::ParseNumber(variables->Request(expression).words).value_or(-1);
  };
  EXPECT_EQ(number("size(DDEDATA_A)"), 80);
  EXPECT_EQ(number("DDEDATA_A[1]"), 1.0);
  EXPECT_EQ(number("DDEDATA_A[80]"), 80.0);
  EXPECT_NEAR(number("DDEDATA_B[40]"), 7.98, 1e-12);

  // The area by trapezoids of the texts as they were poked.
  double area = 0, lastX = 0, lastY = 0;
  float x = -4;
  for (int line = 0; line < 80; ++line) {
    x += 0.1F;
    const float y = 20 * std::exp(-x * x / 2) / std::sqrt(2 * 3.14F);
    const double px = std::stod(fmt::format("{:.1f}", (4 + x) * 10));
    const double py = std::stod(fmt::format("{:.2f}", y));
    if (line > 0) area += (px - lastX) * (py + lastY) / 2;
    lastX = px;
    lastY = py;
  }
  Click(window, Integrate);  // step 5
  EXPECT_NEAR(coreutil::ParseNumber(window.Form().Text(AreaLabel)).value_or(-1), area, 1e-9);
  EXPECT_EQ(window.Form().Text(AreaLabel), "200.06");
  platform::ui::SaveScreenshot(window.Dialog(), "ddesample-integrated");

  variables->Terminate(5s);
  Click(window, Command4);  // step 6
  EXPECT_EQ(test::WaitForExit(shell, 20s), 0);
  EXPECT_TRUE(messages.asked.empty()) << messages.asked[0].text;
}

// Step 2 starts the text of step 1 as it stands: a long line is not cut.
TEST(DdeSample, StartsTheWholeCommandLine) {
  test::Sandbox sandbox;
  test::UsePrivateRuntime(sandbox.Folder());
  SampleWindow window;
  window.Open();
  const std::filesystem::path made = sandbox.Folder() / std::string(220, 'x');
  window.Form().SetText(KavoltCommandLine, "/bin/touch " + made.string());
  Click(window, Command1);
  ASSERT_GT(window.Steps().Started(), 0);
  EXPECT_EQ(test::WaitForExit(window.Steps().Started(), 20s), 0);
  EXPECT_TRUE(std::filesystem::exists(made));
}

// A person who presses a step's button again while its lines are still on their way (the form
// serves its window meanwhile) does not pull the link from under them.
TEST(DdeSample, APressWhileALineIsOnItsWayLeavesTheLinkAlone) {
  test::Sandbox sandbox;
  test::UsePrivateRuntime(sandbox.Folder());
  test::SlowServer server;
  platform::forms::Form form;
  std::vector<std::string> failures;
  platform::ui::FormPanel* panel = nullptr;
  bool pressed = false;
  int interval = 0;
  SampleForm sample(
      [&] {
        if (pressed || form.Text(ScrivelCommand) != "ClearWorkSheet DDEDATA") return;
        pressed = true;
        panel->Command(Command2, platform::forms::Notification::Clicked);
      },
      [&](std::string_view why) { failures.emplace_back(why); }, [&](int ms) { interval = ms; });
  RegisterStepNumbers();
  platform::ui::FormDialog dialog(SampleTemplate(), form, sample);
  panel = &dialog.Panel();
  dialog.Open();

  panel->Command(Command2, platform::forms::Notification::Clicked);
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(server.Lines(), (std::vector<std::string>{"ClearWorkSheet DDEDATA",
                                                      "win -O DDEPlot (x1=0;x2=80;y1=-1;y2=10)"}));
  EXPECT_NE(interval, 0);
}

}  // namespace
}  // namespace kavolt::ddesample
