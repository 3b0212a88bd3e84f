#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/escape_watch.h"

namespace kavolt::platform::ui {
namespace {

using namespace std::chrono_literals;

// A line that runs what is typed into it on Enter, as the command window does, with a button
// beside it. A run lets the application take its input once, as a long statement does.
class TypedAhead : public ::testing::Test {
 protected:
  TypedAhead() : line_(new QLineEdit(&window_)), button_(new QPushButton("Go", &window_)) {
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(line_);
    layout->addWidget(button_);
    QObject::connect(line_, &QLineEdit::returnPressed, [this] {
      ran_.push_back((running_ ? "within a run: " : "") + line_->text().toStdString());
      line_->clear();
      Run([] {});
    });
    QObject::connect(button_, &QPushButton::clicked, [this] { ++clicks_; });
    window_.show();
    line_->setFocus();
  }

  // `during` comes while the run takes its input.
  void Run(const std::function<void()>& during) {
    hold_.RunBegins();
    running_ = true;
    QTimer::singleShot(0, during);
    QCoreApplication::processEvents();
    running_ = false;
    hold_.RunEnds();
  }

  void HandOnAll() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !hold_.Holding(); }, 1000));
  }

  void Click() { QTest::mouseClick(button_, Qt::LeftButton); }

  bool othersLoop_ = false;
  KeyHold hold_{[this] { return othersLoop_; }};
  QWidget window_;
  QLineEdit* line_;
  QPushButton* button_;
  std::vector<std::string> ran_;
  bool running_ = false;
  int clicks_ = 0;
};

// What is typed during a run reaches the line after it, in its order, and what is typed before
// the last held key has gone waits behind it. A click in the run is dropped; one after it passes.
TEST_F(TypedAhead, HandsOnTheKeysOfARunInTheirOrderBeforeThoseTypedAfterIt) {
  Run([this] {
    QTest::keyClicks(line_, "x = 1");
    Click();
  });
  EXPECT_EQ(line_->text(), "");
  EXPECT_EQ(clicks_, 0);
  QTest::keyClicks(line_, "2");
  Click();
  EXPECT_EQ(clicks_, 1);
  HandOnAll();
  EXPECT_EQ(line_->text(), "x = 12");
}

// A line handed on whole runs, and the run that it starts holds the keys that still wait: they
// reach the line after that run, not in it.
TEST_F(TypedAhead, AStatementHandedOnRunsBeforeTheKeysAfterIt) {
  Run([this] { QTest::keyClicks(line_, "a\rb\r"); });
  HandOnAll();
  EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b"}));
}

// Esc stops the run and reaches no field; a computation within the run that watches for Esc
// leaves the other keys to the hold.
TEST_F(TypedAhead, AStopKeyStopsTheRunAndAWatchWithinItLeavesTheOtherKeys) {
  Run([this] {
    QTest::keyClick(line_, Qt::Key_Escape);
    EscapeWatch computation(0ms);
    QTimer::singleShot(0, [this] { QTest::keyClicks(line_, "k"); });
    EXPECT_FALSE(computation.Pressed());
  });
  EXPECT_TRUE(hold_.StopPressed());
  HandOnAll();
  EXPECT_EQ(line_->text(), "k");
}

// A key reaches its window first, whence a screen reader's bridge may take it and give it back
// later as the program's own event: either way it is held in its order.
TEST_F(TypedAhead, HoldsAKeyThatAScreenReaderGivesBackInItsOrder) {
  Run([this] {
    QTest::keyClick(window_.windowHandle(), 'p');
    QCoreApplication::postEvent(window_.windowHandle(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q"));
    QCoreApplication::processEvents();
  });
  EXPECT_EQ(line_->text(), "");
  HandOnAll();
  EXPECT_EQ(line_->text(), "pq");
}

// A loop of another's, such as a pause in the debugger, takes the keys at once.
TEST_F(TypedAhead, LetsALoopOfAnothersTakeTheKeys) {
  Run([this] {
    othersLoop_ = true;
    QTest::keyClicks(line_, "v");
    othersLoop_ = false;
    QTest::keyClicks(line_, "w");
  });
  EXPECT_EQ(line_->text(), "v");
  HandOnAll();
  EXPECT_EQ(line_->text(), "vw");
}

}  // namespace
}  // namespace kavolt::platform::ui
