#include "fit/ui/message_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "fit/engine/state/fitter_ui.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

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
    EXPECT_EQ(dialog.findChild<QTextEdit*>("c2101")->toPlainText().toStdString(), text);
    EXPECT_EQ(dialog.findChild<QPushButton*>("c2102")->text(), "Keep");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("c2102")->isDefault());
    EXPECT_EQ(dialog.findChild<QPushButton*>("c2104")->text(), "Cancel");
    platform::ui::SaveScreenshot(dialog, "attention");
    QTest::mouseClick(dialog.findChild<QPushButton*>("c2103"), Qt::LeftButton);
  });
  EXPECT_EQ(AskAttention(nullptr, text, {"Keep", "Replace"}), 1);

  WhenShown([](QWidget& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("c2104"), Qt::LeftButton);
  });
  EXPECT_EQ(AskAttention(nullptr, "Save?", {"Yes", "No"}), std::nullopt);

  WhenShown([](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(AskAttention(nullptr, "Save?", {"Yes"}), std::nullopt);

  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(dialog.findChild<QPushButton*>("c2103"), nullptr);
    QTest::keyClick(&dialog, Qt::Key_Return);  // the default button
  });
  InformAttention(nullptr, "Done.");
}

TEST(AttentionDialog, EndsAFitterMessageOnlyThroughAButton) {
  WhenShown([](QWidget& dialog) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    platform::ui::SaveScreenshot(dialog, "attention-three-buttons");
    QTest::mouseClick(dialog.findChild<QPushButton*>("c2104"), Qt::LeftButton);
  });
  EXPECT_EQ(ShowFitterMessageDialog(nullptr, 3, "The function %s is changed. Save it?", {"Gauss"},
                                    {"Save", "Discard", nullptr}),
            3);
  EXPECT_EQ(ShowFitterMessageDialog(nullptr, 5, "shown nowhere", {}, {}), 5);
}

TEST(AttentionDialog, AnswersTheFittersQuestions) {
  const std::unique_ptr<FitterUi> fitter = CreateWindowlessUi();
  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(dialog.findChild<QPushButton*>("c2104")->text(), "Cancel");
    QTest::mouseClick(dialog.findChild<QPushButton*>("c2103"), Qt::LeftButton);
  });
  EXPECT_EQ(fitter->Ask("Save the function?", {"Yes", "No"}), 1);
  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(dialog.findChild<QTextEdit*>("c2101")->toPlainText(), "Saved.");
    platform::ui::SaveScreenshot(dialog, "attention-notice");
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  fitter->Inform("Saved.");
}

}  // namespace
}  // namespace kavolt::fit::ui
