// The Generate Results page in the fitter's window.
#include "fit/pages/results_page.h"

#include <QListWidget>

#include "fit/pages/fitter_commands.h"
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
    MenuItem(PageCommand::Results)->trigger();
    Settle();
    ASSERT_EQ(OpenPage(), PageCommand::Results);
  }

  std::string Plots() { return Run("layer -c; type %Z"); }
};

TEST_F(ResultsPageTest, FindsYAtAnXAndMakesBandsLowerFirst) {
  OpenResults();
  EXPECT_EQ(Text(kWorksheetName), "Parameters");
  EXPECT_EQ(Text(kMatrixName), "VarCov");
  EXPECT_EQ(Text(kConfidenceLevel), "0.95");
  platform::ui::SaveScreenshot(*Window(), "fitter-results");

  Type(kXValue, "5");
  Click(kFindY);
  EXPECT_DOUBLE_EQ(Text(kYValue).toDouble(), Number("zave.funcval(5)"));
  {
    test::ScriptedMessenger messages;
    Type(kXValue, "abc");
    Click(kFindY);
    EXPECT_EQ(Text(kYValue), "");
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0].text, "Invalid input value.");
  }

  Click(kConfidenceBand);
  const std::string plots = Plots();
  const auto lower = plots.find("LCL");
  ASSERT_NE(lower, std::string::npos) << plots;
  EXPECT_LT(lower, plots.find("UCL")) << plots;

  // Typed, a level gives each half-width at once: 20 points and 4 parameters leave 16 degrees of
  // freedom, whose 0.95 quantile of Student's t is 1.745884.
  Type(kConfidenceLevel, "0.9");
  EXPECT_EQ(Number("zave.conf"), 0.9);
  EXPECT_NEAR(Number("zave.c2") / Number("zave.e2"), 1.745884, 1e-6);
  Type(kConfidenceLevel, "0.95");

  for (const char* level : {"1", "0", "abc"}) {
    Type(kConfidenceLevel, level);
    Click(kConfidenceBand);
    EXPECT_EQ(Number("zave.conf"), 0.95) << level;
  }
}

TEST_F(ResultsPageTest, TheWorksheetNameCannotCarryStatements) {
  OpenResults();
  Type(kWorksheetName, "P);newsheet HACK A;(");
  Click(kParameterWorksheet);
  EXPECT_EQ(Number("exist(HACK)"), 0);
  Run("newsheet HACK A");  // what the statement would have made
  EXPECT_NE(Number("exist(HACK)"), 0);
}

}  // namespace
}  // namespace kavolt::fit::ui
