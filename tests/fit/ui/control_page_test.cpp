// The Control Parameters page in the fitter's window.
#include "fit/pages/control_page.h"

#include <QListWidget>

#include "fit/pages/attention_message.h"
#include "fit/pages/fitter_commands.h"
#include "fit/pages/parameter_rows.h"
#include "page_fixture.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

class ControlPageTest : public FitterPageTest {
 protected:
  void OpenControl() {
    OpenWithData("Control");
    ASSERT_EQ(OpenPage(), PageCommand::Control);
  }

  // Leaves the page for the session and comes back, which reads it back.
  void LeaveAndReturn() {
    MenuItem(PageCommand::Fitting)->trigger();
    Settle();
    MenuItem(PageCommand::Control)->trigger();
    Settle();
  }

  static void TypeIterations(const QString& text) {
    auto* combo = Control<QComboBox>(kIterationChoices);
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
  }

  // The text of the "Attention!" dialog.
  static std::string MessageOf(const QWidget& dialog) {
    const QString name = platform::ui::ControlName(static_cast<int>(MessageControl::Text));
    return dialog.findChild<QWidget*>(name)->property("plainText").toString().toStdString();
  }

  // Picks an item as the user does.
  static void Pick(int id, int index) {
    auto* combo = Control<QComboBox>(id);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    Settle();
  }
};

TEST_F(ControlPageTest, TypedIterationsMustBeAWholeCountOfAtLeastOne) {
  Run("zave.maxiter = 200");
  OpenControl();
  EXPECT_EQ(Text(kIterationChoices), "200");
  EXPECT_EQ(Text(kTolerance), "0.0005");
  platform::ui::SaveScreenshot(*Window(), "fitter-control");

  const struct {
    const char* typed;
    double kept;
  } cases[] = {{"150", 150}, {"2.5", 150},         {"0", 150},
               {"abc", 150}, {"1e12", 2147483647}, {"30", 30}};
  for (const auto& c : cases) {
    TypeIterations(c.typed);
    LeaveAndReturn();
    EXPECT_EQ(Number("zave.maxiter"), c.kept) << c.typed;
  }
  EXPECT_EQ(Text(kIterationChoices), "30");
  Run("zave.maxiter = 200");
}

// The display formats go into the function, and so outlive its next binding.
TEST_F(ControlPageTest, DisplayFormatsAreKeptInTheFunction) {
  OpenControl();
  Pick(kDigitsList + 1, 4);
  Pick(kDigitsList + 3, 2);
  MenuItem(PageCommand::Fitting)->trigger();
  Settle();
  Run("zave.func$ = Lorentz; zave.func$ = Gauss");  // binds the function anew
  MenuItem(PageCommand::Control)->trigger();
  Settle();
  EXPECT_EQ(Control<QComboBox>(kDigitsList)->currentIndex(), 0);
  EXPECT_EQ(Control<QComboBox>(kDigitsList + 1)->currentIndex(), 4);
  EXPECT_EQ(Control<QComboBox>(kDigitsList + 3)->currentIndex(), 2);
  Pick(kDigitsList + 1, 0);
  Pick(kDigitsList + 3, 0);
  LeaveAndReturn();
  EXPECT_EQ(Control<QComboBox>(kDigitsList + 1)->currentIndex(), 0);
  DiscardEditsWhenOffered();
}

TEST_F(ControlPageTest, InstrumentalWeightingWithoutErrorBarsIsRefused) {
  OpenControl();
  auto* lines = Control<QListWidget>(kWeightedDatasets);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->count(), 1);
  EXPECT_EQ(lines->item(0)->text().toStdString(), "S_B\tNo weighting");
  EXPECT_FALSE(Control(kScaleErrors)->isEnabled());

  std::string message;
  WhenShown([&](QWidget& dialog) {
    message = MessageOf(dialog);
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  Pick(kWeightingMethod, 1);
  EXPECT_EQ(message,
            "Dataset 'S_B' has no associated error bar. You cannot use instrumental weighting "
            "method.");
  EXPECT_EQ(Text(kWeightingMethod), "No weighting");
  EXPECT_EQ(lines->item(0)->text().toStdString(), "S_B\tNo weighting");

  Pick(kWeightingMethod, 3);  // a dataset of the project weighs
  auto* available = Control<QListWidget>(kAvailableDatasets);
  ASSERT_TRUE(available->isEnabled());
  const auto found = available->findItems("S_A", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  available->setCurrentItem(found.front());
  Settle();
  EXPECT_EQ(lines->item(0)->text().toStdString(), "S_B\tw = 1/(s_a)^2");
  EXPECT_TRUE(Control(kScaleErrors)->isEnabled());

  // Refused again, the method that comes back keeps its weight dataset.
  message.clear();
  WhenShown([&](QWidget& dialog) {
    message = MessageOf(dialog);
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  Pick(kWeightingMethod, 1);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(Text(kWeightingMethod), "Arbitrary Dataset");
  EXPECT_EQ(lines->item(0)->text().toStdString(), "S_B\tw = 1/(s_a)^2");
  ASSERT_NE(available->currentItem(), nullptr);
  EXPECT_EQ(available->currentItem()->text(), "S_A");
  Pick(kWeightingMethod, 0);
}

}  // namespace
}  // namespace kavolt::fit::ui
