#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "abi/dataset_records.h"
#include "core/project/dataset.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/ui/app.h"
#include "core/ui/command_window.h"
#include "core/ui/graph_view.h"
#include "core/ui/matrix_dimensions.h"
#include "coreutil/progress.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/screenshots.h"
#include "support/access_keys.h"
#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt::core::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

QStringList MenuTitles(CMainFrame& frame) {
  QStringList titles;
  for (QAction* action : frame.menuBar()->actions()) titles << action->text().remove(u'&');
  return titles;
}

class WindowsTest : public testing::Test {
 protected:
  WindowsTest() : app({.userFolder = sandbox.Folder() / "user"}) {
    EXPECT_TRUE(app.InitInstance());
    app.openScreen.reset();
    app.OnAfterSplashScreen(true);
  }

  CMainFrame& Frame() { return *app.MainFrame(); }
  CommandWindow& Commands() { return Frame().Commands(); }

  // Types a statement into the command window and presses Enter.
  void Type(const QString& statement) {
    auto* input = Commands().findChild<QLineEdit*>("command");
    QTest::keyClicks(input, statement);
    QTest::keyClick(input, Qt::Key_Return);
  }

  // Types where the keyboard's focus is, as a person would: each key goes to the widget that has
  // the focus when it is pressed.
  static void TypeAtFocus(const QString& keys) {
    for (QChar key : keys) {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr) << "no widget has the focus";
      if (key == u'\n') {
        QTest::keyClick(focus, Qt::Key_Return);
      } else if (key == u'\t') {
        QTest::keyClick(focus, Qt::Key_Tab);
      } else {
        QTest::keyClicks(focus, key);
      }
      QApplication::processEvents();
    }
  }

  template <class View>
  View* ViewOf(std::string_view window) {
    Window* shown = app.GetCore().GetProject().FindWindow(window);
    CChildFrame* child = shown ? Frame().FrameOf(*shown) : nullptr;
    return child ? dynamic_cast<View*>(&child->View()) : nullptr;
  }

  // Plots the first `rows` rows of Data1's columns from `first` to `last`, counted from 0, as a
  // scatter; the view of the graph made, or null.
  CKUGraphView* PlotScatter(int first, int last, int rows) {
    auto* sheet = ViewOf<CKUWksView>("Data1");
    if (sheet == nullptr) return nullptr;
    sheet->selectionModel()->select(
        QItemSelection(sheet->model()->index(0, first), sheet->model()->index(rows - 1, last)),
        QItemSelectionModel::Select);
    if (!Frame().RunCommand(CommandId::PlotScatter)) return nullptr;
    return ViewOf<CKUGraphView>("Graph1");
  }

  double Evaluate(std::string_view expression) {
    return app.GetCore().Script().Evaluate(expression);
  }

  test::Sandbox sandbox;
  CKavoltApp app;
};

TEST_F(WindowsTest, StartsWithItsTitleAndMenu) {
  EXPECT_EQ(Frame().windowTitle(), "Kavolt 1.0");
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_THAT(MenuTitles(Frame()), ElementsAre("File", "View", "Tools", "Window", "Help"));
}

CommandId IdOf(const MenuItem& item) { return static_cast<CommandId>(item.id); }

// Every menu has items, each of them a command that the application carries out.
void ExpectCommands(Menu items) {
  for (const MenuItem& item : items) {
    if (IdOf(item) != CommandId::Separator) {
      EXPECT_FALSE(PromptOf(IdOf(item)).empty()) << item.text;
    }
    if (IdOf(item) == CommandId::Separator && !item.text.empty()) {
      EXPECT_FALSE(item.popup.empty()) << item.text;
      ExpectCommands(item.popup);
    }
  }
}

TEST_F(WindowsTest, NoMenuIsEmpty) {
  for (int id : {480, 500, 502, 505, 508}) {
    const Menu* menu = Menus().Find(id);
    ASSERT_NE(menu, nullptr) << id;
    ExpectCommands(*menu);
  }
}

