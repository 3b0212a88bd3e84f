// The wizard's page for the lists of tabs and pages.
#pragma once

#include <functional>
#include <vector>

#include "wizard/pages/step_page.h"
#include "wizard/steps/list_step.h"

namespace kavolt::wizard {

// The tab list and the page list.
class ListPage : public StepPage {
 public:
  enum Control : int {
    kCaption = 1000,
    kIdName = 1001,
    kScriptName = 1002,
    kList = 1022,
    kAdd = 1023,
    kUp = 1024,
    kDown = 1025,
    kRemove = 1026,
    kScriptNameLabel = 1027
  };

  ListPage(DialogAppWiz& wizard, ListStep& step, StepId id)
      : wizard_(wizard), step_(step), id_(id) {}

  StepId Id() const override { return id_; }
  const platform::forms::DialogTemplate& Template() const override;

  void OnInit() override;
  void OnShow() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

  const std::vector<ListRow>& Rows() const { return rows_; }
  // Called whenever the rows or the selected row change, for the list's window.
  void WatchRows(std::function<void()> watcher) { rowsChanged_ = std::move(watcher); }

 protected:
  void Dismiss() override;

 private:
  void Add();
  void Move(int offset);
  void Remove();
  void ShowRows(int selection);
  void RefreshButtons();

  DialogAppWiz& wizard_;
  ListStep& step_;
  StepId id_;
  std::vector<ListRow> rows_;
  std::function<void()> rowsChanged_;
};

}  // namespace kavolt::wizard
