#include "objects/db/query/query_sheet.h"

#include <algorithm>
#include <array>
#include <utility>

#include "objects/db/sql/criteria.h"
#include "platform/text.h"

namespace kavolt::db {
namespace {

namespace forms = platform::forms;

constexpr forms::Resource<std::string_view> kTexts[] = {
    {static_cast<int>(SheetText::ColumnName), forms::kNeutral, "Column Name"},
    {static_cast<int>(SheetText::Import), forms::kNeutral, "Import"},
    {static_cast<int>(SheetText::Sort), forms::kNeutral, "Sort"},
    {static_cast<int>(SheetText::Criteria), forms::kNeutral, "Criteria"},
    {static_cast<int>(SheetText::Or), forms::kNeutral, "Or"},
    {static_cast<int>(SheetText::Caption), forms::kNeutral, "ODBC Dialog"},
    {static_cast<int>(SheetText::Ascending), forms::kNeutral, "Ascending"},
    {static_cast<int>(SheetText::Descending), forms::kNeutral, "Descending"},
    {static_cast<int>(SheetText::NotSorted), forms::kNeutral, "Not Sorted"},
    {static_cast<int>(SheetText::NoSource), forms::kNeutral, "You need to first add a data source"},
    {static_cast<int>(SheetText::SelectSource), forms::kNeutral, "Select a data source"},
    {static_cast<int>(SheetText::Error), forms::kNeutral, "Error"},
};
constexpr forms::StringTable kStrings{kTexts};

constexpr char kTableType[] = "TABLE";
constexpr char kViewType[] = "VIEW";

// The lists of the page are sorted, as their list boxes are.
void SortNames(std::vector<std::string>& names) {
  std::ranges::stable_sort(names, platform::LessNoCase{});
}

int IndexOf(const std::vector<std::string>& names, std::string_view wanted) {
  const auto found = std::ranges::find_if(
      names, [&](const std::string& name) { return platform::EqualsNoCase(name, wanted); });
  return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

}  // namespace

std::string_view TextOf(SheetText text, platform::forms::LanguageId language) {
  return forms::LoadString(kStrings, static_cast<int>(text), language).value_or("");
}

QuerySheet::QuerySheet(DbState& db, SheetHost& host)
    : db_(db),
      host_(host),
      saved_{db.source.Text(), db.table.Text(), db.tableType.Text(), db.connectionMemory} {
  Reset({});
}

void QuerySheet::Message(std::string_view text, std::string_view caption) {
  host_.ShowMessage(text, caption);
}

std::vector<std::string> QuerySheet::ListSources() {
  try {
    std::vector<std::string> names = NuDBdatabase::GetDataSources();
    SortNames(names);
    return names;
  } catch (const DriverError& error) {
    Message(error.what(), TextOf(SheetText::Error));
    return {};
  }
}

void QuerySheet::InitSourcePage() {
  const std::string& type = db_.tableType.Text();
  view_ = !type.empty() && !platform::EqualsNoCase(type, kTableType);
  okEnabled_ = false;
  FillSources(ListSources(), db_.source.Text());
  if (!sources_.empty()) LoadTables(db_.table.Text());
}

void QuerySheet::FillSources(std::vector<std::string> names, std::string_view wanted) {
  sources_.clear();
  tables_.clear();
  selectedSource_ = selectedTable_ = -1;
  for (std::string& name : names) sources_.push_back({std::move(name), std::nullopt});
  if (sources_.empty()) return;
  std::vector<std::string> plain;
  for (const Source& source : sources_) plain.push_back(source.name);
  selectedSource_ = IndexOf(plain, wanted);
}

// The tables of the selected source, through the connection that it completed before, if any;
// the object keeps the connection of the latest listing.
void QuerySheet::LoadTables(std::string_view wantedTable) {
  tables_.clear();
  selectedTable_ = -1;
  if (selectedSource_ < 0) return;
  Source& source = sources_[static_cast<std::size_t>(selectedSource_)];
  try {
    NuDBdatabase database({source.name, "", ""}, source.connection.value_or(""));
    tables_ = database.GetTables(view_ ? TableKind::Views : TableKind::Tables);
    if (!source.connection) source.connection = database.ConnectString();
    db_.connectionMemory = database.ConnectString();
  } catch (const DriverError& error) {
    tables_.clear();
    db_.connectionMemory.clear();
    Message(error.what(), TextOf(SheetText::Error));
  }
  SortNames(tables_);
  if (!tables_.empty()) selectedTable_ = IndexOf(tables_, wantedTable);
}

void QuerySheet::SelectSource(int index) {
  if (index < 0 || index >= static_cast<int>(sources_.size())) return;
  selectedSource_ = index;
  LoadTables({});
}

void QuerySheet::SelectTable(int index) {
  if (index >= 0 && index < static_cast<int>(tables_.size())) selectedTable_ = index;
}

void QuerySheet::ChooseView(bool view) {
  view_ = view;
  SelectSource(selectedSource_);
}

void QuerySheet::AddSource() {
  host_.AddDataSource();
  const std::string remembered =
      selectedSource_ >= 0 ? sources_[static_cast<std::size_t>(selectedSource_)].name : "";
  FillSources(ListSources(), remembered);
  if (!sources_.empty()) LoadTables({});
}

bool QuerySheet::LeaveSourcePage() {
  if (sources_.empty()) {
    Message(TextOf(SheetText::NoSource), TextOf(SheetText::Error));
    return false;
  }
  if (selectedSource_ < 0) {
    Message(TextOf(SheetText::SelectSource), TextOf(SheetText::Error));
    return false;
  }
  return true;
}

void QuerySheet::Reset(std::vector<std::string> names) {
  gridHasColumns_ = !names.empty();
  if (names.empty()) names.resize(kEmptyRows);
  grid_.FillRows(names);
}

std::optional<std::vector<std::string>> QuerySheet::ListColumns(NamingInfo& naming) {
  if (pageSource_.empty() || pageTable_.empty()) return std::nullopt;
  try {
    NuDBdatabase database({pageSource_, "", ""}, db_.connectionMemory);
    std::vector<std::string> names = database.GetColumns(pageTable_);
    naming = database.GetNamingInfo();
    return names;
  } catch (const DriverError&) {
    return std::nullopt;
  }
}

void QuerySheet::InitColumnPage() {
  Reset({});
  if (db_.statement.IsEmpty()) return;
  pageSource_ = db_.source.Text();
  pageTable_ = db_.table.Text();
  NamingInfo naming;
  const std::vector<std::string> names = ListColumns(naming).value_or(std::vector<std::string>{});
  grid_.SetNamingInfo(naming);
  grid_.LoadFromStatement(names, db_.statement.Text());
  gridHasColumns_ = !names.empty();
}

void QuerySheet::ActivateColumnPage() {
  okEnabled_ = true;
  const std::string source =
      selectedSource_ >= 0 ? sources_[static_cast<std::size_t>(selectedSource_)].name : "";
  const std::string table =
      selectedTable_ >= 0 ? tables_[static_cast<std::size_t>(selectedTable_)] : "";
  db_.source.SetText(source);
  db_.table.SetText(table);
  db_.tableType.SetText(view_ ? kViewType : kTableType);
  if (platform::EqualsNoCase(source, pageSource_) && platform::EqualsNoCase(table, pageTable_)) {
    return;
  }
  pageSource_ = source;
  pageTable_ = table;
  ReadColumnsOfChoice();
}

void QuerySheet::ReadColumnsOfChoice() {
  NamingInfo naming;
  std::optional<std::vector<std::string>> names = ListColumns(naming);
  if (!names || names->empty()) {
    Message(kCannotOpenTable, kCannotOpenCaption);
    Reset({});
    return;
  }
  grid_.SetNamingInfo(std::move(naming));
  Reset(std::move(*names));
}

void QuerySheet::CheckAll(bool ticked) {
  for (CCaseGrid::Row& row : grid_.rows) row.import = ticked;
}

void QuerySheet::ToggleImport(int row) {
  if (row >= 0 && row < static_cast<int>(grid_.rows.size())) {
    grid_.rows[static_cast<std::size_t>(row)].import ^= true;
  }
}

void QuerySheet::ChooseSort(int row, CCaseGrid::Sort sort) {
  if (row < 0 || row >= static_cast<int>(grid_.rows.size())) return;
  for (CCaseGrid::Row& each : grid_.rows) each.sort = CCaseGrid::Sort::None;
  grid_.rows[static_cast<std::size_t>(row)].sort = sort;
}

void QuerySheet::EndConditionEdit(int row, GridColumn column, std::string_view text) {
  if (row < 0 || row >= static_cast<int>(grid_.rows.size())) return;
  CCaseGrid::Row& target = grid_.rows[static_cast<std::size_t>(row)];
  if (column == GridColumn::Criteria) target.criteria = NormalizeCriteria(text);
  if (column == GridColumn::Or) target.alternative = NormalizeCriteria(text);
}

bool QuerySheet::Confirm() {
  // Empty rows would compose a statement on no table, or on columns without names.
  if (!gridHasColumns_) {
    Message(kCannotOpenTable, kCannotOpenCaption);
    return false;
  }
  std::optional<std::string> statement = grid_.BuildStatement(pageTable_);
  if (!statement) {
    Message(kNoColumnChosen, TextOf(SheetText::Error));
    return false;
  }
  db_.statement.SetText(*statement);
  return true;
}

void QuerySheet::Cancel() {
  db_.source.SetText(saved_.source);
  db_.table.SetText(saved_.table);
  db_.tableType.SetText(saved_.tableType);
  db_.connectionMemory = saved_.connectionMemory;
}

}  // namespace kavolt::db