TEST_F(WindowsTest, AStatementsWorksheetShowsItsCells) {
  Type("newsheet Data1 A B");
  Type("Data1_A[1] = 1; Data1_B[1] = 2.5; Data1_B[3] = -4");
  auto* view = ViewOf<CKUWksView>("Data1");
  ASSERT_NE(view, nullptr);
  const QAbstractItemModel& model = *view->model();
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "B(Y)");
  EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "2.5");
  EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), "");
  EXPECT_EQ(model.data(model.index(2, 1), Qt::DisplayRole).toString(), "-4");
  // The worksheet's own menu shows while it is active.
  EXPECT_THAT(MenuTitles(Frame()), ElementsAre("File", "Edit", "View", "Plot", "Column", "Analysis",
                                               "Statistics", "Tools", "Window", "Help"));
  EXPECT_THAT(Commands().Log().toStdString(), HasSubstr(">newsheet Data1 A B"));
  platform::ui::SaveScreenshot(Frame(), "main-window-worksheet");
}

TEST_F(WindowsTest, ATypedValueIsWhatScriptsRead) {
  Type("newsheet Data1 A B");
  Type("Data1_B[1] = 1; Data1_B[2] = 2");
  auto* view = ViewOf<CKUWksView>("Data1");
  ASSERT_NE(view, nullptr);
  const QModelIndex cell = view->model()->index(2, 1);
  view->setCurrentIndex(cell);
  view->edit(cell);
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "6");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the view commits what was typed once the key is handled
  EXPECT_EQ(app.GetCore().Datasets().Find("Data1_B")->Number(2), 6);
  Type("stat.ds.data$ = Data1_B; stat.ds()");
  EXPECT_EQ(Evaluate("stat.ds.sum"), 9);
  EXPECT_EQ(Evaluate("stat.ds.size"), 3);
  // A text in a numeric column is kept as the script's assignment keeps it.
  view->model()->setData(view->model()->index(0, 1), "n/a", Qt::EditRole);
  EXPECT_EQ(app.GetCore().Datasets().Find("Data1_B")->Text(0), "n/a");
}

TEST_F(WindowsTest, AStatementThatOpensAWindowLeavesTheKeysInTheCommandWindow) {
  Frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  Commands().findChild<QLineEdit*>("command")->setFocus();
  TypeAtFocus("newsheet W A\nW_A[1] = 42\nx = 1\n");
  EXPECT_EQ(Evaluate("W_A[1]"), 42);
  EXPECT_EQ(Evaluate("x"), 1);
  EXPECT_EQ(QApplication::focusWidget(), Commands().findChild<QLineEdit*>("command"));
}

