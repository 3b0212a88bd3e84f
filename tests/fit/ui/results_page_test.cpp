// The Generate Results page in the fitter's window.
#include <QListWidget>

#include "page_fixture.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"

namespace kavolt::fit::ui {
namespace {

class ResultsPageTest : public FitterPageTest {
 protected:
  void OpenResults() {
    OpenWithData();
    Run("zave.p1 = 0; zave.p2 = 4; zave.p3 = 2; zave.p4 = 30; zave.iterate(100)");
    MenuItem(908)->trigger();
    Settle();
    ASSERT_EQ(OpenPage(), 908);
  }

  std::string Plots() { return Run("layer -c; type %Z"); }
};

TEST_F(ResultsPageTest, FindsYAtAnXAndMakesBandsLowerFirst) {
  OpenResults();
  EXPECT_EQ(Text(610), "Parameters");
  EXPECT_EQ(Text(611), "VarCov");
  EXPECT_EQ(Text(603), "0.95");
  platform::ui::SaveScreenshot(*Window(), "fitter-results");

  Type(1020, "5");
  Click(1019);
  EXPECT_DOUBLE_EQ(Text(1029).toDouble(), Number("zave.funcval(5)"));
  {
    test::ScriptedMessenger messages;
    Type(1020, "abc");
    Click(1019);
    EXPECT_EQ(Text(1029), "");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, "Invalid input value.");
  }

  Click(601);
  const std::string plots = Plots();
  const auto lower = plots.find("LCL");
  ASSERT_NE(lower, std::string::npos) << plots;
  EXPECT_LT(lower, plots.find("UCL")) << plots;

  // Typed, a level gives each half-width at once: 20 points and 4 parameters leave 16 degrees of
  // freedom, whose 0.95 quantile of Student's t is 1.745884.
  Type(603, "0.9");
  EXPECT_EQ(Number("zave.conf"), 0.9);
  EXPECT_NEAR(Number("zave.c2") / Number("zave.e2"), 1.745884, 1e-6);
  Type(603, "0.95");

  for (const char* level : {"1", "0", "abc"}) {
    Type(603, level);
    Click(601);
    EXPECT_EQ(Number("zave.conf"), 0.95) << level;
  }
}

TEST_F(ResultsPageTest, TheWorksheetNameCannotCarryStatements) {
  OpenResults();
  Type(610, "P);newsheet HACK A;(");
  Click(605);
  EXPECT_EQ(Number("exist(HACK)"), 0);
  Run("newsheet HACK A");  // what the statement would have made
  EXPECT_NE(Number("exist(HACK)"), 0);
}

}  // namespace
}  // namespace kavolt::fit::ui
