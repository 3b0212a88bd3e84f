// The wizard's parameter dialog: every parameter of the fit in an editable list, buttons that run
// iterations, and a log of what they achieved. The wizard's script hears of each run and of the
// dialog's end. Also the dialog that edits the general linear constraints.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fit/engine/run/iteration_driver.h"
#include "fit/engine/state/fit_object.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/list_model.h"
#include "platform/forms/presenter.h"
#include "platform/forms/text_utilities.h"
#include "platform/ini_file.h"

namespace kavolt::fit {

enum WizardControl : int {
  kWizardChiSquare = 1017,
  kWizardOneIteration = 1011,
  kWizardIterations = 1018,
  kWizardSimplex = 1019,
  kWizardLog = 1012,
  kWizardConstraints = 1003,
  kWizardList = 1001,
  kWizardRefresh = 1004,
  kWizardPrint = 6,
};

enum GeneralConstraintsControl : int {
  kGeneralConstraintsText = 112,
  kGeneralConstraintsEnable = 113,
  kGeneralConstraintsRemove = 114,
};

enum ParamColumn : int {
  kNameColumn,
  kValueColumn,
  kErrorColumn,
  kFixedColumn,
  kLowerColumn,
  kUpperColumn,
  kDependencyColumn,
  kLowerLimitColumn,
  kUpperLimitColumn,
  kSharedColumn,
};

// The help topics of the two dialogs.
inline constexpr int kWizardHelpTopic = 23406;
inline constexpr int kGeneralConstraintsHelpTopic = 23409;

inline constexpr std::string_view kParamListClass = "ParamList";
inline constexpr std::string_view kWinPosSection = "WinPos";
inline constexpr std::string_view kParamDlgKey = "ParamDlg";
inline constexpr std::string_view kColWidthsKey = "ColWidths";
inline constexpr std::string_view kShowStateKey = "ShowState";
inline constexpr std::string_view kWizardOnIterate = "run.section(zavewiz.kgs, OnIterate)";
inline constexpr std::string_view kWizardOnDestroy = "run.section(zavewiz.kgs, OnDestroyDlg)";
inline constexpr std::string_view kNoDatasetMessage = "No data set selceted";

// The printing margins, in hundredths of a millimetre from the page's top left corner.
inline constexpr int kWizardPrintX = 1500;
inline constexpr int kWizardPrintY = 1500;

const platform::forms::DialogTemplate& WizardTemplate();
const platform::forms::DialogTemplate& GeneralConstraintsTemplate();

// A cell's number: one that is not zero, or zero where the text begins with "0"; anything else is
// the missing value.
double ParseCellNumber(std::string_view text);

// The list's columns, with their saved widths; "Shared" only where the function repeats a block.
void BuildParamColumns(platform::forms::ListModel& list, bool shared);

// Makes one row for each parameter and writes what the fit holds into them. A sorted list keeps its
// order: each row stays with the parameter that it names.
void RefreshParamList(platform::forms::ListModel& list, const FitObject& fit);

// Takes an edited value or bound, or a click on the Fixed box, into the fit. False for a cell that
// changes nothing.
bool ApplyParamCell(const platform::forms::ListModel& list, FitObject& fit, int row, int column);

// Takes every row into the fit, as far as there are both rows and parameters.
void ReadBackParamList(const platform::forms::ListModel& list, FitObject& fit);

// How a window was shown, for its saved placement.
enum class ShowState { Normal, Maximized, Minimized };

// What the placement of a window writes: its rectangle under `key`, and with `withShowState` the
// state under "ShowState"; nothing without the show state while maximized or minimized.
void SavePlacement(platform::IniFile& ini, std::string_view key,
                   const platform::forms::WindowRect& rect, ShowState state, bool withShowState);

// The rectangle saved under `key`, when there is one and it still fits the screen as it is.
std::optional<platform::forms::WindowRect> RestorePlacement(
    const platform::IniFile& ini, std::string_view key,
    const platform::forms::ScreenMetrics& screen);

// What the dialog needs of its window.
class WizardWindow {
 public:
  virtual ~WizardWindow() = default;
  // Shows the list model anew after the dialog changed it.
  virtual void ShowList() = 0;
  virtual void RunConstraintsDialog() = 0;
  virtual void PrintList() = 0;
  virtual void SavePlacement() = 0;
  // Runs the script's end and lets the dialog go.
  virtual void CloseDialog() = 0;
  // While a run lasts, Esc is the user's stop request and other input waits.
  virtual void WatchRun(bool /*running*/) {}
  // While the datasets of a run are chosen, the dialog stands in for the fitter's page: the
  // questions of the choice come over the dialog.
  virtual void StandInForPage(bool /*standing*/) {}
  // The dialog changed the fit's values or switches: the fitter's page shows them too.
  virtual void ParametersChanged() {}
};

class WizardParamDialog : public platform::forms::Presenter {
 public:
  // Without a fit the dialog shows empty and does nothing.
  WizardParamDialog(FitObject* fit, WizardWindow& window) : fit_(fit), window_(window) {}

  // The list's model, which the window makes; before OnInit.
  void SetList(platform::forms::ListModel& list) { list_ = &list; }

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

  // The list's cell changed through an edit or a click.
  void OnCellChanged(int row, int column);
  // A script changed the parameters.
  void OnIterate();
  // A script's line for the log; an empty one logs the reduced chi-square.
  void Notify(std::string_view text);

  std::string Log() const;

 private:
  void Refresh();
  // None when no data could be fitted, and nothing was run.
  std::optional<FitError> RunIterations(RunKind kind, int count);
  void Iterate(int button, RunKind kind, int count);
  void AppendIterationLog(int button, FitError result);
  void Append(std::string_view text);
  std::string ReducedChiSquare() const;

  FitObject* fit_;
  platform::forms::ListModel* list_ = nullptr;
  WizardWindow& window_;
  bool filling_ = false;
};

class GeneralConstraintsDialog : public platform::forms::Presenter {
 public:
  explicit GeneralConstraintsDialog(FitObject& fit) : fit_(fit) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  FitObject& fit_;
  bool edited_ = false;
};

}  // namespace kavolt::fit