// Enter commits and goes down, Tab goes right, and Shift takes either back; a column typed as
// value, Enter, value keeps every value.
TEST_F(WindowsTest, EntryKeysMoveOnAsInASpreadsheet) {
  Type("newsheet Data1 A B");
  auto* view = ViewOf<CKUWksView>("Data1");
  ASSERT_NE(view, nullptr);
  Frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  view->setFocus();
  view->setCurrentIndex(view->model()->index(0, 1));
  TypeAtFocus("1\n2\n3\n");
  const Dataset& b = *app.GetCore().Datasets().Find("Data1_B");
  EXPECT_EQ(b.Number(0), 1);
  EXPECT_EQ(b.Number(1), 2);
  EXPECT_EQ(b.Number(2), 3);
  EXPECT_EQ(view->currentIndex(), view->model()->index(3, 1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(view->currentIndex(), view->model()->index(2, 1));
  view->setCurrentIndex(view->model()->index(4, 0));
  TypeAtFocus("7\t8\t");
  EXPECT_EQ(app.GetCore().Datasets().Find("Data1_A")->Number(4), 7);
  EXPECT_EQ(b.Number(4), 8);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(view->currentIndex(), view->model()->index(4, 0));
}

TEST_F(WindowsTest, CtrlCCopiesTheSelectionAsEditCopyDoes) {
  Type("newsheet Data1 A B");
  Type("Data1_A[1] = 1; Data1_B[1] = 2; Data1_A[2] = 3; Data1_B[2] = 4");
  auto* view = ViewOf<CKUWksView>("Data1");
  ASSERT_NE(view, nullptr);
  view->selectionModel()->select(
      QItemSelection(view->model()->index(0, 0), view->model()->index(1, 1)),
      QItemSelectionModel::ClearAndSelect);
  QApplication::clipboard()->clear();
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "1\t2\n3\t4\n");
  QApplication::clipboard()->clear();
  ASSERT_TRUE(Frame().RunCommand(CommandId::EditCopy));
  EXPECT_EQ(QApplication::clipboard()->text(), "1\t2\n3\t4\n");
}

// A component changes the project from its own window, with no statement around it: the windows
// show the change once the event loop has its turn.
TEST_F(WindowsTest, WhatAComponentChangesShowsWithoutAStatement) {
  Type("newsheet Data1 A B");
  auto* view = ViewOf<CKUWksView>("Data1");
  ASSERT_NE(view, nullptr);
  const Dataset& b = *app.GetCore().Datasets().Find("Data1_B");
  abi::CellValue cell{.row = 99, .value = 5};
  ASSERT_TRUE(app.GetCore().Host().Ask(abi::Request::WriteNumber, b.Handle(), &cell));
  QApplication::processEvents();
  EXPECT_EQ(view->model()->rowCount(), 100 + WorksheetModel::kSpareRows);
}

TEST_F(WindowsTest, ABigWorksheetIsReadOnlyWhereItShows) {
  Type("newsheet Big A B");
  Dataset& column = *app.GetCore().Datasets().Find("Big_B");
  constexpr int kRows = 1'000'000;
  for (int row = 0; row < kRows; ++row) column.SetNumber(row, row);
  Frame().SyncWindows();
  auto* view = ViewOf<CKUWksView>("Big");
  ASSERT_NE(view, nullptr);
  view->scrollToBottom();
  QApplication::processEvents();
  view->viewport()->repaint();
  EXPECT_EQ(view->model()->rowCount(), kRows + WorksheetModel::kSpareRows);
  EXPECT_EQ(view->model()->data(view->model()->index(kRows - 1, 1), Qt::DisplayRole).toString(),
            "999999");
  EXPECT_LT(view->Model().CellsRead(), 10'000u);
}

TEST_F(WindowsTest, AGraphDrawsItsPlots) {
  Type("newsheet Data1 A B C");
  Type("for (i=1; i<=10; i+=1) { Data1_A[i] = i; Data1_B[i] = i*i; Data1_C[i] = 100 - i*i }");
  auto* graph = PlotScatter(1, 2, 10);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetGraph().layer.Plots().size(), 2u);
  graph->resize(400, 300);
  const QImage image = graph->grab().toImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(0xd0, 0, 0);
  }
  EXPECT_GT(red, 10 * 9);  // ten points of the second plot, several pixels each
  platform::ui::SaveScreenshot(*graph, "graph");
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

// After a statement only a graph whose picture changed is painted again: a large graph costs
// a person a wait at each statement otherwise.
TEST_F(WindowsTest, AGraphPaintsAgainOnlyWhenAStatementChangesWhatItShows) {
  Type("newsheet Data1 A B C");
  Type("for (i=1; i<=10; i+=1) { Data1_A[i] = i; Data1_B[i] = i*i; Data1_C[i] = i }");
  auto* graph = PlotScatter(1, 1, 10);
  ASSERT_NE(graph, nullptr);
  const PaintCounter counter(*graph);
  ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
  struct Case {
    const char* statement;
    bool changesTheGraph;
  };
  for (const Case& step :
       {Case{"x = 5", false}, Case{"Data1_C[3] = 50", false},
        Case{"Data1_B[3] = Data1_B[3]", false}, Case{"Data1_B[3] = 50", true},
        Case{"Data1_A[11] = 11; Data1_B[11] = 1", true}, Case{"Data1_A[2] = 2.5", true}}) {
    const int before = counter.paints;
    Type(step.statement);
    if (step.changesTheGraph) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > before; })) << step.statement;
    } else {
      QApplication::processEvents();
      EXPECT_EQ(counter.paints, before) << step.statement;
    }
  }
}

