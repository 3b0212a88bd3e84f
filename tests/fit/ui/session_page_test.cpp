// The Fitting Session page in the fitter's window, driven through the real core.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "platform/ui/screenshots.h"
#include "support/session_test.h"

namespace kavolt::fit::ui {
namespace {

constexpr char kGaussData[] =
    "newsheet S A B;"
    "for (i=1; i<=20; i+=1) { S_A[i] = i/2; S_B[i] = 10*exp(-((i/2-5)/1.5)^2/2) + 0.1*sin(7*i) };"
    "zave.func$ = Gauss; zave.y1$ = S_B; zave.x1$ = S_A;";

class SessionPageTest : public test::SessionTest {
 protected:
  ~SessionPageTest() override {
    Run("zave.control(Clos)");
    Settle();
  }

  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  static QMainWindow* Window() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == "fitterWindow" && widget->isVisible())
        return static_cast<QMainWindow*>(widget);
    return nullptr;
  }

  template <class Widget = QWidget>
  static Widget* Control(int id) {
    QWidget* page = Window()->findChild<QWidget*>("page907");
    return page != nullptr ? page->findChild<Widget*>(QString("c%1").arg(id)) : nullptr;
  }

  static QString Text(int id) {
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(control)) return rich->toPlainText();
    if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
    return {};
  }

  static void Type(int id, const QString& text) {
    auto* edit = Control<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  static void Click(int id) {
    auto* button = Control<QPushButton>(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
  }

  void OpenSession() {
    Run(kGaussData);
    Run("zave.control()");
    Settle();
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Control(326), nullptr);
  }

  void TypeStart() {
    for (int r = 0; const char* value : {"0", "4", "2", "30"}) Type(1021 + r++, value);
  }
};

TEST_F(SessionPageTest, IteratesLogsStepsBackAndEnds) {
  OpenSession();
  EXPECT_EQ(Window()->windowTitle(), "NonLinear Curve Fitting:  Fitting Session");
  EXPECT_TRUE(Text(326).startsWith("Press 'Esc' key to stop fitting iterations"));
  TypeStart();
  Click(345);

  const QString log = Text(326);
  EXPECT_TRUE(log.contains("(1)")) << log.toStdString();
  EXPECT_TRUE(log.contains("Levenberg-Marquardt"));
  EXPECT_TRUE(log.contains("Successfully progressed"));
  EXPECT_TRUE(log.contains("Reduced Chi-sqr = "));
  EXPECT_NEAR(Text(1022).toDouble(), 5.006, 5e-4) << Text(1022).toStdString();
  EXPECT_NEAR(Text(1032).toDouble(), 0.00407, 5e-6) << Text(1032).toStdString();
  EXPECT_NEAR(Number("zave.p2"), 5.005996784811844, 1e-9);
  platform::ui::SaveScreenshot(*Window(), "fitter-session");

  Click(306);  // the chi-square alone is the second run
  EXPECT_TRUE(Text(326).contains("(2)--------------------------------Chi-Square"));

  Click(405);
  EXPECT_EQ(Text(1022), "4");
  EXPECT_EQ(Number("zave.p2"), 4);
  Click(406);
  EXPECT_NEAR(Text(1022).toDouble(), 5.006, 5e-4);

  Click(343);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Number("zave.isdialogopen"), 0);
  EXPECT_TRUE(Run("layer -c; type %Z").ends_with("S_B ZAVE1_B\n"));
  EXPECT_EQ(Data("ZAVE1_B").label, "Gauss fit of S_B");
}

TEST_F(SessionPageTest, LettersInAValueKeepTheOldValue) {
  OpenSession();
  TypeStart();
  Type(1022, "abc");
  Click(306);
  EXPECT_EQ(Number("zave.p4"), 30);
  EXPECT_NE(Number("zave.p2"), 0);
  EXPECT_TRUE(Text(326).contains("Chi-Square"));
  EXPECT_FALSE(Text(1022).contains("abc"));
}

TEST_F(SessionPageTest, EscapeStopsTheIterations) {
  OpenSession();
  TypeStart();
  // The key waits in the queue until the run's first stop check takes it.
  QCoreApplication::postEvent(Control(345),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  Click(345);
  const QString log = Text(326);
  EXPECT_TRUE(log.contains("Stopped as requested.")) << log.toStdString();
  EXPECT_TRUE(log.contains("Chi-sqr is not reduced.")) << log.toStdString();

  Click(345);  // the next run is not stopped by the old request
  EXPECT_TRUE(Text(326).contains("(2)"));
  EXPECT_EQ(Text(326).count("Stopped as requested."), 1);
}

}  // namespace
}  // namespace kavolt::fit::ui
