// ddesample's six steps as a person clicks them, with the Kavolt that its first step starts.
#include <fmt/format.h>

#include "journeys/linked_kavolt.h"

namespace kavolt::journey {
namespace {

using DdeSample = LinkedKavolt;

TEST_F(DdeSample, EachStepDoesWhatItsButtonSays) {
  Program& sample = Start("ddesample");
  const Query form{"dialog", "Kavolt DDE"};
  Step("the step numbers say which step they number");
  for (const char* step : {"Step 1", "Step 2", "Step 3", "Step 4", "Step 5", "Step 6"})
    Expect(sample, {"label", step});
  Step("start Kavolt by the command line of step 1");
  Expect(sample, {"text", "Kavolt command line"});
  ClickOn(sample, {"push button", "Load Kavolt"});
  ExpectKavoltFrom(sample, form);

  Step("get the project's text");
  ClickOn(sample, {"push button", "Get Kavolt File Name"});
  Expect(sample, {"label", "%B=%G.KPJ is open using Kavolt in %Y"});
  const std::string project = AskKavolt("%B");
  EXPECT_TRUE(project.starts_with("UNTITLED.KPJ is open using Kavolt in /")) << project;
  Expect(sample, {"label", project});

  Step("pass the curve");
  ClickOn(sample, {"push button", "Pass Data"});
  Expect(sample, {"push button", "Busy"});
  Expect(sample, {"push button", "Pass Data"});
  EXPECT_EQ(AskKavolt("size(DDEDATA_A)"), "80");
  EXPECT_EQ(AskKavolt("DDEDATA_A[1]"), "1");
  EXPECT_EQ(AskKavolt("DDEDATA_A[80]"), "80");
  EXPECT_EQ(AskKavolt("DDEDATA_B[40]"), "7.98");

  Step("integrate it");
  ClickOn(sample, {"push button", "Integrate Area Under Curve"});
  Expect(sample, {"label", "200.06"});
  Picture(sample, form, "ddesample");

  Step("shut Kavolt down");
  ClickOn(sample, {"push button", "Shut Down Kavolt via DDE"});
  ExpectKavoltEnded();

  Step("close the form");
  FocusOn(sample, {"text", "Kavolt command line"});
  You().Key("alt+F4");
  EXPECT_EQ(sample.Itself().WaitForExit(kPatience), 0);
}

// With a Kavolt of another client running, the steps after Load go to the Kavolt that Load
// started, and the shut-down ends that one alone.
TEST_F(DdeSample, TheStepsTalkToTheKavoltThatLoadStarted) {
  Step("another client's Kavolt runs");
  Program& other = StartKavolt({"/dde"});
  Expect(other, {"text", "Statement"});
  auto otherScript = test::OpenWhenServed(platform::link::kTopicScript);
  ASSERT_TRUE(otherScript);
  ASSERT_TRUE(otherScript->Execute("%A=other").Done());

  Program& sample = Start("ddesample");
  const Query form{"dialog", "Kavolt DDE"};
  Step("load Kavolt");
  Expect(sample, {"text", "Kavolt command line"});
  ClickOn(sample, {"push button", "Load Kavolt"});
  const std::string started = fmt::format("Kavolt.started.{}.1", sample.Itself().Id());
  ExpectKavoltFrom(sample, form, started, 2);

  Step("pass the curve");
  ClickOn(sample, {"push button", "Pass Data"});
  Expect(sample, {"push button", "Busy"});
  Expect(sample, {"push button", "Pass Data"});
  EXPECT_EQ(AskKavolt("size(DDEDATA_A)", started), "80");
  EXPECT_EQ(AskKavolt("%A"), "other");
  EXPECT_TRUE(AskKavolt("size(DDEDATA_A)").starts_with("refused")) << AskKavolt("size(DDEDATA_A)");

  Step("shut the started Kavolt down");
  ClickOn(sample, {"push button", "Shut Down Kavolt via DDE"});
  ExpectState([&] { return !platform::link::ConnectService(started); }, "it to end");
  EXPECT_EQ(AskKavolt("%A"), "other");
}

// Step 2 starts what step 1 holds, however long the line the person typed there.
TEST_F(DdeSample, LoadStartsTheWholeCommandLineTyped) {
  Program& sample = Start("ddesample");
  const std::filesystem::path made = Folder() / std::string(220, 'x');
  std::filesystem::remove(made);  // from a run before
  Step("type a long command line into step 1 and start it");
  TypeInto(sample, {"text", "Kavolt command line"}, "/bin/touch " + made.string());
  ClickOn(sample, {"push button", "Load Kavolt"});
  ExpectState([&] { return std::filesystem::exists(made); }, "the file that the line makes");
}

}  // namespace
}  // namespace kavolt::journey
