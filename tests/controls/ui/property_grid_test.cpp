#include "core/ui/property_grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/array_items.h"
#include "controls/color_items.h"
#include "controls/color_menu.h"
#include "controls/image_items.h"
#include "controls/localize.h"
#include "controls/palette_editor.h"
#include "controls/range_items.h"
#include "controls/text_items.h"
#include "core/editor/editor_host.h"
#include "every_kind.h"
#include "platform/ui/screenshots.h"
#include "support/session.h"

namespace kavolt::core::ui {
namespace {

using namespace controls;

// Runs `act` once the widget that `find` looks for has shown, from inside whatever loop runs.
void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
    QWidget* widget = find();
    if (widget == nullptr || !widget->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(*widget);
  });
  timer->start();
}

QWidget* ActivePopup() { return QApplication::activePopupWidget(); }
QWidget* ActiveModal() { return QApplication::activeModalWidget(); }

QAction* FindCommand(QWidget& menu, std::uint32_t command) {
  for (QAction* action : menu.findChildren<QAction*>()) {
    if (action->data().toUInt() == command) return action;
  }
  return nullptr;
}

template <class Widget>
Widget* Control(QWidget& dialog, int id) {
  return dialog.findChild<Widget*>(QStringLiteral("c%1").arg(id));
}

class GridTest : public ::testing::Test {
 protected:
  void TearDown() override { SetInterfaceLanguage(Language::English); }

  int Add(const char* label, CProperty* item) { return grid.AddRow(label, item); }
  QPoint CellPoint(int row) const { return grid.ValueRect(row).center(); }

  kavolt::test::Session session;  // the real core and its palette
  PropertyGrid grid;
};

TEST_F(GridTest, ShowsEveryKindOfItem) {
  examples::AddEveryKindOfItem(grid);
  grid.resize(grid.sizeHint());
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  platform::ui::SaveScreenshot(grid, "property-grid-offscreen");

  // The rows take the heights their items ask for.
  const int base = grid.fontMetrics().height() + 6;
  EXPECT_EQ(grid.ValueRect(0).height(), std::lround(base * 1.2));
  EXPECT_EQ(grid.ValueRect(19).height(), std::lround(base * 1.35));
  EXPECT_EQ(grid.ValueRect(24).height(), std::lround(base * 1.6));

  // The owner-drawn cells show their pictures: the colour cell holds pure red.
  const QImage image = grid.grab().toImage();
  const QRect red = grid.ValueRect(19);
  bool foundRed = false;
  for (int x = red.left(); x < red.left() + 40; ++x) {
    foundRed = foundRed || image.pixelColor(x, red.center().y()) == QColor(255, 0, 0);
  }
  EXPECT_TRUE(foundRed);
}

TEST_F(GridTest, ComboChoiceGivesItsIndexAndOneEnd) {
  const int row = Add("Colour", new CColorProperty(1));
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.BeginEdit(row, CellPoint(row));
  auto* combo = qobject_cast<QComboBox*>(grid.Editor());
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->view()->isVisible());
  platform::ui::SaveScreenshot(*combo->view()->window(), "color-combo");
  const QRect entry = combo->view()->visualRect(combo->model()->index(3, 0));
  QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, entry.center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Editor() == nullptr; }));
  EXPECT_EQ(grid.Item(row)->GetValue(), 3);
  ASSERT_EQ(grid.Received().size(), 1u);
  EXPECT_EQ(grid.Received()[0].first, GridMessage::EditEnded);
  EXPECT_EQ(grid.Editor(), nullptr);
  EXPECT_TRUE(grid.Item(row)->IsDirty());
}

TEST_F(GridTest, TabEndsTheEditThenMovesOn) {
  const int row = Add("Symbol", new CImageProperty(1, 414, 16, nullptr, 0));
  Add("Next", new CTextProperty(2));
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.BeginEdit(row);
  QWidget* editor = grid.Editor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Received().size() >= 2; }));
  ASSERT_EQ(grid.Received().size(), 2u);
  EXPECT_EQ(grid.Received()[0].first, GridMessage::EditEnded);
  EXPECT_EQ(grid.Received()[1].first, GridMessage::TabPressed);
  EXPECT_EQ(grid.Editor(), nullptr);
}

