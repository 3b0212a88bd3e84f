// What the fitter's windows call, on the plug-in's own fit object.

#include "fit/engine/run/dataset_selection.h"

#include "core/fitter_state.h"
#include "fit/engine/output/fit_graph.h"
#include "fit/engine/run/curve_commands.h"
#include "fit_fixture.h"

namespace kavolt::test {
namespace {

using fit::Page;

class DatasetSelection : public FitTest {
 protected:
  DatasetSelection() {
    for (const char* name : {"S_A", "S_B", "S_C", "T_A", "T_B", "T_C"}) SetColumn(name, kY);
    Select("Line");
    Run("zave.p1 = 1; zave.p2 = 2");
  }

  fit::FitObject& Fit() { return *static_cast<fit::FitObject*>(core.Fitter().object); }

  Page Choose(std::deque<int> buttons = {}) {
    answers = std::move(buttons);
    asked.clear();
    Page page = Page::None;
    SelectFitDatasets(Fit(), fit::Questions::Ask, page);
    return page;
  }
};

TEST_F(DatasetSelection, TakesTheSelectedYColumns) {
  Run("win -a S; wks.c1 = 1; wks.c2 = 1");
  EXPECT_EQ(Choose({0}), Page::None);
  Run("wks.c2 = 3");
  EXPECT_EQ(Choose(), Page::None);
  EXPECT_THAT(asked, ElementsAre("Fit 'Line' function to column(s): B, C of worksheet S."));
  EXPECT_EQ(Choose({0}), Page::Fitting);
  EXPECT_EQ(Text("zave.y2$") + Text("zave.x2$"), "S_CS_A");
  Run("win -a S");
  EXPECT_EQ(Choose(), Page::Fitting);
  EXPECT_TRUE(asked.empty());
}

TEST_F(DatasetSelection, OffersTheGraphsActiveDataset) {
  Run("wks.c1 = 3; wks.c2 = 3; worksheet -p");
  EXPECT_EQ(Choose({1}), Page::Datasets);
  EXPECT_EQ(Choose({0}), Page::Fitting);
  EXPECT_EQ(Text("zave.y1$"), "T_C");
}

TEST_F(DatasetSelection, EndsASessionToFitAnotherGraph) {
  const auto offerOtherGraph = [&] {
    Run("zave.numfitsets = 1; win -a S; zave.fitdata$ = S_B; zave.x1$ = S_C; zave.begin();"
        "win -a T; wks.c1 = 2; wks.c2 = 3; worksheet -p");
  };
  offerOtherGraph();
  EXPECT_EQ(Choose({0, 0}), Page::Fitting);
  EXPECT_THAT(
      asked[0],
      HasSubstr("'<S_C(X), S_B(Y)>' and start fitting '<T_A(X), T_B(Y)>, <T_A(X), T_C(Y)>'"));
  EXPECT_EQ(Number("zave.numfitsets"), 2);

  offerOtherGraph();
  Run("%C = T_C");
  EXPECT_EQ(Choose({0, 1}), Page::Fitting);
  EXPECT_EQ(Number("zave.numfitsets"), 1);
  EXPECT_EQ(Text("zave.y1$"), "T_C");
}

TEST_F(DatasetSelection, AdoptsAGraphThatShowsTheDataAnywhereAmongItsPlots) {
  Run("zave.y1$ = S_C; win -a S; wks.c1 = 2; wks.c2 = 3; worksheet -p");
  UpdateDatasetPlots(Fit());
  EXPECT_TRUE(IsFitWindowActive(Fit()));
  Run("win -a T; wks.c1 = 2; wks.c2 = 3; worksheet -p");
  UpdateDatasetPlots(Fit());
  EXPECT_FALSE(IsFitWindowActive(Fit()));
}

TEST_F(DatasetSelection, ShowsTheCovarianceInAMatrixWindow) {
  Run("zave.y1$ = S_B; zave.iterate(9)");
  EXPECT_EQ(ShowVarCovMatrix(Fit(), "VarCov"), fit::FitError::None);
  EXPECT_EQ(core.GetProject().FindMatrix("VarCov")->Number(1, 0), Number("zave.varcovar(2,1)"));
}

}  // namespace
}  // namespace kavolt::test
