// The query dialog without its windows: the data-source page picks a source and a table or view,
// the column page the columns, the sort and the conditions, and confirming stores the statement.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/db/odbc_method.h"
#include "objects/db/sql/case_grid.h"
#include "platform/forms/resources.h"

namespace kavolt::db {

// What the sheet needs of its windows.
class SheetHost {
 public:
  virtual ~SheetHost() = default;

  // A message with one button, owned by the page shown.
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
  virtual void ShowHelp(int topic) = 0;
  // The administrator of data sources.
  virtual void AddDataSource() = 0;
};

// Help topics, which are the ids of the two pages.
enum class SheetPage : int { Source = 23600, Columns = 23601 };

// The texts of the sheet.
enum class SheetText : int {
  ColumnName = 1,
  Import = 2,
  Sort = 3,
  Criteria = 4,
  Or = 5,
  Caption = 11,
  Ascending = 12,
  Descending = 13,
  NotSorted = 14,
  NoSource = 1017,
  SelectSource = 1018,
  Error = 1019,
};
// Only the English texts are given, which the other languages fall back to.
std::string_view TextOf(SheetText text,
                        platform::forms::LanguageId language = platform::forms::kNeutral);

class QuerySheet {
 public:
  // A grid shows this many rows before it has a table's columns.
  static constexpr std::size_t kEmptyRows = 10;
  static constexpr char kCannotOpenTable[] = "Can Not Open The Table!";
  static constexpr char kCannotOpenCaption[] = "Error!";
  static constexpr char kNoColumnChosen[] = "Tick at least one column to import.";

  struct Source {
    std::string name;
    // What the driver completed when its tables were first listed.
    std::optional<std::string> connection;
  };

  // Keeps the properties as they are, so that a cancelled sheet can put them back.
  QuerySheet(DbState& db, SheetHost& host);

  // The data-source page.
  void InitSourcePage();
  void ActivateSourcePage() { okEnabled_ = false; }
  void SelectSource(int index);
  void SelectTable(int index);
  void ChooseView(bool view);
  void AddSource();
  bool LeaveSourcePage();
  const std::vector<Source>& Sources() const { return sources_; }
  int SelectedSource() const { return selectedSource_; }
  const std::vector<std::string>& Tables() const { return tables_; }
  int SelectedTable() const { return selectedTable_; }
  bool ViewChosen() const { return view_; }

  // The column page.
  enum class GridColumn { Name = 0, Import = 1, Sort = 2, Criteria = 3, Or = 4 };
  void InitColumnPage();
  void ActivateColumnPage();
  void CheckAll(bool ticked);
  void ToggleImport(int row);
  void ChooseSort(int row, CCaseGrid::Sort sort);
  // The end of an edit of a Criteria or Or cell: what is typed becomes a condition.
  void EndConditionEdit(int row, GridColumn column, std::string_view text);
  const CCaseGrid& Grid() const { return grid_; }
  const std::string& PageSource() const { return pageSource_; }
  const std::string& PageTable() const { return pageTable_; }

  // The sheet. Confirming stores the statement; false when there is none to store (no column
  // ticked, or no table whose columns could be listed), and the sheet stays open. Cancelling puts
  // back what the sheet changed.
  bool OkEnabled() const { return okEnabled_; }
  void Help(SheetPage page) { host_.ShowHelp(static_cast<int>(page)); }
  bool Confirm();
  void Cancel();

 private:
  struct Saved {
    std::string source, table, tableType, connectionMemory;
  };

  std::vector<std::string> ListSources();
  void FillSources(std::vector<std::string> names, std::string_view wanted);
  void LoadTables(std::string_view wantedTable);
  void ReadColumnsOfChoice();
  std::optional<std::vector<std::string>> ListColumns(NamingInfo& naming);
  void Reset(std::vector<std::string> names);
  void Message(std::string_view text, std::string_view caption);

  DbState& db_;
  SheetHost& host_;
  const Saved saved_;
  std::vector<Source> sources_;
  int selectedSource_ = -1;
  std::vector<std::string> tables_;
  int selectedTable_ = -1;
  bool view_ = false;
  bool okEnabled_ = false;
  std::string pageSource_, pageTable_;
  CCaseGrid grid_;
  // Whether the grid's rows are the columns of the page's table, rather than empty rows.
  bool gridHasColumns_ = false;
};

}  // namespace kavolt::db
