#include "objects/db/query/query_pages.h"

namespace kavolt::db {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;
using forms::ControlTemplate;
using forms::Notification;

constexpr std::uint32_t kListStyle = forms::style::kVScroll;

// The lists come before their labels, and the grid after a hint: a screen reader gets their
// names from the pages.
constexpr char kSourceListName[] = "Data Source";
constexpr char kTableListName[] = "Table/View List";
constexpr char kGridName[] = "Columns";

constexpr ControlTemplate kSourceControls[] = {
    {kSourceList, ControlKind::ListBox, "", kListStyle, {7, 28, 106, 191}},
    {kTableList, ControlKind::ListBox, "", kListStyle, {125, 28, 160, 191}},
    {kSourceLabel, ControlKind::Label, kSourceListName, 0, {13, 14, 46, 11}},
    {kTableListLabel, ControlKind::Label, "Table/View List:", 0, {125, 15, 53, 10}},
    {kAddSource, ControlKind::Button, "Add Source", 0, {62, 13, 45, 14}},
    {kTableChoice, ControlKind::RadioButton, "Table", forms::style::kGroup, {182, 15, 34, 10}},
    {kViewChoice, ControlKind::RadioButton, "View", 0, {221, 15, 31, 10}},
};

constexpr ControlTemplate kColumnControls[] = {
    {kDatabaseLabel, ControlKind::Label, "Database", 0, {13, 7, 35, 12}},
    {kDatabaseName, ControlKind::Label, "database", forms::style::kNoPrefix, {57, 7, 42, 10}},
    {kTableLabel, ControlKind::Label, "Table", 0, {15, 25, 24, 11}},
    {kTableName, ControlKind::Label, "table", forms::style::kNoPrefix, {57, 26, 46, 16}},
    {kCheckAll, ControlKind::Button, "Check All", 0, {104, 7, 49, 16}},
    {kUncheckAll, ControlKind::Button, "Uncheck All", 0, {103, 27, 49, 15}},
    // OK keeps the statement and imports nothing; the page says so, and how to import.
    {kImportHint, ControlKind::Label, kImportHintText, forms::style::kNoPrefix, {160, 7, 125, 34}},
    {kGrid, ControlKind::Custom, "", 0, {7, 44, 278, 177}, kGridClass},
};

}  // namespace

const forms::DialogTemplate kSourcePageTemplate{
    "Data Base", {292, 226}, {"MS Sans Serif", 8}, kSourceControls};
const forms::DialogTemplate kColumnPageTemplate{
    "Select Case", {292, 228}, {"MS Sans Serif", 8}, kColumnControls};

void SourcePage::OnInit() {
  form().SetName(kSourceList, kSourceListName);
  form().SetName(kTableList, kTableListName);
  sheet_.InitSourcePage();
  ShowSources();
}

void SourcePage::ShowSources() {
  std::vector<std::string> names;
  for (const QuerySheet::Source& source : sheet_.Sources()) names.push_back(source.name);
  form().SetItems(kSourceList, std::move(names));
  form().Select(kSourceList, sheet_.SelectedSource());
  form().SetChecked(kTableChoice, !sheet_.ViewChosen());
  form().SetChecked(kViewChoice, sheet_.ViewChosen());
  ShowTables();
}

void SourcePage::ShowTables() {
  form().SetItems(kTableList, sheet_.Tables());
  form().Select(kTableList, sheet_.SelectedTable());
}

void SourcePage::OnCommand(int id, Notification notification) {
  switch (id) {
    case kSourceList:
      if (notification != Notification::SelectionChanged) return;
      if (form().Selection(kSourceList) == sheet_.SelectedSource()) return;
      sheet_.SelectSource(form().Selection(kSourceList));
      ShowTables();
      return;
    case kTableList:
      if (notification == Notification::SelectionChanged) {
        sheet_.SelectTable(form().Selection(kTableList));
      }
      return;
    case kTableChoice:
    case kViewChoice:
      if (notification != Notification::Clicked) return;
      if ((id == kViewChoice) == sheet_.ViewChosen()) return;
      sheet_.ChooseView(id == kViewChoice);
      ShowSources();
      return;
    case kAddSource:
      if (notification != Notification::Clicked) return;
      sheet_.AddSource();
      ShowSources();
      return;
    default:
      Presenter::OnCommand(id, notification);
  }
}

void ColumnPage::OnInit() {
  form().SetName(kGrid, kGridName);
  sheet_.InitColumnPage();
  ShowNames();
}

void ColumnPage::Activate() {
  sheet_.ActivateColumnPage();
  ShowNames();
  if (gridChanged_) gridChanged_();
}

void ColumnPage::ShowNames() {
  form().SetText(kDatabaseName, sheet_.PageSource());
  form().SetText(kTableName, sheet_.PageTable());
}

void ColumnPage::OnCommand(int id, Notification notification) {
  if ((id != kCheckAll && id != kUncheckAll) || notification != Notification::Clicked) {
    Presenter::OnCommand(id, notification);
    return;
  }
  sheet_.CheckAll(id == kCheckAll);
  if (gridChanged_) gridChanged_();
}

}  // namespace kavolt::db
