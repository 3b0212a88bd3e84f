// A page of the fitter window: a presenter with the window's checks on leaving and closing.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fit/engine/library/library_ui.h"
#include "fit/pages/page_table.h"
#include "fit/pages/parameter_rows.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::fit {

class FunctionLibrary;
struct FitFuncDef;

struct FitObject;

class RememberedFunction;
struct FitFuncDef;

// What the pages keep while they come and go.
struct PageMemory {
  enum class Preview : int { Equation = 0, Curve = 1, File = 2 };
  Preview preview = Preview::Equation;
  // The function that was current when the user began to browse on the selection page; kept
  // while only the mode switches.
  std::shared_ptr<RememberedFunction> remembered;

  // The definition pages: the table's function that is edited (or that was current before a new
  // one), and whether the new one is still outside the table.
  std::shared_ptr<FitFuncDef> definitionOrigin;
  bool definitionTemporary = false;
  bool fileText = false;  // the definition is shown as the text of its file
  bool cancelNew = false;
  // What the next page's status line says in place of its tip, once: where a function was saved.
  std::string notice;
};

// What a page asks of the window that holds it.
class PageWindow {
 public:
  virtual ~PageWindow() = default;
  // Runs a command of the window once the page's own command is over.
  virtual void Post(int command) = 0;
  virtual void UpdateCommandStates() = 0;
  // Enables or grays one command of the window's menu and tool bar until the next update.
  virtual void EnableCommand(int /*id*/, bool /*enabled*/) {}
  virtual bool BasicMode() const = 0;
  // The page is built again for the other mode, not left.
  virtual bool ModeSwitching() const = 0;
  virtual PageMemory& Memory() = 0;
  // The definition page swaps between its form and its file text.
  virtual bool& FormFileSwitch() = 0;
  // The current function was just saved.
  virtual bool& SavedFlag() = 0;
  // Ends an open fitting session, asking first when `prompt` and it has iterated; false keeps it.
  virtual bool EndSession(bool prompt) = 0;
  // Offers to save the functions of the table that were changed.
  virtual void PromptSaveModified() = 0;
  virtual void CloseWindow() = 0;
  // The category name dialog; none when cancelled. `existing` are the names it refuses.
  virtual std::optional<std::string> AskCategoryName(std::string_view initial,
                                                     std::span<const std::string> existing) = 0;
  // The formula display draws the function's picture over the preview area, or leaves the
  // area's text in view when `basePath` is empty or the picture cannot be drawn.
  virtual void ShowFormulaPicture(const std::string& /*basePath*/, PageMemory::Preview) {}
  // Without a function the display covers the preview area in plain cyan.
  virtual void ShowNoFormula() {}
  // The page changed the fit's values or switches: the other windows that show them follow.
  virtual void ParametersChanged() {}
};

class FitterPage : public platform::forms::Presenter {
 public:
  // Whether the user may go to another page.
  virtual bool ConfirmLeave() { return true; }
  // Reads the page back as it goes; false keeps it.
  virtual bool Close() { return true; }
  // Reads the page back for a save, leaving it open; false when its input is invalid.
  virtual bool ReadBack() { return true; }
  // The page refused to close while the window closes: what it was working on is given up.
  virtual void Abandon() {}

  // The window's menu commands that belong to the page (the category and function commands of
  // the selection page).
  virtual void RunMenuCommand(int /*id*/) {}
  // The engine changed what the page shows: the functions, the parameters, the datasets.
  virtual void Refresh() {}
  virtual void ShowParameters() {}
  virtual void ReadParameters() {}
  // The code of that kind was opened in the code editor (read only) or closed there: the page
  // keeps what it shows of it from being changed meanwhile.
  virtual void SetCodeReadOnly(CodeKind /*kind*/, bool /*readOnly*/) {}

  // The page's parameter rows, where it has them.
  virtual ParameterGrid* RowGrid() { return nullptr; }
  // The number of replicas chosen on the page and not yet bound, where it has one.
  virtual std::optional<int> ChosenReplicas() const { return std::nullopt; }
  // Tab or Shift+Tab in a control of the page: true when the rows moved instead of the focus.
  bool ScrollRowsByTab(int control, bool backward);

 protected:
  // The rows' scroll bar moved: the rows follow it. False for any other command.
  bool ScrollRows(int id, platform::forms::Notification notification);
  // A control that gets the focus or is clicked puts its tip into the status line.
  void ShowControlTip(int id, platform::forms::Notification notification);
  // Hands the function's code of that kind to the code editor; where the editor cannot take it,
  // the status line says so, with a beep.
  void OpenCodeInEditor(FunctionLibrary& library, const FitFuncDef& function, CodeKind kind);
};

}  // namespace kavolt::fit
