#include "fit/ui/attention_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "fit/engine/state/fitter_module.h"
#include "fit/engine/state/fitter_ui.h"
#include "fit/pages/attention_message.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

// The fitter's windows, handed to this program's module as the plug-in's entries hand them to its
// own, for as long as it lives.
class FitterWindowsScope {
 public:
  FitterWindowsScope() { FitterModule::Get().SetWindows(MakeFitterWindows()); }
  FitterWindowsScope(const FitterWindowsScope&) = delete;
  FitterWindowsScope& operator=(const FitterWindowsScope&) = delete;
  ~FitterWindowsScope() { FitterModule::Get().SetWindows(nullptr); }
};

// The dialog's message and its buttons, the first numbered 0.
QTextEdit* MessageText(const QWidget& dialog) {
  return dialog.findChild<QTextEdit*>(
      platform::ui::ControlName(static_cast<int>(MessageControl::Text)));
}
QPushButton* Button(const QWidget& dialog, int index) {
  return dialog.findChild<QPushButton*>(
      platform::ui::ControlName(static_cast<int>(MessageControl::FirstButton) + index));
}

// Runs `act` on the dialog once it shows.
template <class Act>
void WhenShown(Act act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

TEST(AttentionDialog, ShowsTheButtonsAndThenCancel) {
  const std::string text(1000, 'w');
  WhenShown([&](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Attention!");
    EXPECT_EQ(MessageText(dialog)->toPlainText().toStdString(), text);
    EXPECT_EQ(Button(dialog, 0)->text(), "Keep");
    EXPECT_TRUE(Button(dialog, 0)->isDefault());
    EXPECT_EQ(Button(dialog, 2)->text(), "Cancel");
    platform::ui::SaveScreenshot(dialog, "attention");
    QTest::mouseClick(Button(dialog, 1), Qt::LeftButton);
  });
  EXPECT_EQ(AskAttention(nullptr, text, {"Keep", "Replace"}), 1);

  WhenShown([](QWidget& dialog) { QTest::mouseClick(Button(dialog, 2), Qt::LeftButton); });
  EXPECT_EQ(AskAttention(nullptr, "Save?", {"Yes", "No"}), std::nullopt);

  WhenShown([](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(AskAttention(nullptr, "Save?", {"Yes"}), std::nullopt);

  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(Button(dialog, 1), nullptr);
    QTest::keyClick(&dialog, Qt::Key_Return);  // the default button
  });
  InformAttention(nullptr, "Done.");
}

TEST(AttentionDialog, EndsAFitterMessageOnlyThroughAButton) {
  WhenShown([](QWidget& dialog) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    platform::ui::SaveScreenshot(dialog, "attention-three-buttons");
    QTest::mouseClick(Button(dialog, 2), Qt::LeftButton);
  });
  EXPECT_EQ(ShowFitterMessageDialog(nullptr, 3, "The function %s is changed. Save it?", {"Gauss"},
                                    {"Save", "Discard", nullptr}),
            3);
  EXPECT_EQ(ShowFitterMessageDialog(nullptr, 5, "shown nowhere", {}, {}), 5);
}

// The text's box is as tall as the text at the width it is shown, with no empty lines below.
TEST(AttentionDialog, FitsItsBoxToTheText) {
  const FitterWindowsScope windows;
  const std::unique_ptr<FitterUi> fitter = CreateWindowlessUi();
  WhenShown([](QWidget& dialog) {
    auto* text = MessageText(dialog);
    ASSERT_NE(text, nullptr);
    QTextDocument shown;
    shown.setDefaultFont(text->font());
    shown.setPlainText(text->toPlainText());
    shown.setTextWidth(text->viewport()->width());
    constexpr int kLeastHeight = 40;  // of a box for a line or two
    const int needed =
        std::max(static_cast<int>(shown.size().height()) + 2 * text->frameWidth(), kLeastHeight);
    EXPECT_LE(text->height(), needed + 2) << "needs " << needed;
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  fitter->Inform(
      "Dataset 'Data1_B' has no associated error bar. You cannot use instrumental weighting "
      "method.");
}

TEST(AttentionDialog, AnswersTheFittersQuestions) {
  const FitterWindowsScope windows;
  const std::unique_ptr<FitterUi> fitter = CreateWindowlessUi();
  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(Button(dialog, 2)->text(), "Cancel");
    QTest::mouseClick(Button(dialog, 1), Qt::LeftButton);
  });
  EXPECT_EQ(fitter->Ask("Save the function?", {"Yes", "No"}), 1);
  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(MessageText(dialog)->toPlainText(), "Saved.");
    platform::ui::SaveScreenshot(dialog, "attention-notice");
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  fitter->Inform("Saved.");
}

}  // namespace
}  // namespace kavolt::fit::ui
