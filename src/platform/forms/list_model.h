// The report list of the dialogs, without its window: columns that say how their cells compare,
// are clicked and are edited; rows of texts; the edit in place; sorting; printing's layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::platform::forms {

enum class ColumnType : std::int32_t { Text = 1, Real = 4, Integer = 5, CheckBox = 6 };

enum class EditorKind { None, EditBox, ComboBox };

inline constexpr int kDefaultColumnWidth = 120;
inline constexpr int kListEditorId = 1000;
inline constexpr std::size_t kMaxSortKeys = 64;

struct ListColumn {
  // Type 0 makes a text column and width 0 the default width. A type that is none of the known
  // ones behaves as text.
  ListColumn(std::int32_t type, int width, std::string title, int format = 0);

  static ListColumn EditBox(std::int32_t type, int width, std::string title, int format = 0);
  static ListColumn CheckBox(int width, std::string title);

  bool IsCheckBox() const { return type == static_cast<std::int32_t>(ColumnType::CheckBox); }
  bool HasEditor() const { return editor != EditorKind::None; }

  // The number that a cell's text stands for, or none when the column compares as text.
  std::optional<double> TextToNumber(std::string_view text) const;

  std::int32_t type;
  int width;
  std::string title;
  int format;
  bool ascending = true;
  EditorKind editor = EditorKind::None;
  int editorId = kListEditorId;
  int position = -1;
};

struct ListRow {
  std::vector<std::string> cells;
  std::vector<int> readOnlyColumns;
  int number = 0;
  bool selected = false;
};

// The cell being edited in place and the text its editor holds.
struct CellEdit {
  int row = -1;
  int column = -1;
  std::string text;
  bool enabled = true;
};

// How the rows are drawn.
struct ListLook {
  bool showSelection = true;
  bool enabledLook = true;
  bool selectionOnlyWhenFocused = false;
  // The next selected row drawn is drawn as if it were not, and this clears.
  bool suppressHighlightOnce = false;
  // Each row then starts with a blank area of the larger of this width and the row's height.
  bool imageArea = false;
  int imageAreaWidth = 0;
  int extraRowHeight = 0;
};

enum class RowColours { Normal, Greyed, Highlighted };

RowColours ChooseRowColours(ListLook& look, bool selected, bool listHasFocus);
int RowHeight(const ListLook& look);
// How far the row's first cell starts from the row's left edge.
int RowIndent(const ListLook& look);

class ListModel {
 public:
  // Called after a cell's text was changed through the list.
  using CellChanged = std::function<void(int row, int column, std::string_view text)>;

  ListLook look;

  // Columns and rows.
  bool InsertColumn(ListColumn column, int index = -1);
  int CreateColumnsFromTitles(std::span<const std::string> titles);
  void DeleteAllColumns();
  int InsertRow(int index = -1);
  void DeleteAllRows();
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const ListColumn* Column(int index) const;
  ListColumn* Column(int index);
  const ListRow& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

  // Cells.
  std::string_view CellText(int row, int column) const;
  bool SetCellText(int row, int column, std::string_view text);
  void SetReadOnly(int row, int column);
  bool IsCellEditable(int row, int column) const;
  bool IsChecked(int row, int column) const;
  void OnCellChanged(CellChanged listener) { cellChanged_ = std::move(listener); }

  // Selection.
  void SetMultipleSelection(bool allowed) { multipleSelection_ = allowed; }
  void SetSelected(int row, bool selected);
  std::vector<int> SelectedRows() const;

  // A click on a cell: a tick box toggles. False when there is no such cell.
  bool ClickCell(int row, int column);

  // The mouse on a cell. A press clicks the cell's column (a tick box toggles) and, in other
  // columns, begins an edit; a second press of a double-click begins one in any column. Both
  // answer whether an edit began. A press beside every cell ends the edit.
  bool Press(int row, int column);
  bool DoubleClick(int row, int column);
  void PressOutside() { EndEdit(); }

  // The edit in place. Enter, Escape, the loss of focus and scrolling all keep the typed text; a
  // click on a column's heading drops it and sorts by that column.
  const std::optional<CellEdit>& Editing() const { return edit_; }
  int LastEditRow() const { return lastEditRow_; }
  bool BeginCellEdit(int row, int column);
  void SetEditorText(std::string text);
  bool OnEditorEnter();
  bool OnEditorEscape() { return EndEdit(); }
  bool EndEdit();
  void OnEditorSelChange();
  void OnScroll() { EndEdit(); }
  void OnHeaderClick(int column);

  // Sorting. A column sorts as text without regard to case, or by the numbers of its texts.
  void ToggleSortColumn(int column);
  void SortColumn(int column, bool ascending);
  void SortByColumns(int column, bool additive, bool useMask);
  std::span<const int> SortKeys() const { return sortKeys_; }
  std::uint32_t DirectionMask() const { return directionMask_; }
  void SetDirectionMask(std::uint32_t mask) { directionMask_ = mask; }
  int LastSortColumn() const { return lastSortColumn_; }

  // Column widths as a profile keeps them: numbers, each followed by a space.
  void LoadColumnWidths(std::string_view text);
  std::string SavedWidthsText() const;
  int SavedColumnWidth(int column) const;
  // The widths the window shows, kept when it closes.
  void KeepWidths(std::span<const int> widths);

 private:
  void SortBy(int column);
  int Compare(const ListRow& a, const ListRow& b, const ListColumn& column) const;
  void Renumber();
  void CloseEditor() { edit_.reset(); }
  ListRow* FindRow(int row);

  std::vector<ListColumn> columns_;
  std::vector<ListRow> rows_;
  std::optional<CellEdit> edit_;
  int lastEditRow_ = -1;
  bool multipleSelection_ = true;
  std::vector<int> sortKeys_;
  std::uint32_t directionMask_ = 0;
  int lastSortColumn_ = -1;
  std::vector<std::int32_t> savedWidths_;
  CellChanged cellChanged_;
};

// The widths kept in a profile file under a section and key. Loading appends what the key holds.
void LoadColumnWidths(ListModel& list, const std::filesystem::path& file, std::string_view section,
                      std::string_view key);
[[nodiscard]] bool SaveColumnWidths(const ListModel& list, const std::filesystem::path& file,
                                    std::string_view section, std::string_view key);

// Where printing puts the heading and the rows. Lengths are in the printer's units.
struct PrintMetrics {
  int pageWidth = 0;
  int pageHeight = 0;
  int x = 0;  // left margin
  int y = 0;  // top margin, and the margin kept at the bottom
  int lineHeight = 1;
  int charWidth = 1;
  bool proportional = false;
};

struct PrintLayout {
  std::vector<int> columnLeft;          // left edge of each column
  std::vector<std::vector<int>> pages;  // the rows on each page, below the heading that each has
  // The size of the print font and of its lines against the metrics': below 1 where the columns
  // placed by their characters would pass the page's right margin.
  double scale = 1;
};

// The selected rows, or all when none is selected, on as many pages as they need.
PrintLayout LayOutPrint(const ListModel& list, const PrintMetrics& metrics);

}  // namespace kavolt::platform::forms