TEST_F(GridTest, RemovingARowClosesItsEditorFirst) {
  const int row = Add("Colour", new CColorProperty(1));
  grid.resize(400, 200);
  grid.show();
  grid.BeginEdit(row);
  ASSERT_NE(grid.Editor(), nullptr);
  grid.RemoveRow(row);
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Editor() == nullptr; }));
  EXPECT_EQ(grid.Editor(), nullptr);
  EXPECT_EQ(grid.RowCount(), 0);
}

TEST_F(GridTest, TypedTextsAreValidated) {
  const int row = Add("Count", new CIntProperty(1, 1));
  grid.resize(400, 200);
  grid.show();
  grid.BeginEdit(row);
  auto* edit = qobject_cast<QLineEdit*>(grid.Editor());
  ASSERT_NE(edit, nullptr);
  edit->setText("-5");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(grid.Item(row)->GetValue(), 0);
  grid.BeginEdit(row);
  edit = qobject_cast<QLineEdit*>(grid.Editor());
  edit->setText(" 17 ");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(grid.Item(row)->GetValue(), 17);
  EXPECT_TRUE(grid.Item(row)->IsDirty());
}

TEST_F(GridTest, EscapeClosesATypedValueOrListWithoutChangingIt) {
  auto* text = new CTextProperty(1);
  text->SetValue("kept");
  const int textRow = Add("Text", text);
  auto* list = new CStrListProperty(2, "Linear|Logarithmic");
  const int listRow = Add("Scale", list);
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

  grid.BeginEdit(textRow);
  auto* edit = qobject_cast<QLineEdit*>(grid.Editor());
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, " changed");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(grid.Editor(), nullptr);
  std::string shown;
  text->GetValue(shown);
  EXPECT_EQ(shown, "kept");
  EXPECT_FALSE(text->IsDirty());

  grid.BeginEdit(listRow);
  auto* combo = qobject_cast<QComboBox*>(grid.Editor());
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo, Qt::Key_Escape);
  EXPECT_EQ(grid.Editor(), nullptr);
  EXPECT_EQ(list->GetIndex(), 0);
  EXPECT_FALSE(list->IsDirty());
}

TEST_F(GridTest, ATypedValueIsTakenWhenTheKeyboardGoesElsewhere) {
  QWidget window;
  auto* grid = new PropertyGrid(&window);
  auto* elsewhere = new QLineEdit(&window);
  elsewhere->move(0, 150);
  auto* count = new CIntProperty(1, 0);
  const int row = grid->AddRow("Count", count);
  grid->resize(400, 100);
  window.resize(400, 200);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  grid->BeginEdit(row);
  auto* edit = qobject_cast<QLineEdit*>(grid->Editor());
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
  edit->selectAll();
  QTest::keyClicks(edit, "42");
  elsewhere->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(grid->Editor(), nullptr);
  EXPECT_EQ(count->GetValue(), 42);
  EXPECT_TRUE(count->IsDirty());
}

// Picks `command` in the colour popup of the row.
void PickInPopup(PropertyGrid& grid, int row, std::uint32_t command, const char* screenshot) {
  WhenShown(ActivePopup, [command, screenshot](QWidget& popup) {
    if (screenshot != nullptr) platform::ui::SaveScreenshot(popup, screenshot);
    QAction* action = FindCommand(popup, command);
    ASSERT_NE(action, nullptr) << command;
    action->trigger();
  });
  grid.BeginEdit(row, grid.ValueRect(row).center());
}

TEST_F(GridTest, ColourPopupSetsTheValue) {
  const int row = Add("Colour menu", new CColorCtrlProperty(1, 0xFF));
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  PickInPopup(grid, row, kCmdFirstIncrement + 2, "color-popup-en");
  EXPECT_EQ(grid.Item(row)->GetValue(), 0x20000200);
  EXPECT_TRUE(grid.Item(row)->IsDirty());
}

