// The two pages of the query dialog, over the sheet that they share.
#pragma once

#include <functional>

#include "objects/db/query/query_sheet.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::db {

// The controls of the pages.
enum QueryControl : int {
  kSourceList = 1002,
  kTableList = 1003,
  kSourceLabel = 1008,
  kTableListLabel = 1006,
  kAddSource = 1012,
  kTableChoice = 1015,
  kViewChoice = 1016,
  kDatabaseLabel = 1009,
  kDatabaseName = 1004,
  kTableLabel = 1010,
  kTableName = 1005,
  kCheckAll = 1013,
  kUncheckAll = 1014,
  kGrid = 1007,
  kImportHint = 1011,
};

inline constexpr char kImportHintText[] =
    "OK keeps this query in db.dbsql$ for the next import: db.open(); db.read() imports it into "
    "db.wksname$.";

// The window class of the grid, which the windows register a maker for.
inline constexpr char kGridClass[] = "CUGCLASS";

extern const platform::forms::DialogTemplate kSourcePageTemplate;
extern const platform::forms::DialogTemplate kColumnPageTemplate;

// Picks the data source and a table or view of it.
class SourcePage : public platform::forms::Presenter {
 public:
  explicit SourcePage(QuerySheet& sheet) : sheet_(sheet) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  bool OnLeave() override { return sheet_.LeaveSourcePage(); }

 private:
  void ShowSources();
  void ShowTables();

  QuerySheet& sheet_;
};

// Shows the columns of the table chosen; the grid shows and edits the sheet's rows.
class ColumnPage : public platform::forms::Presenter {
 public:
  explicit ColumnPage(QuerySheet& sheet) : sheet_(sheet) {}

  // Told whenever the grid's rows changed other than through the grid.
  void OnGridChanged(std::function<void()> listener) { gridChanged_ = std::move(listener); }

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  // The page is shown: it takes the choice of the first page.
  void Activate();

 private:
  void ShowNames();

  QuerySheet& sheet_;
  std::function<void()> gridChanged_;
};

}  // namespace kavolt::db