// Fit Linear prints the usual standard errors, scaled by the scatter, and says so; the statistics
// object keeps the choice of errors that the user made.
TEST_F(WindowsTest, FitLinearPrintsTheUsualStandardErrors) {
  const double x[] = {1, 2, 3, 4, 5, 6};
  const double y[] = {2.1, 3.9, 6.2, 7.8, 10.1, 12.2};
  Type("newsheet Data1 A B");
  for (int i = 0; i < 6; ++i) {
    Type(QStringLiteral("Data1_A[%1] = %2; Data1_B[%1] = %3").arg(i + 1).arg(x[i]).arg(y[i]));
  }
  // The textbook formulas: s^2 = SSE / (n - 2), se(B) = s / sqrt(Sxx), se(A) = s sqrt(1/n +
  // m^2/Sxx).
  double mx = 0, my = 0;
  for (int i = 0; i < 6; ++i) mx += x[i] / 6, my += y[i] / 6;
  double sxx = 0, sxy = 0;
  for (int i = 0; i < 6; ++i) sxx += (x[i] - mx) * (x[i] - mx), sxy += (x[i] - mx) * (y[i] - my);
  const double b = sxy / sxx, a = my - b * mx;
  double sse = 0;
  for (int i = 0; i < 6; ++i) sse += (y[i] - a - b * x[i]) * (y[i] - a - b * x[i]);
  const double sd = std::sqrt(sse / 4);
  auto* view = ViewOf<CKUWksView>("Data1");
  ASSERT_NE(view, nullptr);
  view->selectionModel()->select(
      QItemSelection(view->model()->index(0, 1), view->model()->index(5, 1)),
      QItemSelectionModel::ClearAndSelect);
  ASSERT_TRUE(Frame().RunCommand(CommandId::FitLinear));
  const std::string log = Commands().Log().toStdString();
  const std::size_t line = log.rfind("Data1_B: A = ");
  ASSERT_NE(line, std::string::npos) << log;
  double printedA, printedAse, printedB, printedBse;
  ASSERT_EQ(std::sscanf(log.c_str() + line, "Data1_B: A = %lf +- %lf, B = %lf +- %lf", &printedA,
                        &printedAse, &printedB, &printedBse),
            4);
  EXPECT_NEAR(printedB, b, 1e-12);
  EXPECT_NEAR(printedBse, sd / std::sqrt(sxx), 1e-12);
  EXPECT_NEAR(printedAse, sd * std::sqrt(1.0 / 6 + mx * mx / sxx), 1e-12);
  EXPECT_THAT(log.substr(line), HasSubstr("(standard errors)"));
  EXPECT_EQ(Evaluate("stat.chisqrerr"), 0);
}

// Points beyond the axes' ranges are cut at the frame: no part of them shows above its top line.
TEST_F(WindowsTest, PointsStayInsideTheGraphsFrame) {
  Type("newsheet Data1 A B C");
  Type("for (i=1; i<=40; i+=1) { Data1_A[i] = i; Data1_B[i] = 1; Data1_C[i] = 5 + i/100 }");
  auto* graph = PlotScatter(1, 2, 40);
  ASSERT_NE(graph, nullptr);
  graph->GetGraph().layer.y = Layer::Axis{0, 5};
  graph->resize(400, 300);
  const QImage image = graph->grab().toImage();
  // The frame's top is the first row that is drawn across most of the picture.
  int top = 0;
  for (int drawn = 0; top < image.height() && drawn < image.width() / 2; ++top) {
    drawn = 0;
    for (int x = 0; x < image.width(); ++x) drawn += qGray(image.pixel(x, top)) < 200;
  }
  int redAbove = 0;
  for (int y = 0; y + 1 < top; ++y) {
    for (int x = 0; x < image.width(); ++x) redAbove += image.pixel(x, y) == qRgb(0xd0, 0, 0);
  }
  EXPECT_LT(top, image.height());
  EXPECT_EQ(redAbove, 0);
}

TEST(GraphRange, FitsThePointsAndRoundsTheTicks) {
  struct Case {
    double from, to, step;
  };
  for (const Case& c :
       {Case{0, 1, 0.2}, Case{0, 100, 20}, Case{-3, 7, 2}, Case{0, 0.03, 0.01}, Case{5, 5, 1}}) {
    EXPECT_DOUBLE_EQ(TickStep(c.from, c.to), c.step) << c.from << ".." << c.to;
  }
  // The ends are labelled, also where a computed end misses its round value by a rounding error.
  EXPECT_THAT(TickValues(0, 100), ElementsAre(0, 20, 40, 60, 80, 100));
  EXPECT_THAT(TickValues(1e-14, 100 - 1e-12), ElementsAre(0, 20, 40, 60, 80, 100));
  EXPECT_THAT(TickValues(-3, 7), ElementsAre(-2, 0, 2, 4, 6));
}

TEST_F(WindowsTest, AFailedStatementShowsItsPlaceInTheLog) {
  Type("newsheet 1x");
  EXPECT_THAT(Commands().Log().toStdString(), HasSubstr("command:1: newsheet: '1x' is not a name"));
  Type("newsheet Data1 A");  // the window goes on working
  EXPECT_NE(ViewOf<CKUWksView>("Data1"), nullptr);
}

