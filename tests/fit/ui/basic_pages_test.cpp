// The pages that basic mode builds from templates of their own, on the Gauss data.
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QStyleOptionButton>

#include "page_fixture.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

class BasicPages : public FitterPageTest {};

// The room a control leaves for its text, or none for a control without a text of its own.
std::optional<int> TextRoom(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control))
    return label->contentsRect().width() - 2 * label->margin();
  const auto* button = qobject_cast<const QAbstractButton*>(&control);
  if (button == nullptr) return std::nullopt;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
  const QRect room = button->style()->subElementRect(
      check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
  return room.width();
}

// Labels side by side (the headings over the columns) keep their texts apart.
void ExpectLabelsApart(const QWidget& page) {
  std::vector<std::pair<QRect, QString>> spans;
  for (const QLabel* label : page.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    const int width = label->fontMetrics().horizontalAdvance(label->text());
    const QRect span(label->contentsRect().topLeft() + label->pos(),
                     QSize(width, label->contentsRect().height()));
    for (const auto& [other, text] : spans)
      EXPECT_FALSE(span.intersects(other))
          << label->text().toStdString() << " on " << text.toStdString();
    spans.emplace_back(span, label->text());
  }
}

// Every shown label, button and check box of the open page shows its whole text.
void ExpectWholeTexts(const QWidget& page) {
  ExpectLabelsApart(page);
  for (const QWidget* control : page.findChildren<QWidget*>()) {
    if (!control->isVisible()) continue;
    const auto room = TextRoom(*control);
    if (!room) continue;
    const auto* label = qobject_cast<const QLabel*>(control);
    QString text =
        label != nullptr ? label->text() : qobject_cast<const QAbstractButton*>(control)->text();
    text.remove('&');
    if (text.isEmpty()) continue;
    EXPECT_LE(control->fontMetrics().horizontalAdvance(text), *room) << text.toStdString();
  }
}

// Basic Mode keeps the session and dataset pages, built anew in their small form with More...
TEST_F(BasicPages, TheSessionAndDatasetPagesHaveTheirBasicForm) {
  struct Case {
    const char* page;
    int command;
    int more;  // the More... button that only the basic template has
    const char* screenshot;
  };
  OpenWithData("Fit");
  for (const Case& c : {Case{"Fit", 907, 1902, "fitter-session-basic"},
                        Case{"Data", 911, 1902, "fitter-datasets-basic"}}) {
    SCOPED_TRACE(c.page);
    Run("zave.control(Clos)");
    Run(std::string("zave.control(") + c.page + ")");
    Settle();
    ASSERT_NE(Window(), nullptr);
    Control<QPushButton>(923)->click();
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
    Control<QPushButton>(923)->click();
    expectShownPage();
  }
}

}  // namespace
}  // namespace kavolt::fit::ui
