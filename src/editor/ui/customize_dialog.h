// The tool bars' customise sheet: its two pages over their forms, and one button that closes it.
#pragma once

#include <QDialog>

#include "editor/dialogs/customize_sheet.h"
#include "platform/forms/form.h"
#include "platform/ui/command_actions.h"
#include "platform/ui/form_binder.h"

class QMainWindow;
class QTabWidget;

namespace kavolt::editor::ui {

class CustomizeSheet : public QDialog, public platform::forms::FormHost {
 public:
  CustomizeSheet(std::vector<ShownToolBar> bars, ToolBarsPresenter::ShowBar show,
                 std::vector<ToolBarEntry> entries, CommandsPresenter::CommandText text,
                 QWidget* parent);

  // Starts both pages and runs the sheet; the pages stop when it closes.
  int RunModal();

  void ShowStatus(std::string_view text) override;
  std::optional<int> Ask(std::string_view caption, std::string_view text,
                         std::span<const std::string_view> answers) override;
  void Close(int result) override;
  void Focus(int id) override;
  void Beep() override;

 private:
  platform::forms::Form barsForm_;
  platform::forms::Form commandsForm_;
  ToolBarsPresenter barsPresenter_;
  CommandsPresenter commandsPresenter_;
  QTabWidget* pages_;
  platform::ui::FormPanel* barsPage_;
  platform::ui::FormPanel* commandsPage_;
};

// The sheet over the window's tool bars: showing a bar there shows it in the window at once.
// The commands' texts are those of their actions.
void RunCustomizeSheet(QMainWindow& window, const platform::ui::CommandActions& commands);

}  // namespace kavolt::editor::ui