TEST_F(WindowsTest, ClosingAWorksheetAsksBeforeItsDataGo) {
  Type("newsheet Data1 A B");
  CChildFrame* child = Frame().ActiveChild();
  ASSERT_NE(child, nullptr);
  {
    test::ScriptedMessenger no({1});
    child->close();
    EXPECT_NE(app.GetCore().GetProject().FindWindow("Data1"), nullptr);
  }
  test::ScriptedMessenger yes({0});
  child->close();
  EXPECT_EQ(app.GetCore().GetProject().FindWindow("Data1"), nullptr);
  EXPECT_EQ(app.GetCore().Datasets().Find("Data1_B"), nullptr);
  ASSERT_EQ(yes.asked.size(), 1u);
  EXPECT_THAT(yes.asked[0].text, HasSubstr("Data1"));
}

// Keys that reach the question as it shows, as keys typed before it do, do not answer it; Escape
// does once it has the focus.
class KeysAsItShows : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box != nullptr && event->type() == QEvent::Show && !typed) {
      typed = true;
      // Delivered in the question's first turn of the event loop, as keys already waiting are.
      QMetaObject::invokeMethod(
          box,
          [box] {
            QTest::keyClick(box, Qt::Key_Y);
            QTest::keyClick(box, Qt::Key_Return);
          },
          Qt::QueuedConnection);
    }
    return false;
  }
  bool typed = false;
};

TEST_F(WindowsTest, ClosingAGraphTakesNoAnswerTypedBeforeTheQuestion) {
  Type("newsheet Data1 A B; Data1_B[1] = 1; win -t plot");
  Window* graph = app.GetCore().GetProject().FindWindow("Graph1");
  ASSERT_NE(graph, nullptr);
  platform::ui::MessageBoxScope boxes("Kavolt");
  KeysAsItShows typist;
  QApplication::instance()->installEventFilter(&typist);
  QTimer escape;
  QObject::connect(&escape, &QTimer::timeout, [] {
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
  });
  escape.start(5);
  Frame().FrameOf(*graph)->close();
  QApplication::instance()->removeEventFilter(&typist);
  EXPECT_TRUE(typist.typed);
  EXPECT_NE(app.GetCore().GetProject().FindWindow("Graph1"), nullptr);
}

// However many windows open, each lies wholly inside the area, none under the command window.
TEST_F(WindowsTest, NewWindowsLieInsideTheArea) {
  for (int i = 1; i <= 8; ++i) Type(QStringLiteral("newsheet S%1 A; win -t plot").arg(i));
  const QRect area = Frame().Area().viewport()->rect();
  for (CChildFrame* child : Frame().Children()) {
    EXPECT_TRUE(area.contains(child->geometry())) << child->windowTitle().toStdString();
  }
  // A number too wide for its cell is drawn rounded from its value; the cell's tip has it whole.
  auto* view = ViewOf<CKUWksView>("S1");
  ASSERT_NE(view, nullptr);
  Type("S1_A[1] = 1e-300/3");
  const QModelIndex cell = view->model()->index(0, 0);
  EXPECT_EQ(view->model()->data(cell, kNumberRole).toDouble(), 1e-300 / 3);
  EXPECT_EQ(view->model()->data(cell, Qt::ToolTipRole).toString(), "3.3333333333333334e-301");
}

// Every item of the menus is one that some window enables: with each kind of window in front,
// and cells chosen in the worksheet, each item is enabled at least once.
TEST_F(WindowsTest, EveryMenuItemIsEnabledSomewhere) {
  std::set<CommandId> enabled;
  const auto note = [&] {
    for (int id : {kMainFrameResourceId, 500, 502, 505, 508}) {
      for (const MenuItem& title : *Menus().Find(id)) {
        for (const MenuItem& item : title.popup) {
          if (Frame().CanRun(IdOf(item))) enabled.insert(IdOf(item));
        }
      }
    }
  };
  note();
  Type("newsheet Data1 A B; Data1_A[1] = 1; Data1_B[1] = 2");
  auto* sheet = ViewOf<CKUWksView>("Data1");
  ASSERT_NE(sheet, nullptr);
  sheet->selectionModel()->select(
      QItemSelection(sheet->model()->index(0, 1), sheet->model()->index(0, 1)),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Columns);
  note();
  Type("wks.c1 = 2; wks.c2 = 2; worksheet -p");
  note();
  Type("win -t matrix matrix M1");
  note();
  ASSERT_TRUE(Frame().RunCommand(CommandId::NewNotes));
  note();
  for (int id : {kMainFrameResourceId, 500, 502, 505, 508}) {
    for (const MenuItem& title : *Menus().Find(id)) {
      for (const MenuItem& item : title.popup) {
        if (IdOf(item) != CommandId::Separator && item.popup.empty()) {
          EXPECT_TRUE(enabled.contains(IdOf(item))) << item.text;
        }
      }
    }
  }
}