TEST_F(GridTest, ColourPopupInGerman) {
  SetInterfaceLanguage(Language::German);
  const int row = Add("Farbe", new CColorCtrlProperty(1, 0xFF));
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QStringList titles;
  WhenShown(ActivePopup, [&titles](QWidget& popup) {
    platform::ui::SaveScreenshot(popup, "color-popup-de");
    for (QMenu* sub : popup.findChildren<QMenu*>()) titles << sub->title();
    FindCommand(popup, kCmdNone)->trigger();
  });
  grid.BeginEdit(row, grid.ValueRect(row).center());
  EXPECT_TRUE(titles.contains("Fortlaufend"));
  EXPECT_TRUE(titles.contains("Individuell"));
  EXPECT_EQ(grid.Item(row)->GetValue(), -4);
}

TEST_F(GridTest, CustomColourCommandOpensTheColourDialog) {
  const int row = Add("Colour menu", new CColorCtrlProperty(1, 0xFF));
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  bool opened = false;
  WhenShown([] { return qobject_cast<QColorDialog*>(ActiveModal()); },
            [&opened](QWidget& dialog) {
              opened = true;
              platform::ui::SaveScreenshot(dialog, "color-dialog");
              auto& colors = static_cast<QColorDialog&>(dialog);
              colors.setCurrentColor(QColor(0x12, 0x34, 0x56));
              colors.accept();
            });
  PickInPopup(grid, row, kCmdCustom, nullptr);
  EXPECT_TRUE(opened);
  EXPECT_EQ(grid.Item(row)->GetValue(), 0x1563412);
}

// A click on the cell opens the list with its press; the release of that click reaches the list
// outside its entries and must leave it open, so that a second click chooses.
TEST_F(GridTest, OwnerDrawnListsStayOpenAfterTheOpeningClick) {
  const int row = Add("Colour", new CColorProperty(1));
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QTest::mousePress(&grid, Qt::LeftButton, {}, CellPoint(row));
  auto* combo = qobject_cast<QComboBox*>(grid.Editor());
  ASSERT_NE(combo, nullptr);
  QWidget* list = combo->view()->window();
  ASSERT_TRUE(list->isVisible());
  QTest::mouseRelease(list, Qt::LeftButton, {},
                      list->mapFromGlobal(grid.mapToGlobal(CellPoint(row))));
  QApplication::processEvents();  // what the release set going has happened
  ASSERT_TRUE(list->isVisible());
  EXPECT_TRUE(grid.Received().empty());
  const QRect entry = combo->view()->visualRect(combo->model()->index(3, 0));
  QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, entry.center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Editor() == nullptr; }));
  EXPECT_EQ(grid.Item(row)->GetValue(), 3);
  EXPECT_EQ(grid.Editor(), nullptr);
}

// The opening press dragged onto an entry and released there chooses it, however soon.
TEST_F(GridTest, OpeningPressDraggedOntoAnEntryChoosesIt) {
  const int row = Add("Colour", new CColorProperty(1));
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QCursor::setPos(grid.mapToGlobal(CellPoint(row)));
  QTest::mousePress(&grid, Qt::LeftButton, {}, CellPoint(row));
  auto* combo = qobject_cast<QComboBox*>(grid.Editor());
  ASSERT_NE(combo, nullptr);
  const QRect entry = combo->view()->visualRect(combo->model()->index(3, 0));
  QTest::mouseRelease(combo->view()->viewport(), Qt::LeftButton, {}, entry.center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Editor() == nullptr; }));
  EXPECT_EQ(grid.Item(row)->GetValue(), 3);
  EXPECT_EQ(grid.Editor(), nullptr);
}

// While the list is open, the field above it shows the entry that the item holds.
TEST_F(GridTest, OpenOwnerDrawnListShowsTheCurrentEntryInItsField) {
  auto* color = new CColorProperty(1);
  color->SetIndex(1);  // red
  const int row = Add("Colour", color);
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.BeginEdit(row, CellPoint(row));
  auto* combo = qobject_cast<QComboBox*>(grid.Editor());
  ASSERT_NE(combo, nullptr);
  const QImage field = combo->grab().toImage();
  bool red = false;
  for (int x = 0; x < field.width() && !red; ++x) {
    red = field.pixelColor(x, field.height() / 2) == QColor(255, 0, 0);
  }
  EXPECT_TRUE(red);
}

