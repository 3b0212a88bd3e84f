// The Fitting Session page: runs the minimiser a step or a batch at a time, steps through the
// parameter sets accepted so far and keeps a log of every run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fit/engine/state/fit_error.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/fitter_page.h"
#include "fit/pages/parameter_history.h"
#include "fit/pages/parameter_rows.h"
#include "fit/pages/session_log.h"

namespace kavolt::fit {

enum SessionControl : int {
  kHistoryBack = 405,
  kHistoryForward = 406,
  kSessionLog = 326,
  kChiSquareButton = 306,
  kOneIterationButton = 303,
  kIterationsButton = 345,
  kSimplexButton = 304,
  kDoneButton = 343,
  kBasicChiSquare = 1903,
  kBasicChiSquareLabel = 1904,
  kSessionFunctionButton = 346,
  kSessionDatasetButton = 1905,
  kSessionMoreButton = 1902,
};

inline constexpr char kHistoryBackName[] = "Back to the earlier values";
inline constexpr char kHistoryForwardName[] = "Forward to the later values";
inline constexpr char kSessionLogName[] = "Session log";

// What the session keeps while its page is closed: the log, its run counter and the history.
struct SessionRecord : WindowRecord {
  std::optional<std::string> savedLog;
  unsigned runCounter = 0;
  bool modeSwitch = false;  // the page closes only to open again in the other mode
  ParameterHistory history;
};

// The record of a fit's session, which lives as long as the fit.
SessionRecord& SessionRecordOf(FitObject& fit);

// The parameter rows of the session pages, with the values at their display digits and the
// errors and dependencies as their boxes in `layout` show them.
std::vector<ParameterRow> SessionRowsOf(const FitObject& fit,
                                        RowLayout layout = RowLayout::Session);

// Takes the edited value texts and vary marks into the fit. A text that was not changed keeps the
// value it shows; one that is no number keeps the old value and is named in the result.
struct AppliedRows {
  bool changed = false;
  std::vector<std::string> refused;  // the names of the parameters whose text is no number
  // Those whose number no double holds, as 1e309, each with why.
  struct TooLarge {
    std::string name;
    std::string why;
  };
  std::vector<TooLarge> tooLarge;
};
AppliedRows ApplySessionRows(FitObject& fit, const std::vector<ParameterRow>& shown,
                             const std::vector<ParameterRow>& edited);
// What the status line says of the refused values; empty where none was refused.
std::string RefusalText(const AppliedRows& applied);

class SessionPage : public FitterPage {
 public:
  SessionPage(FitObject& fit, PageWindow& window);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  ParameterGrid* RowGrid() override { return &grid_; }
  bool Close() override;
  bool ReadBack() override;
  void ShowParameters() override;
  void ReadParameters() override;
  void Refresh() override { ShowParameters(); }

  const std::string& Log() const;

 private:
  RowLayout Layout() const;
  void FillRows();
  bool DatasetsValid();
  void ReadAndApply();
  void Run(SessionRun run);
  void AppendToLog(SessionRun run, int result);
  void ReportResult(int result, std::string& log);
  void StepHistory(bool back);
  void EnableHistoryButtons();
  std::vector<double> Values() const;
  void ShowBasicChiSquare();
  std::string ReducedChiSquareText() const;

  FitObject& fit_;
  PageWindow& window_;
  SessionRecord& record_;
  ParameterGrid grid_;
  std::vector<ParameterRow> shown_;
};

const platform::forms::DialogTemplate& SessionTemplate(bool basic);

// Begins a session for a page that runs fits; a page that begins one begins its log too.
FitError BeginPageSession(FitObject& fit);

}  // namespace kavolt::fit
