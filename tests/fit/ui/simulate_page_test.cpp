// The Simulate Curves page in the fitter's window.

#include "fit/pages/simulate_page.h"

#include <fmt/core.h>

#include "fit/pages/fitter_commands.h"
#include "fit/pages/x_range_rows.h"
#include "page_fixture.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

class SimulatePageTest : public FitterPageTest {
 protected:
  void OpenSimulate() {
    OpenWithData();
    Run("zave.p1 = 0; zave.p2 = 4; zave.p3 = 2; zave.p4 = 30");
    MenuItem(PageCommand::Simulate)->trigger();
    Settle();
    ASSERT_EQ(OpenPage(), PageCommand::Simulate);
  }
};

TEST_F(SimulatePageTest, UniformXMakesTheNamedCurveAndProposesTheNextLetter) {
  OpenSimulate();
  EXPECT_EQ(Text(kCurveName), "Gauss_B");
  EXPECT_TRUE(Control<QRadioButton>(kUniformX)->isChecked());
  EXPECT_FALSE(Control(kMatrixForm)->isEnabled());  // one independent variable
  platform::ui::SaveScreenshot(*Window(), "fitter-simulate");
  Type(kPointCountEdit, "11");
  Type(kRangeBeginEdit, "0");
  Type(kRangeEndEdit, "10");
  Click(kCreateCurve);
  ASSERT_EQ(Data("Gauss_B").Rows().end, 11);
  EXPECT_NEAR(Data("Gauss_B").Number(5), Number("zave.funcval(5)"), 1e-9);
  EXPECT_EQ(Text(kCurveName), "Gauss_C");
  Click(kCreateCurve);  // joins the worksheet of the first
  EXPECT_EQ(Data("Gauss_C").Rows().end, 11);
  EXPECT_EQ(Text(kCurveName), "Gauss_D");
}

// A text that the box cannot take goes back to the value in use, which the curve is made with.
TEST_F(SimulatePageTest, ARefusedTextGoesBackToTheValueInUse) {
  OpenSimulate();
  Type(kPointCountEdit, "11");
  Type(kRangeEndEdit, "10");
  Click(kCreateCurve);
  const struct {
    int box;
    const char* refused;
  } cases[] = {{kPointCountEdit, "abc"},
               {kPointCountEdit, "1e12"},
               {kPointCountEdit, ""},
               {kRangeEndEdit, "1e309"},
               {kRangeEndEdit, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    auto* edit = Control<QLineEdit>(c.box);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, c.refused);
    Click(kCreateCurve);
    EXPECT_EQ(Text(kPointCountEdit), "11");
    EXPECT_EQ(Text(kRangeEndEdit), "10");
  }
  EXPECT_EQ(Data("Gauss_F").Rows().end, 11);
  EXPECT_NEAR(Data("Gauss_F").Number(10), Number("zave.funcval(10)"), 1e-12);
}

TEST_F(SimulatePageTest, TheCurveLandsInTheWorksheetItsNameShows) {
  OpenSimulate();
  // Worksheet names shorter and longer than the base of the proposed names.
  for (const char* name : {"ABCDEFGHIJKL_Q", "ABCDEFGHIJKLMNOPQR_Q"}) {
    Type(kCurveName, name);
    Click(kCreateCurve);
    EXPECT_GT(Data(name).Rows().end, 0) << name;
  }
}

// A name without "_" puts the curve into a worksheet SIMULATE of its own, numbered once the name
// is taken, with its x beside it.
TEST_F(SimulatePageTest, ACurveNamedWithoutAWorksheetKeepsItsXBesideIt) {
  OpenSimulate();
  Type(kPointCountEdit, "5");
  for (const char* name : {"mycurve", "mycurve2"}) {
    Type(kCurveName, name);
    Click(kCreateCurve);
  }
  for (const std::string sheet : {"SIMULATE", "SIMULATE1"}) {
    const std::vector<double> x = Column(sheet + "_A");
    ASSERT_EQ(x.size(), 5) << sheet;
    for (int row = 0; row < 5; ++row) {
      EXPECT_EQ(Data(sheet + "_B").X(row), x[row]) << sheet << row;
      EXPECT_NEAR(Data(sheet + "_B").Number(row), Number(fmt::format("zave.funcval({})", x[row])),
                  1e-12);
    }
  }
}

}  // namespace
}  // namespace kavolt::fit::ui
