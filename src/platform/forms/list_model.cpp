#include "platform/forms/list_model.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/forms/text_utilities.h"
#include "platform/ini_file.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace kavolt::platform::forms {
namespace {

constexpr char kChecked[] = "1";
constexpr char kUnchecked[] = "0";
constexpr int kMaskBits = 32;
constexpr int kBaseRowHeight = 13;
constexpr int kImageAreaGap = 6;

std::uint32_t MaskBit(int column) { return std::uint32_t{1} << (column % kMaskBits); }

// Printing counts characters, not the bytes that hold them.
int CharacterCount(std::string_view text) {
  return static_cast<int>(std::ranges::count_if(
      text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

int Sign(double difference) { return difference > 0 ? 1 : difference < 0 ? -1 : 0; }

}  // namespace

RowColours ChooseRowColours(ListLook& look, bool selected, bool listHasFocus) {
  if (!(look.showSelection && selected) && look.enabledLook) return RowColours::Normal;
  if (look.selectionOnlyWhenFocused && !listHasFocus) return RowColours::Normal;
  if (!look.enabledLook) return RowColours::Greyed;
  if (std::exchange(look.suppressHighlightOnce, false)) return RowColours::Normal;
  return RowColours::Highlighted;
}

int RowHeight(const ListLook& look) { return kBaseRowHeight + look.extraRowHeight; }

int RowIndent(const ListLook& look) {
  return look.imageArea ? std::max(look.imageAreaWidth, RowHeight(look)) + kImageAreaGap : 0;
}

ListColumn::ListColumn(std::int32_t type, int width, std::string title, int format)
    : type(type == 0 ? static_cast<std::int32_t>(ColumnType::Text) : type),
      width(width == 0 ? kDefaultColumnWidth : width),
      title(std::move(title)),
      format(format) {}

ListColumn ListColumn::EditBox(std::int32_t type, int width, std::string title, int format) {
  ListColumn column(type, width, std::move(title), format);
  column.editor = EditorKind::EditBox;
  return column;
}

ListColumn ListColumn::CheckBox(int width, std::string title) {
  return ListColumn(static_cast<std::int32_t>(ColumnType::CheckBox), width, std::move(title));
}

std::optional<double> ListColumn::TextToNumber(std::string_view text) const {
  switch (static_cast<ColumnType>(type)) {
    case ColumnType::Real:
      return LeadingReal(text);
    case ColumnType::Integer:
    case ColumnType::CheckBox:
      return LeadingInt(text);
    default:
      return std::nullopt;
  }
}

bool ListModel::InsertColumn(ListColumn column, int index) {
  if (index < 0 || index > ColumnCount()) index = ColumnCount();
  columns_.insert(columns_.begin() + index, std::move(column));
  for (int i = index; i < ColumnCount(); ++i) columns_[static_cast<std::size_t>(i)].position = i;
  for (ListRow& row : rows_) {
    if (static_cast<int>(row.cells.size()) > index) row.cells.insert(row.cells.begin() + index, {});
  }
  return true;
}

int ListModel::CreateColumnsFromTitles(std::span<const std::string> titles) {
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const int index = static_cast<int>(i);
    InsertColumn(ListColumn(static_cast<std::int32_t>(ColumnType::Text), SavedColumnWidth(index),
                            titles[i]));
  }
  return static_cast<int>(titles.size());
}

void ListModel::DeleteAllColumns() { columns_.clear(); }

int ListModel::InsertRow(int index) {
  if (index < 0 || index > RowCount()) index = RowCount();
  rows_.insert(rows_.begin() + index, ListRow{});
  Renumber();
  return index;
}

void ListModel::DeleteAllRows() {
  CloseEditor();
  rows_.clear();
}

const ListColumn* ListModel::Column(int index) const {
  return index >= 0 && index < ColumnCount() ? &columns_[static_cast<std::size_t>(index)] : nullptr;
}

ListColumn* ListModel::Column(int index) {
  return index >= 0 && index < ColumnCount() ? &columns_[static_cast<std::size_t>(index)] : nullptr;
}

ListRow* ListModel::FindRow(int row) {
  return row >= 0 && row < RowCount() ? &rows_[static_cast<std::size_t>(row)] : nullptr;
}

std::string_view ListModel::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return {};
  const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                         : std::string_view{};
}

bool ListModel::SetCellText(int row, int column, std::string_view text) {
  ListRow* target = FindRow(row);
  if (target == nullptr || Column(column) == nullptr) return false;
  auto& cells = target->cells;
  if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(columns_.size());
  cells[static_cast<std::size_t>(column)] = text;
  if (cellChanged_) cellChanged_(row, column, text);
  return true;
}

void ListModel::SetReadOnly(int row, int column) {
  if (ListRow* target = FindRow(row)) target->readOnlyColumns.push_back(column);
}

bool ListModel::IsCellEditable(int row, int column) const {
  if (row < 0 || row >= RowCount()) return false;
  return std::ranges::find(Row(row).readOnlyColumns, column) == Row(row).readOnlyColumns.end();
}

bool ListModel::IsChecked(int row, int column) const {
  return LeadingInt(CellText(row, column)) == 1;
}

void ListModel::SetSelected(int row, bool selected) {
  if (ListRow* target = FindRow(row)) target->selected = selected;
}

std::vector<int> ListModel::SelectedRows() const {
  std::vector<int> selected;
  for (const ListRow& row : rows_) {
    if (row.selected) selected.push_back(row.number);
  }
  return selected;
}

bool ListModel::ClickCell(int row, int column) {
  const ListColumn* info = Column(column);
  if (info == nullptr || row < 0 || row >= RowCount()) return false;
  if (info->IsCheckBox()) SetCellText(row, column, IsChecked(row, column) ? kUnchecked : kChecked);
  return true;
}

bool ListModel::Press(int row, int column) {
  if (!ClickCell(row, column)) {
    EndEdit();
    return false;
  }
  return !Column(column)->IsCheckBox() && BeginCellEdit(row, column);
}

bool ListModel::DoubleClick(int row, int column) { return BeginCellEdit(row, column); }

bool ListModel::BeginCellEdit(int row, int column) {
  if (!ClickCell(row, column)) return false;
  if (multipleSelection_) {
    const std::vector<int> selected = SelectedRows();
    if (selected.size() > 1 || (selected.size() == 1 && selected.front() != row)) return false;
  }
  EndEdit();
  if (!Column(column)->HasEditor()) return false;
  edit_ = CellEdit{row, column, std::string(CellText(row, column)), IsCellEditable(row, column)};
  lastEditRow_ = row;
  return true;
}

void ListModel::SetEditorText(std::string text) {
  if (edit_) edit_->text = std::move(text);
}

bool ListModel::OnEditorEnter() {
  EndEdit();
  return true;
}

bool ListModel::EndEdit() {
  if (!edit_) return false;
  const CellEdit edit = std::move(*edit_);
  CloseEditor();
  SetCellText(edit.row, edit.column, edit.text);
  return true;
}

void ListModel::OnEditorSelChange() {
  if (edit_) SetCellText(edit_->row, edit_->column, edit_->text);
}

void ListModel::OnHeaderClick(int column) {
  CloseEditor();
  ToggleSortColumn(column);
}

void ListModel::ToggleSortColumn(int column) {
  ListColumn* info = Column(column);
  if (info == nullptr) return;
  SortBy(column);
  info->ascending = !info->ascending;
}

void ListModel::SortColumn(int column, bool ascending) {
  ListColumn* info = Column(column);
  if (info == nullptr) return;
  info->ascending = ascending;
  SortBy(column);
}

void ListModel::SortByColumns(int column, bool additive, bool useMask) {
  if (Column(column) == nullptr) return;
  const auto direction = [&](int key) {
    return useMask ? (directionMask_ & MaskBit(key)) != 0 : Column(key)->ascending;
  };
  lastSortColumn_ = column;
  if (!additive) {
    sortKeys_.assign(1, column);
    SortColumn(column, direction(column));
    return;
  }
  std::erase(sortKeys_, column);
  if (sortKeys_.size() < kMaxSortKeys) sortKeys_.push_back(column);
  // The first key is applied last, so that it gives the primary order.
  for (auto key = sortKeys_.rbegin(); key != sortKeys_.rend(); ++key) {
    const bool last = key == sortKeys_.rbegin();
    SortColumn(*key, last ? direction(*key) : !direction(*key));
    if (last && useMask) directionMask_ ^= MaskBit(*key);
  }
}

void ListModel::SortBy(int column) {
  const ListColumn& info = *Column(column);
  // Stable, so that sorting key after key orders by all of them.
  std::ranges::stable_sort(
      rows_, [&](const ListRow& a, const ListRow& b) { return Compare(a, b, info) < 0; });
  Renumber();
}

int ListModel::Compare(const ListRow& a, const ListRow& b, const ListColumn& column) const {
  const auto textOf = [&](const ListRow& row) {
    const auto index = static_cast<std::size_t>(column.position);
    return index < row.cells.size() ? std::string_view(row.cells[index]) : std::string_view{};
  };
  const std::optional<double> first = column.TextToNumber(textOf(a));
  int result = 0;
  if (first) {
    result = Sign(*first - *column.TextToNumber(textOf(b)));
  } else {
    result = std::clamp(platform::CompareNoCase(textOf(a), textOf(b)), -1, 1);
  }
  return column.ascending ? result : -result;
}

void ListModel::Renumber() {
  for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].number = static_cast<int>(i);
}

