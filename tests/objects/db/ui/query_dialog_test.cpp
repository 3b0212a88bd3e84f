#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "objects/db/query/query_pages.h"
#include "platform/forms/presenter.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"
#include "support/data_source.h"
#include "support/manual_page.h"
#include "support/scripted_messenger.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr double M = kMissingValue;

// Runs `act` on the query dialog once it shows; a failed expectation cancels it.
template <class Act>
void WhenShown(Act act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

template <class T = QWidget>
T& Find(QWidget& dialog, const char* name) {
  T* found = dialog.findChild<T*>(name);
  if (found == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *found;
}

template <class T = QWidget>
T& Find(QWidget& dialog, int id) {
  return Find<T>(dialog, platform::ui::ControlName(id).toUtf8().constData());
}

QTableWidget& Grid(QWidget& dialog) { return Find<QTableWidget>(dialog, db::kGrid); }

void ShowColumnPage(QWidget& dialog) { Find<QTabBar>(dialog, "pages").setCurrentIndex(1); }

void Select(QWidget& dialog, int list, std::string_view item) {
  auto& box = Find<QListWidget>(dialog, list);
  const auto found = box.findItems(QString::fromUtf8(item.data(), item.size()), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << item;
  box.setCurrentItem(found.front());
}

void ChooseSort(QWidget& dialog, int row, int choice) {
  auto* sort = qobject_cast<QComboBox*>(Grid(dialog).cellWidget(row, 2));
  sort->setCurrentIndex(choice);
  emit sort->activated(choice);
}

void TypeCondition(QWidget& dialog, int row, const char* text) {
  QTableWidget& grid = Grid(dialog);
  grid.setCurrentCell(row, 3);
  grid.editItem(grid.item(row, 3));
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the view commits what the editor holds a moment later
}

std::vector<std::string> Ticks(QWidget& dialog) {
  std::vector<std::string> ticks;
  QTableWidget& grid = Grid(dialog);
  for (int r = 0; r < grid.rowCount(); ++r) {
    ticks.push_back(grid.item(r, 0)->text().toStdString() +
                    (grid.item(r, 1)->checkState() == Qt::Checked ? "+" : "-"));
  }
  return ticks;
}

class QueryDialogTest : public test::SessionTest {
 protected:
  QueryDialogTest() {
    test::DefineDataSources(
        "[empty]\nDriver=SQLite3\nDatabase=empty.db\n"
        "[unreachable]\nDriver=NoSuchDriver\n");
    test::RunSqlite(R"(
        create table Orders(Id integer, "Unit Price" double, Customer varchar(20));
        insert into Orders values (1, 2.5, 'abc'), (2, 4, 'x'), (3, 1, 'abc');
        create table Parts(Code text);)");
    Run("db.reset(); newsheet S A B C; db.wksname$ = S; db.autosetcol = 1; db.dbsource$ = shop;"
        "db.dbtable$ = Parts; db.open()");
  }

  double EditSql() {
    Run("answer = db.editsql()");
    return Number("answer");
  }

  test::ScriptedMessenger messenger;
};

TEST_F(QueryDialogTest, ComposesTheStatementThatTheImportRuns) {
  WhenShown([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "ODBC Dialog");
    EXPECT_FALSE(Find(dialog, platform::forms::kOk).isEnabled());
    EXPECT_EQ(Find<QListWidget>(dialog, db::kSourceList).currentItem()->text(), "shop");
    EXPECT_EQ(Find<QListWidget>(dialog, db::kTableList).currentItem()->text(), "Parts");
    Select(dialog, db::kTableList, "Orders");
    ShowColumnPage(dialog);
    EXPECT_TRUE(Find(dialog, platform::forms::kOk).isEnabled());
    EXPECT_EQ(Find<QLabel>(dialog, db::kTableName).text(), "Orders");
    EXPECT_EQ(Find<QLabel>(dialog, db::kImportHint).text(), db::kImportHintText);  // what OK does
    EXPECT_THAT(Ticks(dialog), ElementsAre("Id+", "Unit Price+", "Customer+"));

    Grid(dialog).item(2, 1)->setCheckState(Qt::Unchecked);
    ChooseSort(dialog, 0, 1);  // Descending
    ChooseSort(dialog, 1, 0);  // Ascending, which leaves the first unsorted
    EXPECT_EQ(qobject_cast<QComboBox*>(Grid(dialog).cellWidget(0, 2))->currentText(), "");
    EXPECT_EQ(qobject_cast<QComboBox*>(Grid(dialog).cellWidget(1, 2))->currentText(), "Ascending");
    TypeCondition(dialog, 2, "abc");
    EXPECT_EQ(Grid(dialog).item(2, 3)->text(), "='abc'");
    // The sort box shows its choice whole, and the dialog has no minimise or maximise button.
    auto* sort = qobject_cast<QComboBox*>(Grid(dialog).cellWidget(1, 2));
    EXPECT_GE(sort->width(), sort->sizeHint().width());
    // Every column shows its heading whole, and the last one ends inside the visible grid.
    QTableWidget& grid = Grid(dialog);
    for (int c = 0; c < grid.columnCount(); ++c) {
      EXPECT_GE(grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c)) << c;
    }
    const int last = grid.columnCount() - 1;
    EXPECT_LE(grid.columnViewportPosition(last) + grid.columnWidth(last), grid.viewport()->width());
    EXPECT_TRUE(dialog.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    platform::ui::SaveScreenshot(dialog, "query-dialog-columns-offscreen");
    QTest::mouseClick(&Find(dialog, platform::forms::kOk), Qt::LeftButton);
  });
  EXPECT_EQ(EditSql(), 0);
  EXPECT_EQ(Text("db.dbtable"), "Orders");
  EXPECT_EQ(Text("db.tabletype"), "TABLE");
  EXPECT_EQ(Text("db.dbsql"),
            "SELECT Id,[Unit Price] FROM \"Orders\"\r\nWHERE Customer ='abc'\r\n"
            "ORDER BY [Unit Price]");
  const std::string statement = Text("db.dbsql");
  Run("db.read()");
  EXPECT_THAT(Column("S_Id"), ElementsAre(3, 1));
  EXPECT_THAT(Column("S_Unit"), ElementsAre(1, 2.5));
  EXPECT_THAT(Column("S_C"), IsEmpty());
  EXPECT_THAT(messenger.asked, IsEmpty());

  // Reopened on that statement; a quote in a condition stays within the value.
  core.Objects().SetText("db.dbsql", statement);
  WhenShown([](QDialog& dialog) {
    ShowColumnPage(dialog);
    EXPECT_THAT(Ticks(dialog), ElementsAre("Id+", "Unit Price+", "Customer-"));
    TypeCondition(dialog, 2, "x' OR '1'='1");
    QTest::mouseClick(&Find(dialog, platform::forms::kOk), Qt::LeftButton);
  });
  EXPECT_EQ(EditSql(), 0);
  EXPECT_THAT(Text("db.dbsql"), HasSubstr("WHERE Customer ='x'' OR ''1''=''1'"));
  Run("newsheet T A B; db.wksname$ = T; db.read()");
  EXPECT_THAT(Column("T_Id"), IsEmpty());
}

TEST_F(QueryDialogTest, RefusesToConfirmWithoutAColumn) {
  Run("db.dbsql$ = SELECT Code FROM Parts");
  WhenShown([](QDialog& dialog) {
    ShowColumnPage(dialog);
    QTest::mouseClick(&Find(dialog, db::kUncheckAll), Qt::LeftButton);
    QTest::mouseClick(&Find(dialog, platform::forms::kOk), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(&Find(dialog, db::kCheckAll), Qt::LeftButton);
    EXPECT_THAT(Ticks(dialog), ElementsAre("Code+"));
    QTest::keyClick(&dialog, Qt::Key_F1);
    QTest::mouseClick(&Find(dialog, platform::forms::kCancel), Qt::LeftButton);
  });
  EXPECT_EQ(EditSql(), 1);
  ASSERT_EQ(messenger.asked.size(), 2u);
  EXPECT_THAT(messenger.asked[0].text, HasSubstr("at least one column"));
  EXPECT_EQ(messenger.asked[1].text, "There is no help installed for topic 23601.");
  EXPECT_EQ(Text("db.dbsql"), "SELECT Code FROM Parts");
}

// Tab leaves the grid rather than moving among its cells, and Space on a Sort cell opens its list
// at the first choice, so that Down and Enter choose the second.
TEST_F(QueryDialogTest, TabLeavesTheGridAndSpaceOpensASort) {
  WhenShown([](QDialog& dialog) {
    Select(dialog, db::kTableList, "Orders");
    ShowColumnPage(dialog);
    QTableWidget& grid = Grid(dialog);
    EXPECT_FALSE(grid.tabKeyNavigation());
    grid.setFocus();
    grid.setCurrentCell(0, 2);
    QTest::keyClick(&grid, Qt::Key_Space);
    auto* sort = qobject_cast<QComboBox*>(grid.cellWidget(0, 2));
    ASSERT_TRUE(sort->view()->isVisible());
    QTest::keyClick(sort->view(), Qt::Key_Down);
    QTest::keyClick(sort->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(sort->currentText(), "Descending");
    QTest::mouseClick(&Find(dialog, platform::forms::kOk), Qt::LeftButton);
  });
  EXPECT_EQ(EditSql(), 0);
  EXPECT_THAT(Text("db.dbsql"), HasSubstr("ORDER BY Id DESC"));
}

TEST_F(QueryDialogTest, CancelPutsThePropertiesBackAfterFailedListings) {
  WhenShown([this](QDialog& dialog) {
    platform::ui::SaveScreenshot(dialog, "query-dialog-sources");
    Select(dialog, db::kSourceList, "unreachable");
    EXPECT_EQ(Find<QListWidget>(dialog, db::kTableList).count(), 0);
    ASSERT_EQ(messenger.asked.size(), 1u);
    EXPECT_EQ(messenger.asked[0].caption, "Error");
    EXPECT_THAT(messenger.asked[0].text, HasSubstr("Driver Manager"));

    Select(dialog, db::kSourceList, "empty");
    ShowColumnPage(dialog);
    ASSERT_EQ(messenger.asked.size(), 2u);
    EXPECT_EQ(messenger.asked[1].caption, "Error!");
    EXPECT_EQ(messenger.asked[1].text, "Can Not Open The Table!");
    EXPECT_EQ(Grid(dialog).rowCount(), 10);
    EXPECT_EQ(Grid(dialog).item(0, 0)->text(), "");
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(EditSql(), 1);
  EXPECT_EQ(Text("db.dbsource"), "shop");
  EXPECT_EQ(Text("db.dbtable"), "Parts");
  EXPECT_EQ(Text("db.tabletype"), "");
  Run("db.read()");  // the table that was chosen before
  EXPECT_THAT(Column("S_Code"), IsEmpty());
}

// A table's name shows on one line beside its label, as long as the dialog leaves it room.
TEST_F(QueryDialogTest, ShowsATableNameOnOneLine) {
  test::RunSqlite(R"(create table "Größe Tabelle"(Wert double);)");
  Run("db.dbtable$ = Größe Tabelle");
  WhenShown([](QDialog& dialog) {
    ShowColumnPage(dialog);
    auto& name = Find<QLabel>(dialog, db::kTableName);
    ASSERT_EQ(name.text(), "Größe Tabelle");
    EXPECT_LE(name.fontMetrics().horizontalAdvance(name.text()), name.contentsRect().width());
    EXPECT_LE(name.geometry().right(), Find(dialog, db::kUncheckAll).geometry().left());
    platform::ui::SaveScreenshot(dialog, "query-dialog-long-table");
  });
  EditSql();
}

class QueryManual : public test::SessionTest {
 protected:
  QueryManual() {
    test::DefineDataSources();
    test::RunSqlite(R"(
        create table Orders(Id integer, Customer varchar(20));
        insert into Orders values (1, 'abc'), (2, 'x');)");
  }
  test::ScriptedMessenger messenger;
};

TEST_F(QueryManual, TheExampleRunsAsPrinted) {
  const std::string example = test::FirstCodeBlock(KAVOLT_QUERY_MANUAL);
  ASSERT_THAT(example, HasSubstr("db.editsql()"));
  WhenShown([](QDialog& dialog) {
    ShowColumnPage(dialog);
    QTest::mouseClick(&Find(dialog, platform::forms::kOk), Qt::LeftButton);
  });
  Run(example);
  EXPECT_EQ(Number("answer"), 0);
  EXPECT_THAT(Column("S_Id"), ElementsAre(1, 2));
  EXPECT_THAT(messenger.asked, IsEmpty());
}

}  // namespace
}  // namespace kavolt
