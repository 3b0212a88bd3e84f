// The customise sheet of the tool bars: a page that shows or hides each bar, and the commands page
// that lists each bar's buttons.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::editor {

inline constexpr std::string_view kCustomizeTitle = "Customize";
inline constexpr std::string_view kCustomizeCloseText = "Close";

enum CustomizeControl : int {
  kToolBarList = 1000,
  kCategoryList = 20510,
  kButtonList = 20511,
  kButtonCount = 20512,
};

struct ShownToolBar {
  std::string caption;
  bool visible = false;
};

// One tool bar of the commands page: its caption and the commands of its buttons.
struct ToolBarEntry {
  std::string caption;
  std::vector<int> commands;
};

const platform::forms::DialogTemplate& ToolBarsPageTemplate();
const platform::forms::DialogTemplate& CommandsPageTemplate();

// The bars are a list whose selected items are the bars shown; selecting or clearing one shows
// or hides that bar at once.
class ToolBarsPresenter : public platform::forms::Presenter {
 public:
  using ShowBar = std::function<void(int index, bool visible)>;
  ToolBarsPresenter(std::vector<ShownToolBar> bars, ShowBar show)
      : bars_(std::move(bars)), show_(std::move(show)) {}
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  std::vector<ShownToolBar> bars_;
  ShowBar show_;
};

class CommandsPresenter : public platform::forms::Presenter {
 public:
  using CommandText = std::function<std::string(int id)>;
  CommandsPresenter(std::vector<ToolBarEntry> entries, CommandText text)
      : entries_(std::move(entries)), text_(std::move(text)) {}
  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  void ShowEntry();

  std::vector<ToolBarEntry> entries_;
  CommandText text_;
};

}  // namespace kavolt::editor
