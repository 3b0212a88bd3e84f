#include "platform/ui/list_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>

#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"
#include "support/sandbox.h"

namespace kavolt::platform::ui {
namespace {

using testing::ElementsAre;

constexpr int kName = 0, kValue = 1, kFixed = 2;

class Control : public testing::Test {
 protected:
  Control() {
    auto& model = list.Model();
    model.InsertColumn(forms::ListColumn::EditBox(0, 100, "Name"));
    model.InsertColumn(forms::ListColumn::EditBox(4, 80, "Value"));
    model.InsertColumn(forms::ListColumn::CheckBox(50, "Fixed"));
    for (const auto& [name, value, fixed] :
         {std::tuple{"b", "2", "1"}, {"C", "-1", "0"}, {"a", "10", "0"}}) {
      const int row = model.InsertRow();
      model.SetCellText(row, kName, name);
      model.SetCellText(row, kValue, value);
      model.SetCellText(row, kFixed, fixed);
    }
    list.Refresh();
    list.resize(400, 200);
    platform::ui::RegisterForScreenshot(list, "list-control");
    list.show();
  }

  QPoint CellCentre(int row, int column) {
    return list.visualRect(list.model()->index(row, column)).center();
  }

  QPoint HeaderCentre(int column) {
    auto* header = list.horizontalHeader();
    return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2};
  }

  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < list.Model().RowCount(); ++r) {
      texts.push_back(list.model()->index(r, column).data().toString().toStdString());
    }
    return texts;
  }

  ListControl list;
};

TEST_F(Control, HeaderClicksSortAndThenReverse) {
  QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {}, HeaderCentre(kName));
  EXPECT_THAT(Column(kName), ElementsAre("a", "b", "C"));
  QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {}, HeaderCentre(kName));
  EXPECT_THAT(Column(kName), ElementsAre("C", "b", "a"));
  QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {}, HeaderCentre(kValue));
  EXPECT_THAT(Column(kValue), ElementsAre("-1", "2", "10"));
}

TEST_F(Control, TicksToggleWithoutAnEditor) {
  std::vector<int> changed;
  list.OnCellChanged([&](int row, int, std::string_view) { changed.push_back(row); });
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellCentre(1, kFixed));
  EXPECT_TRUE(list.Model().IsChecked(1, kFixed));
  EXPECT_EQ(list.Editor(), nullptr);
  // A double-click is a press and then the double-click itself: two toggles.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellCentre(0, kFixed));
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, CellCentre(0, kFixed));
  EXPECT_TRUE(list.Model().IsChecked(0, kFixed));
  EXPECT_THAT(changed, ElementsAre(1, 0, 0));
}

TEST_F(Control, AClickInACutCellLeavesTheColumnsInPlace) {
  list.resize(200, 200);
  const QRect fixed = list.visualRect(list.model()->index(1, kFixed));
  ASSERT_GT(fixed.right(), list.viewport()->width()) << "the Fixed column should be cut";
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, {fixed.left() + 5, fixed.center().y()});
  EXPECT_TRUE(list.Model().IsChecked(1, kFixed));
  // The view answers a press late, once it can no longer become a double click.
  QTest::qWait(QApplication::doubleClickInterval() + 200);
  EXPECT_EQ(list.horizontalScrollBar()->value(), 0);
}

TEST_F(Control, ShowsTheEditCursorOverEditableCells) {
  QTest::mouseMove(list.viewport(), CellCentre(0, kName));
  EXPECT_EQ(list.viewport()->cursor().shape(), Qt::IBeamCursor);
  QTest::mouseMove(list.viewport(), CellCentre(0, kFixed));
  EXPECT_EQ(list.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Control, EditsInPlaceAndKeepsTheTextOnEscape) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellCentre(1, kName));
  ASSERT_NE(list.Editor(), nullptr);
  EXPECT_EQ(list.Editor()->objectName(), ControlName(forms::kListEditorId));
  EXPECT_EQ(list.Editor()->text(), "C");
  QTest::keyClicks(list.Editor(), "typed");
  QTest::keyClick(list.Editor(), Qt::Key_Escape);
  EXPECT_EQ(list.Editor(), nullptr);
  EXPECT_EQ(list.Model().CellText(1, kName), "typed");

  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellCentre(1, kValue));
  ASSERT_NE(list.Editor(), nullptr);
  platform::ui::SaveScreenshot(list, "list-control-editing");
  QTest::keyClicks(list.Editor(), "5");
  QTest::keyClick(list.Editor(), Qt::Key_Return);
  EXPECT_EQ(list.Model().CellText(1, kValue), "5");

  // A heading clicked while editing drops what was typed.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellCentre(1, kValue));
  QTest::keyClicks(list.Editor(), "99");
  QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {}, HeaderCentre(kName));
  EXPECT_EQ(list.Editor(), nullptr);
  EXPECT_THAT(Column(kName), ElementsAre("a", "b", "typed"));
  EXPECT_THAT(Column(kValue), ElementsAre("10", "2", "5"));
}

TEST_F(Control, EditsTextsLongerThanAnEditBoxHoldsByDefault) {
  const std::string longText(40000, 'x');
  list.Model().SetCellText(0, kName, longText);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellCentre(0, kName));
  ASSERT_NE(list.Editor(), nullptr);
  EXPECT_EQ(list.Editor()->text().size(), 40000);
  list.Editor()->end(false);
  QTest::keyClicks(list.Editor(), "y");
  QTest::keyClick(list.Editor(), Qt::Key_Return);
  EXPECT_EQ(list.Model().CellText(0, kName), longText + "y");
}

TEST_F(Control, ScrollingStoresTheTypedText) {
  for (int r = 0; r < 50; ++r) list.Model().InsertRow();
  list.Refresh();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellCentre(0, kName));
  ASSERT_NE(list.Editor(), nullptr);
  QTest::keyClicks(list.Editor(), "kept");
  list.verticalScrollBar()->setValue(10);
  EXPECT_EQ(list.Editor(), nullptr);
  EXPECT_EQ(list.Model().CellText(0, kName), "kept");
}

TEST_F(Control, PrintsEveryRowOverSeveralPages) {
  list.Model().DeleteAllRows();
  for (int r = 0; r < 500; ++r) {
    const int row = list.Model().InsertRow();
    list.Model().SetCellText(row, kName, "row" + std::to_string(r));
    list.Model().SetCellText(row, kValue, std::to_string(r * 0.5));
  }
  list.Refresh();
  const test::Sandbox sandbox;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName("list.pdf");
  ASSERT_TRUE(list.PrintTo(printer, 1000, 1000, false));
  const test::CommandResult text = test::RunCommand("pdftotext -layout list.pdf -");
  ASSERT_EQ(text.status, 0);
  const auto pages = std::count(text.output.begin(), text.output.end(), '\f');
  EXPECT_GT(pages, 5);
  for (int r = 0; r < 500; ++r) {
    EXPECT_NE(text.output.find("row" + std::to_string(r) + ' '), std::string::npos) << r;
  }
  long headings = 0;  // one on each page
  for (auto at = text.output.find("Name"); at != std::string::npos;
       at = text.output.find("Name", at + 1)) {
    ++headings;
  }
  EXPECT_EQ(headings, pages);
}

}  // namespace
}  // namespace kavolt::platform::ui