// Each kind of window's menus reach every item by a letter of its own.
TEST_F(WindowsTest, EveryMenuItemHasAnAccessKeyOfItsOwn) {
  const auto expectKeys = [&](const char* window) {
    const test::AccessKeyReport keys = test::AccessKeysOf(*Frame().menuBar());
    EXPECT_THAT(keys.repeated, ElementsAre()) << window;
    EXPECT_THAT(keys.missing, ElementsAre()) << window;
  };
  expectKeys("main window");
  Type("newsheet Data1 A B; Data1_A[1] = 1; Data1_B[1] = 2");
  expectKeys("worksheet");
  Type("wks.c1 = 2; wks.c2 = 2; worksheet -p");
  expectKeys("graph");
  Type("win -t matrix matrix M1");
  expectKeys("matrix");
  ASSERT_TRUE(Frame().RunCommand(CommandId::NewNotes));
  expectKeys("notes");
}

// Arrange Icons puts the minimised windows back in a row along the bottom of the area.
TEST_F(WindowsTest, ArrangeIconsLinesTheMinimisedWindowsAlongTheBottom) {
  Type("newsheet S1 A; newsheet S2 A; newsheet S3 A");
  const std::vector<CChildFrame*> children = Frame().Children();
  ASSERT_EQ(children.size(), 3u);
  for (CChildFrame* child : {children[0], children[2]}) child->showMinimized();
  children[2]->move(40, 10);
  ASSERT_TRUE(Frame().RunCommand(CommandId::WindowArrange));
  const QRect area = Frame().Area().viewport()->rect();
  EXPECT_EQ(children[0]->geometry().bottomLeft(), area.bottomLeft());
  EXPECT_EQ(children[2]->geometry().bottom(), area.bottom());
  EXPECT_EQ(children[2]->x(), children[0]->geometry().right() + 1);
}

TEST_F(WindowsTest, AScriptThatDeletesAWindowClosesItsFrame) {
  Type("newsheet Data1 A B; win -t matrix matrix M1");
  EXPECT_EQ(Frame().Children().size(), 2u);
  app.GetCore().GetProject().RemoveWindow(*app.GetCore().GetProject().FindWindow("M1"));
  Frame().SyncWindows();
  QApplication::processEvents();
  EXPECT_EQ(Frame().Children().size(), 1u);
}

TEST_F(WindowsTest, AMatrixShowsAndTakesNumbers) {
  Type("win -t matrix matrix M1; matrix -ps dim 3 4");
  auto* view = ViewOf<CKUMatrixView>("M1");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->rowCount(), 3);
  EXPECT_EQ(view->model()->columnCount(), 4);
  EXPECT_TRUE(view->model()->setData(view->model()->index(2, 3), "1.5e3", Qt::EditRole));
  EXPECT_FALSE(view->model()->setData(view->model()->index(0, 0), "abc", Qt::EditRole));
  const Matrix& matrix = *app.GetCore().GetProject().FindMatrix("M1");
  EXPECT_EQ(matrix.Number(2, 3), 1500);
  EXPECT_EQ(matrix.Number(0, 0), 0);
}

TEST_F(WindowsTest, NotesKeepTheirText) {
  ASSERT_TRUE(Frame().RunCommand(CommandId::NewNotes));
  auto* notes = dynamic_cast<CKUNotesView*>(&Frame().ActiveChild()->View());
  ASSERT_NE(notes, nullptr);
  QTest::keyClicks(notes, "a note");
  EXPECT_EQ(static_cast<CKUNotesDoc&>(Frame().ActiveChild()->Document()).text, "a note");
  EXPECT_EQ(Frame().ActiveChild()->windowTitle(), "Notes1");
  EXPECT_THAT(MenuTitles(Frame()), ElementsAre("File", "Edit", "View", "Tools", "Window", "Help"));
}