void ListModel::LoadColumnWidths(std::string_view text) { ParseIntList(text, savedWidths_); }

std::string ListModel::SavedWidthsText() const { return FormatIntList(savedWidths_); }

int ListModel::SavedColumnWidth(int column) const {
  return column >= 0 && static_cast<std::size_t>(column) < savedWidths_.size()
             ? savedWidths_[static_cast<std::size_t>(column)]
             : kDefaultColumnWidth;
}

void ListModel::KeepWidths(std::span<const int> widths) {
  const std::size_t count = std::min(widths.size(), columns_.size());
  if (savedWidths_.size() < count) savedWidths_.resize(count);
  std::copy_n(widths.begin(), count, savedWidths_.begin());
}

void LoadColumnWidths(ListModel& list, const std::filesystem::path& file, std::string_view section,
                      std::string_view key) {
  const std::optional<platform::IniFile> profile = platform::IniFile::Load(file);
  if (profile) list.LoadColumnWidths(profile->Value(section, key).value_or(""));
}

bool SaveColumnWidths(const ListModel& list, const std::filesystem::path& file,
                      std::string_view section, std::string_view key) {
  return platform::ChangeSettingsInPassing(file, [&](platform::IniFile& profile) {
    profile.SetValue(section, key, list.SavedWidthsText());
  });
}

