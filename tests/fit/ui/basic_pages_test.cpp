// The pages that basic mode builds from templates of their own, on the Gauss data.
#include <QMenuBar>

#include "fit/pages/fitter_window_form.h"
#include "page_fixture.h"
#include "platform/ui/screenshots.h"
#include "whole_texts.h"

namespace kavolt::fit::ui {
namespace {

class BasicPages : public FitterPageTest {};

// Basic Mode keeps the session and dataset pages, built anew in their small form with More...
TEST_F(BasicPages, TheSessionAndDatasetPagesHaveTheirBasicForm) {
  struct Case {
    const char* page;
    PageCommand command;
    WindowCommand more;  // the More... button that only the basic template has
    const char* screenshot;
  };
  OpenWithData("Fit");
  for (const Case& c :
       {Case{"Fit", PageCommand::Fitting, WindowCommand::MoreButton, "fitter-session-basic"},
        Case{"Data", PageCommand::Datasets, WindowCommand::MoreButton, "fitter-datasets-basic"}}) {
    SCOPED_TRACE(c.page);
    Run("zave.control(Clos)");
    Run(std::string("zave.control(") + c.page + ")");
    Settle();
    ASSERT_NE(Window(), nullptr);
    Control<QPushButton>(kBasicModeButton)->click();
    Settle();
    EXPECT_EQ(OpenPage(), c.command);
    EXPECT_NE(Control(c.more), nullptr);
    EXPECT_FALSE(Window()->menuBar()->isVisible());
    ExpectWholeTexts(*Control(c.more)->parentWidget());
    platform::ui::SaveScreenshot(*Window(), c.screenshot);
  }
}

// The function pages and the initialization page, in both modes where they have two (a new
// function's page is the edit page's).
TEST_F(BasicPages, TheFunctionPagesShowTheirTextsWhole) {
  const auto expectShownPage = [&] {
    Settle();
    for (QWidget* shown : Window()->findChildren<QWidget*>(QRegularExpression("^page\\d+$")))
      if (shown->isVisible()) ExpectWholeTexts(*shown);
  };
  OpenWithData("Fit");
  for (const auto& [page, hasBasic] :
       {std::pair{"Init", false}, std::pair{"Sele", true}, std::pair{"Edit", true}}) {
    SCOPED_TRACE(page);
    Run("zave.control(Clos)");
    Settle();
    Run(std::string("zave.control(") + page + ")");
    ASSERT_NE(Window(), nullptr);
    expectShownPage();
    if (!hasBasic) continue;
    Control<QPushButton>(kBasicModeButton)->click();
    expectShownPage();
  }
}

}  // namespace
}  // namespace kavolt::fit::ui