// A value of the suggestions that is not the first stays the combo's entry, so that opening the
// list neither ends the edit nor changes the value.
TEST_F(GridTest, SuggestionArrowOpensTheListAtTheValue) {
  auto* fontSize = new CDropDownFontSizes(1);
  fontSize->SetValue(std::int32_t{10});
  auto* thickness = new CDropDownLineThickness(2);
  thickness->SetValue(1.5);
  Add("Font size", fontSize);
  Add("Line thickness", thickness);
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  for (const auto& [row, entry] : {std::pair{0, "10"}, {1, "1.5"}}) {
    SCOPED_TRACE(entry);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, CellPoint(row));
    auto* combo = qobject_cast<QComboBox*>(grid.Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), entry);
    EXPECT_EQ(combo->currentIndex(), combo->findText(entry));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
    ASSERT_EQ(grid.Editor(), combo);
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(grid.Item(row)->IsDirty());
  }
}

// The keys: Down moves to a row, F2 opens its editor, Enter takes a typed size that the suggestions
// do not hold, Tab takes a typed value and goes to the next row that is edited in the grid, and a
// row's value is its text on the accessibility bus.
TEST_F(GridTest, KeysOpenEditorsTakeTypedValuesAndMoveOn) {
  auto* fontSize = new CDropDownFontSizes(1);
  fontSize->SetValue(std::int32_t{10});
  Add("Font size", fontSize);
  Add("Count", new CIntProperty(2, 0));
  Add("Group", new CBranchProperty(3, 0));
  Add("Text", new CTextProperty(4));
  grid.resize(400, 200);
  grid.show();
  grid.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  grid.setFocus();

  QTest::keyClick(&grid, Qt::Key_F2);
  auto* combo = qobject_cast<QComboBox*>(grid.Editor());
  ASSERT_NE(combo, nullptr);
  combo->setEditText("13");
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_EQ(grid.Editor(), nullptr);
  EXPECT_EQ(fontSize->GetValue(), 13);
  EXPECT_TRUE(grid.hasFocus());

  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.SelectedRow(), 1);
  QTest::keyClick(&grid, Qt::Key_Return);
  auto* edit = qobject_cast<QLineEdit*>(grid.Editor());
  ASSERT_NE(edit, nullptr);
  edit->setText("42");
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(grid.Editor(), nullptr);
  EXPECT_EQ(grid.Item(1)->GetValue(), 42);
  EXPECT_EQ(grid.SelectedRow(), 3);  // past the group's row

  QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(&grid);
  ASSERT_NE(rows, nullptr);
  QAccessibleTextInterface* value = rows->child(1)->textInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->text(0, value->characterCount()), "42");
  EXPECT_TRUE(rows->child(3)->state().focused);
}

// A range item is typed through its own mask; the character list shows the bar as one entry; an
// item that draws nothing and has no text of its own leaves its value cell empty.
TEST_F(GridTest, EditorsAndCellsFollowTheirItems) {
  auto* range = new CRangeProperty(1, 1, 100);
  range->SetKCValue("005 - 050");
  const int rangeRow = Add("Rows", range);
  const int characterRow = Add("Character", new CStrCharacterListProperty(2, nullptr));
  const int emptyRow = Add("Doubles", new CDoubleArrayProperty(3));
  grid.resize(400, 200);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

  const QImage image = grid.grab().toImage();
  const QRect empty = grid.ValueRect(emptyRow).adjusted(1, 1, -1, -2);
  const QColor base = image.pixelColor(empty.topLeft());
  int marked = 0;
  for (int y = empty.top(); y <= empty.bottom(); ++y) {
    for (int x = empty.left(); x <= empty.right(); ++x) marked += image.pixelColor(x, y) != base;
  }
  EXPECT_EQ(marked, 0);

  grid.BeginEdit(rangeRow);
  auto* edit = qobject_cast<QLineEdit*>(grid.Editor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->inputMask(), "000 - 000;*");
  edit->selectAll();
  QTest::keyClicks(edit, "00x7020");  // the letter has no place in the mask
  QTest::keyClick(edit, Qt::Key_Return);
  std::string text;
  grid.Item(rangeRow)->GetValue(text);
  EXPECT_EQ(text, "007 - 020");

  grid.BeginEdit(characterRow);
  auto* combo = qobject_cast<QComboBox*>(grid.Editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), CStrCharacterListProperty::kEntryCount);
  const int bar = combo->findText("| [124]");
  ASSERT_GE(bar, 0);
  combo->setCurrentIndex(bar);
  emit combo->activated(bar);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return static_cast<CListProperty*>(grid.Item(characterRow))->GetIndex() == bar; }));
  EXPECT_EQ(static_cast<CListProperty*>(grid.Item(characterRow))->GetIndex(), bar);
}