// A computation's status line, such as a fit's iterations, shows in the main window's status bar
// and not on the terminal that started the program, and clearing it puts back what was there.
TEST_F(WindowsTest, AComputationsStatusLineShowsInTheStatusBar) {
  const auto* status = Frame().findChild<QLabel*>("statusText");
  coreutil::ShowStatus("Iteration 3");
  EXPECT_EQ(status->text(), "Iteration 3");
  coreutil::ShowStatus({});
  EXPECT_EQ(status->text(), "Ready");
}

// A stop key pressed while a statement runs ends it at its next step, in the log with its place
// as the console runner prints it; what it did stays, what it printed shows as it runs, and the
// statement typed meanwhile runs next.
TEST_F(WindowsTest, AStopKeyEndsARunningStatement) {
  auto* statement = Commands().findChild<QLineEdit*>("command");
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Pause}) {
    QString shownWhileRunning;
    QString logWhileRunning;
    QTimer::singleShot(50, [&] {
      shownWhileRunning = Frame().findChild<QLabel*>("statusText")->text();
      logWhileRunning = Commands().Log();
      QTest::keyClicks(statement, "y = 3");
      QTest::keyClick(statement, Qt::Key_Return);
      QTest::keyClick(&Frame(), key);
    });
    Type("type begun; for (i=1; i>=1; i+=1) { x = i; y = 0 }");
    EXPECT_EQ(shownWhileRunning, "A statement runs. Press Esc to stop it.");
    EXPECT_TRUE(logWhileRunning.endsWith("\nbegun\n")) << logWhileRunning.toStdString();
    EXPECT_THAT(Commands().Log().toStdString(), HasSubstr("\ncommand:1: stopped by the user\n"));
    EXPECT_GT(Evaluate("x"), 1);
    EXPECT_EQ(Frame().findChild<QLabel*>("statusText")->text(), "Ready");
    QApplication::processEvents();
    EXPECT_EQ(Evaluate("y"), 3);
  }
}

// Quitting asks once, naming how many windows hold data; No and Cancel keep them all.
TEST_F(WindowsTest, QuittingAsksOnceWhenWindowsHoldData) {
  Type("newsheet Empty A");
  {
    test::ScriptedMessenger none;
    Frame().close();
    EXPECT_TRUE(none.asked.empty());  // an empty worksheet loses nothing
  }
  Frame().show();
  Type("newsheet Data1 A; Data1_A[1] = 1; win -t matrix matrix M1");
  for (const std::optional<int> keep :
       {std::optional<int>(1), std::optional<int>(2), std::optional<int>()}) {
    test::ScriptedMessenger messenger({keep});
    Frame().close();
    ASSERT_EQ(messenger.asked.size(), 1u);
    EXPECT_THAT(messenger.asked[0].text, HasSubstr("The data of 2 windows"));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().Children().size(), 3u);
  }
  test::ScriptedMessenger yes({0});
  Frame().close();
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_EQ(yes.asked.size(), 1u);
}

// A termination signal has nobody to answer a question: it asks none.
TEST_F(WindowsTest, TerminationQuitsWithoutAsking) {
  Type("newsheet Data1 A; Data1_A[1] = 1");
  test::ScriptedMessenger messenger;
  Frame().Terminate();
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_TRUE(messenger.asked.empty());
}

// Notes with text ask before they close, as the project's windows do; empty notes do not.
TEST_F(WindowsTest, NotesWithTextAskBeforeClosing) {
  ASSERT_TRUE(Frame().RunCommand(CommandId::NewNotes));
  CChildFrame* empty = Frame().ActiveChild();
  test::ScriptedMessenger messenger({1});
  empty->close();
  ASSERT_TRUE(Frame().RunCommand(CommandId::NewNotes));
  CChildFrame* notes = Frame().ActiveChild();
  QTest::keyClicks(&notes->View().Widget(), "a note");
  notes->close();
  ASSERT_EQ(messenger.asked.size(), 1u);
  EXPECT_EQ(messenger.asked[0].text, "Delete the window Notes2 and its text?");
  EXPECT_EQ(Frame().Children(), std::vector<CChildFrame*>{notes});
}