PrintLayout LayOutPrint(const ListModel& list, const PrintMetrics& metrics) {
  std::vector<int> characters;
  for (int c = 0; c < list.ColumnCount(); ++c) {
    int widest = CharacterCount(list.Column(c)->title);
    for (int r = 0; r < list.RowCount(); ++r) {
      widest = std::max(widest, CharacterCount(list.CellText(r, c)));
    }
    characters.push_back(widest);
  }
  const long long total = std::accumulate(characters.begin(), characters.end(), 0LL);
  constexpr int kColumnGap = 2;  // characters between columns placed by their characters
  const long long room = metrics.pageWidth - 2LL * metrics.x;

  PrintLayout layout;
  // Columns placed by their characters that would pass the right margin print in a smaller font,
  // so that no column is cut at the page's edge.
  const long long needed =
      (total + kColumnGap * std::max<long long>(std::ssize(characters) - 1, 0)) * metrics.charWidth;
  if (!metrics.proportional && needed > room && room > 0)
    layout.scale = static_cast<double>(room) / static_cast<double>(needed);
  long long offset = 0;
  for (std::size_t c = 0; c < characters.size(); ++c) {
    const long long left =
        metrics.proportional ? (total == 0 ? 0 : room * offset / total)
                             : static_cast<long long>(
                                   static_cast<double>(offset * metrics.charWidth) * layout.scale);
    layout.columnLeft.push_back(metrics.x + static_cast<int>(left));
    offset += characters[c] + (metrics.proportional ? 0 : kColumnGap);
  }

  std::vector<int> rows = list.SelectedRows();
  if (rows.empty()) {
    for (int r = 0; r < list.RowCount(); ++r) rows.push_back(r);
  }
  // Each page has the heading, and then as many rows as fit above the bottom margin.
  const int lineHeight = std::max(static_cast<int>(metrics.lineHeight * layout.scale), 1);
  const int lines = (metrics.pageHeight - 2 * metrics.y) / lineHeight;
  const auto perPage = static_cast<std::size_t>(std::max(lines - 1, 1));
  for (std::size_t first = 0; first < rows.size(); first += perPage) {
    const std::size_t end = std::min(rows.size(), first + perPage);
    layout.pages.emplace_back(rows.begin() + static_cast<std::ptrdiff_t>(first),
                              rows.begin() + static_cast<std::ptrdiff_t>(end));
  }
  if (layout.pages.empty()) layout.pages.emplace_back();  // the heading alone
  return layout;
}

}  // namespace kavolt::platform::forms