class RangeEditorTest : public GridTest {
 protected:
  CRangePropertyEx& Range() { return static_cast<CRangePropertyEx&>(*grid.Item(0)); }
  std::string Text() {
    std::string text;
    Range().GetValue(text);
    return text;
  }
  void SetUp() override {
    auto* item = new CRangePropertyEx(1, "[1:100]Points");
    item->SetValue("[1*:100]");
    Add("Range", item);
  }
};

TEST_F(RangeEditorTest, OkWithoutChangesKeepsTheText) {
  WhenShown(ActiveModal, [](QWidget& dialog) {
    platform::ui::SaveScreenshot(dialog, "range-editor");
    EXPECT_FALSE(Control<QLineEdit>(dialog, 16387)->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(dialog, 16385)->text(), "1");
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
  });
  EXPECT_TRUE(Range().DoModal(&grid));
  EXPECT_EQ(Text(), "[1*:100]");
}

TEST_F(RangeEditorTest, TypedStartReplacesTheAutomaticOne) {
  WhenShown(ActiveModal, [](QWidget& dialog) {
    QTest::mouseClick(Control<QCheckBox>(dialog, 16391), Qt::LeftButton);
    auto* from = Control<QLineEdit>(dialog, 16387);
    EXPECT_TRUE(from->isEnabled());
    from->setFocus();
    from->selectAll();
    QTest::keyClicks(from, "5");
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
  });
  EXPECT_TRUE(Range().DoModal(&grid));
  EXPECT_EQ(Text(), "[5:100]");
}

TEST_F(RangeEditorTest, CancelKeepsTheText) {
  WhenShown(ActiveModal, [](QWidget& dialog) {
    QTest::mouseClick(Control<QCheckBox>(dialog, 16391), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
  });
  EXPECT_FALSE(Range().DoModal(&grid));
  EXPECT_EQ(Text(), "[1*:100]");
}

TEST_F(RangeEditorTest, GermanDialogThroughTheGrid) {
  SetInterfaceLanguage(Language::German);
  QString title;
  WhenShown(ActiveModal, [&title](QWidget& dialog) {
    title = dialog.windowTitle();
    platform::ui::SaveScreenshot(dialog, "range-editor-de");
    QTest::mouseClick(Control<QPushButton>(dialog, 2), Qt::LeftButton);
  });
  grid.BeginEdit(0, grid.ValueRect(0).center());
  EXPECT_EQ(title, "Bereich");
}

TEST_F(GridTest, PaletteEditorRampsTheNewColours) {
  std::vector<std::int32_t> colors = {0, 100, 200};
  WhenShown(ActiveModal, [](QWidget& dialog) {
    auto* count = Control<QLineEdit>(dialog, 1020);
    ASSERT_TRUE(count->isEnabled());
    count->selectAll();
    QTest::keyClicks(count, "5");
    platform::ui::SaveScreenshot(dialog, "palette-editor");
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
  });
  CKPaletteEditor editor;
  ASSERT_EQ(editor.DoDialog(colors, 1), 1);
  EXPECT_EQ(colors,
            (std::vector<std::int32_t>{0x1000000, 0x1000032, 0x1000064, 0x1000096, 0x10000C8}));
}

}  // namespace
}  // namespace kavolt::core::ui
