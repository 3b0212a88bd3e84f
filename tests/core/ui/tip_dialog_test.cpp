#include "core/ui/tip_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "support/sandbox.h"

namespace kavolt::core::ui {
namespace {

using ::testing::ElementsAre;

TEST(Tips, AreTheLinesThatSaySomething) {
  EXPECT_THAT(ReadTips("; a comment\nFirst tip\n\n  Second tip  \r\n;\nThird"),
              ElementsAre("First tip", "Second tip", "Third"));
  EXPECT_TRUE(ReadTips("").empty());
}

template <class Widget>
Widget* Control(int id) {
  return QApplication::activeModalWidget()->findChild<Widget*>(QStringLiteral("c%1").arg(id));
}

TEST(Tips, ShowOneAfterAnotherAndRememberTheChoice) {
  test::Sandbox sandbox;
  test::WriteFile("Tips.txt", "One\nTwo\nThree\n");
  std::filesystem::create_directory("user");  // the core makes it as it starts
  std::vector<QString> shown;
  QTimer::singleShot(0, [&] {
    shown.push_back(Control<QLabel>(TipPresenter::kTipText)->text());
    QTest::mouseClick(Control<QPushButton>(TipPresenter::kNextTip), Qt::LeftButton);
    shown.push_back(Control<QLabel>(TipPresenter::kTipText)->text());
    Control<QCheckBox>(TipPresenter::kShowAtStartUp)->click();
    QTest::mouseClick(Control<QPushButton>(1), Qt::LeftButton);
  });
  ShowStartupTips("Tips.txt", "user", nullptr);
  EXPECT_THAT(shown, ElementsAre("One", "Two"));
  const TipSettings settings = LoadTipSettings("user");
  EXPECT_FALSE(settings.showAtStartUp);
  EXPECT_EQ(settings.next, 2u);

  // Turned off, they do not show again.
  bool showedAgain = false;
  QTimer timer;
  timer.callOnTimeout([&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      showedAgain = true;
      dialog->close();
    }
  });
  timer.start(50);
  ShowStartupTips("Tips.txt", "user", nullptr);
  EXPECT_FALSE(showedAgain);
}

TEST(Tips, SayWhenTheFileIsMissing) {
  test::Sandbox sandbox;
  QString text;
  QTimer::singleShot(0, [&] {
    text = Control<QLabel>(TipPresenter::kTipText)->text();
    EXPECT_FALSE(Control<QPushButton>(TipPresenter::kNextTip)->isEnabled());
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
  });
  ShowStartupTips("Tips.txt", "user", nullptr);
  EXPECT_EQ(text, "Tips.txt file does not exist in the startup directory.  ");
  EXPECT_TRUE(LoadTipSettings("user").showAtStartUp);
}

}  // namespace
}  // namespace kavolt::core::ui
