#include "platform/ui/typing_combo.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace kavolt::platform::ui {
namespace {

// What is typed stays as typed, though it starts an entry or differs from one only in case, and
// Enter still picks an entry typed whole.
TEST(TypingCombo, KeepsTheTypedText) {
  struct Case {
    const char* typed;
    int pickedOnEnter;
  };
  for (const Case& typing : {Case{"/home/us", -1}, Case{"/HOME/USER", -1}, Case{"/tmp", 1}}) {
    QComboBox combo;
    MakeTypingCombo(combo);
    combo.addItems({"/home/user", "/tmp"});
    combo.setCurrentIndex(-1);
    combo.show();
    QTest::keyClicks(combo.lineEdit(), typing.typed);
    EXPECT_EQ(combo.currentText().toStdString(), typing.typed);
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.currentText().toStdString(), typing.typed);
    EXPECT_EQ(combo.currentIndex(), typing.pickedOnEnter) << typing.typed;
    EXPECT_EQ(combo.count(), 2);
  }
}

}  // namespace
}  // namespace kavolt::platform::ui