// Close All asks once for all the windows; Cancel keeps them, Yes closes them with their data.
TEST_F(WindowsTest, CloseAllAsksOnce) {
  Type("newsheet S1 A; newsheet S2 A; win -t matrix matrix M1");
  {
    test::ScriptedMessenger cancel({1});
    ASSERT_TRUE(Frame().RunCommand(CommandId::CloseAllWindows));
    ASSERT_EQ(cancel.asked.size(), 1u);
    EXPECT_EQ(cancel.asked[0].text, "Close all 3 windows and delete their data?");
    EXPECT_EQ(Frame().Children().size(), 3u);
  }
  test::ScriptedMessenger yes({0});
  ASSERT_TRUE(Frame().RunCommand(CommandId::CloseAllWindows));
  QApplication::processEvents();
  EXPECT_EQ(yes.asked.size(), 1u);
  EXPECT_TRUE(Frame().Children().empty());
  EXPECT_EQ(app.GetCore().GetProject().FindWindow("M1"), nullptr);
}

// The pane's command brings the keys to the Statement line from a worksheet, and hides the pane
// only when they are there already.
TEST_F(WindowsTest, TheCommandWindowsCommandBringsTheKeysToTheStatementLine) {
  Frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  Type("newsheet S A");
  auto* statement = Commands().findChild<QLineEdit*>("command");
  ViewOf<CKUWksView>("S")->setFocus();
  ASSERT_TRUE(Frame().RunCommand(CommandId::CommandWindow));
  EXPECT_EQ(QApplication::focusWidget(), statement);
  ASSERT_TRUE(Frame().RunCommand(CommandId::CommandWindow));
  EXPECT_FALSE(statement->isVisible());
  ASSERT_TRUE(Frame().RunCommand(CommandId::CommandWindow));
  EXPECT_TRUE(statement->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), statement);
}

// A cell keeps its value when a typed text would not be kept as typed, and says why.
TEST_F(WindowsTest, ACellThatRefusesAValueSaysWhyAndKeepsItsValue) {
  Type("newsheet S A; S_A[1] = 5; win -t matrix matrix M1; matrix -ps dim 2 2");
  const struct {
    std::string window;
    QString typed;
    std::string reason;
  } kCases[] = {
      {"S", "1e400", "\"1e400\" is beyond the range of doubles"},
      {"S", "-1e999", "\"-1e999\" is beyond the range of doubles"},
      {"M1", "abc", "A matrix cell takes numbers only"},
      {"M1", "1e400", "\"1e400\" is beyond the range of doubles"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed.toStdString());
    Window* window = app.GetCore().GetProject().FindWindow(c.window);
    QAbstractItemModel& model =
        *dynamic_cast<QTableView&>(Frame().FrameOf(*window)->View().Widget()).model();
    const QString before = model.data(model.index(0, 0), Qt::DisplayRole).toString();
    EXPECT_FALSE(model.setData(model.index(0, 0), c.typed, Qt::EditRole));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), before);
    EXPECT_THAT(Frame().findChild<QLabel*>("statusText")->text().toStdString(),
                HasSubstr(c.reason));
  }
  // What a cell keeps as typed it takes without a word: a large number, and a text.
  QAbstractItemModel& sheet = *ViewOf<CKUWksView>("S")->model();
  EXPECT_TRUE(sheet.setData(sheet.index(1, 0), "1e300", Qt::EditRole));
  EXPECT_TRUE(sheet.setData(sheet.index(2, 0), "abc", Qt::EditRole));
  EXPECT_EQ(Evaluate("S_A[2]"), 1e300);
}

TEST(MatrixDimensions, RefusesASizeNoMatrixCanHave) {
  test::ScriptedMessenger messenger;
  platform::forms::Form form;
  MatrixDimensionsPresenter presenter({2, 2});
  platform::ui::FormDialog dialog(MatrixDimensionsDialog(), form, presenter);
  const int result = [&] {
    QTimer::singleShot(0, [&] {
      form.SetText(MatrixDimensionsPresenter::kRows, "0");
      dialog.Panel().Command(platform::forms::kOk, platform::forms::Notification::Clicked);
      EXPECT_TRUE(dialog.isVisible());  // refused, and said why
      form.SetText(MatrixDimensionsPresenter::kRows, "12");
      dialog.Panel().Command(platform::forms::kOk, platform::forms::Notification::Clicked);
    });
    return dialog.RunModal();
  }();
  EXPECT_EQ(result, platform::forms::kOk);
  EXPECT_EQ(presenter.size.rows, 12);
  EXPECT_EQ(presenter.size.columns, 2);
  EXPECT_EQ(messenger.asked.size(), 1u);
}

}  // namespace
}  // namespace kavolt::core::ui
