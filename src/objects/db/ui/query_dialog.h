// The query dialog: a sheet with the data-source page and the column page.
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <memory>

#include "objects/db/db_module.h"
#include "objects/db/query/query_pages.h"
#include "platform/forms/form.h"
#include "platform/ui/form_binder.h"

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace kavolt::db::ui {

// The grid of the column page: a row for each column of the table, with its tick, its sort and its
// conditions.
class CaseGridView : public QTableWidget {
 public:
  explicit CaseGridView(QWidget* parent = nullptr);

  void Attach(QuerySheet& sheet);
  // Shows the sheet's rows anew.
  void Refresh();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void FitColumns();
  void OnItemChanged(QTableWidgetItem* item);
  void OnSortChosen(int row, int choice);

  QuerySheet* sheet_ = nullptr;
  int sortWidth_ = 0;
  bool refreshing_ = false;
};

class QueryDialog : public QDialog, public SheetHost, public platform::forms::FormHost {
 public:
  QueryDialog(DbState& db, QWidget* parent = nullptr);
  ~QueryDialog() override;

  QuerySheet& Sheet() { return sheet_; }

  // SheetHost
  void ShowMessage(std::string_view text, std::string_view caption) override;
  void ShowHelp(int topic) override;
  void AddDataSource() override;

  // FormHost, for the pages
  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view caption, std::string_view text,
                         std::span<const std::string_view> answers) override;
  void Close(int) override {}
  void Focus(int id) override;
  void Beep() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void accept() override;
  void reject() override;

 private:
  void SwitchTo(int page);
  void ShowButtons();

  QuerySheet sheet_;
  platform::forms::Form sourceForm_, columnForm_;
  SourcePage sourcePage_{sheet_};
  ColumnPage columnPage_{sheet_};
  platform::ui::FormPanel* sourcePanel_ = nullptr;
  platform::ui::FormPanel* columnPanel_ = nullptr;
  CaseGridView* grid_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QPushButton* ok_ = nullptr;
  int page_ = 0;
};

// The dialog modal over the active window; none when the process has no windows.
std::optional<bool> RunQueryDialog(DbState& db);

// The windows' services for the module: the query dialog, and the grid that its column page holds.
std::unique_ptr<DbWindows> MakeQueryWindows();

}  // namespace kavolt::db::ui
