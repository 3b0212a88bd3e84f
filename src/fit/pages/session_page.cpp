#include "fit/pages/session_page.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <memory>

#include "coreutil/number_text.h"
#include "fit/engine/run/iteration_driver.h"
#include "fit/engine/run/session.h"
#include "fit/engine/state/fit_error.h"
#include "fit/engine/state/fit_object.h"
#include "fit/engine/state/fitter_module.h"
#include "fit/pages/fitter_strings.h"
#include "fit/pages/fitter_window_model.h"
#include "fit/pages/run_failure.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;

// The column headings, which have no commands.
constexpr int kHeading = 2001;

constexpr std::uint32_t kReadOnlyEdit = style::kReadOnly | style::kAutoHScroll;
constexpr std::uint32_t kLogStyle =
    style::kMultiline | style::kReadOnly | style::kVScroll | style::kAutoHScroll | style::kLog;

// One row of the session's parameter grid at a height, in either template's widths.
struct RowColumns {
  int name, value, vary, error, dependency;
  int nameWidth, valueWidth, errorWidth, dependencyWidth;
  int height;
};

constexpr RowColumns kAdvancedColumns{5, 42, 106, 122, 184, 35, 60, 58, 50, 12};
constexpr RowColumns kBasicColumns{3, 33, 86, 99, 148, 28, 50, 46, 39, 11};

constexpr std::array<ControlTemplate, 5 * kVisibleRows> RowControls(RowColumns c, int top,
                                                                    int pitch) {
  std::array<ControlTemplate, 5 * kVisibleRows> rows{};
  for (int r = 0; r < kVisibleRows; ++r) {
    const int y = top + r * pitch;
    rows[5 * r] = {
        kNameStatic + r, ControlKind::Label, "", 0, {c.name, y + 2, c.nameWidth, c.height}};
    rows[5 * r + 1] = {kValueEdit + r,
                       ControlKind::Edit,
                       "",
                       style::kAutoHScroll,
                       {c.value, y, c.valueWidth, c.height}};
    rows[5 * r + 2] = {kVaryBox + r, ControlKind::CheckBox, "", 0, {c.vary, y, 12, c.height}};
    rows[5 * r + 3] = {
        kErrorEdit + r, ControlKind::Edit, "", kReadOnlyEdit, {c.error, y, c.errorWidth, c.height}};
    rows[5 * r + 4] = {kDependencyEdit + r,
                       ControlKind::Edit,
                       "",
                       kReadOnlyEdit,
                       {c.dependency, y, c.dependencyWidth, c.height}};
  }
  return rows;
}

constexpr auto kAdvancedRows = RowControls(kAdvancedColumns, 16, 15);
constexpr auto kBasicRows = RowControls(kBasicColumns, 11, 13);

constexpr ControlTemplate kAdvancedOwn[] = {
    {kHeading + 0, ControlKind::Label, "Param", 0, {5, 5, 35, 9}},
    {kHeading + 1, ControlKind::Label, "Value", 0, {42, 5, 56, 9}},
    {kHeading + 2, ControlKind::Label, "Vary?", 0, {100, 5, 22, 9}},
    {kHeading + 3, ControlKind::Label, "Error", 0, {122, 5, 58, 9}},
    {kHeading + 4, ControlKind::Label, "Dependency", 0, {184, 5, 58, 9}},
    {kRowScrollBar, ControlKind::ScrollBar, "", 0, {236, 16, 9, 57}},
    {kHistoryBack, ControlKind::Button, "<", 0, {5, 78, 20, 13}},
    {kHistoryForward, ControlKind::Button, ">", 0, {27, 78, 20, 13}},
    {kSessionLog, ControlKind::Edit, "", kLogStyle, {5, 95, 240, 106}},
    {kChiSquareButton, ControlKind::Button, "Chi-Sqr", 0, {5, 208, 40, 15}},
    {kOneIterationButton, ControlKind::Button, "1 Iter.", 0, {49, 208, 40, 15}},
    {kIterationsButton, ControlKind::DefaultButton, "", 0, {93, 208, 46, 15}},
    {kSimplexButton, ControlKind::Button, "", 0, {143, 208, 62, 15}},
    {kDoneButton, ControlKind::Button, "Done", 0, {209, 208, 36, 15}},
};

constexpr ControlTemplate kBasicOwn[] = {
    {kHeading + 0, ControlKind::Label, "Param", 0, {3, 1, 28, 9}},
    {kHeading + 1, ControlKind::Label, "Value", 0, {33, 1, 46, 9}},
    {kHeading + 2, ControlKind::Label, "Vary?", 0, {80, 1, 19, 9}},
    {kHeading + 3, ControlKind::Label, "Error", 0, {99, 1, 46, 9}},
    {kHeading + 4, ControlKind::Label, "Dependency", 0, {148, 1, 48, 9}},
    {kRowScrollBar, ControlKind::ScrollBar, "", 0, {189, 11, 8, 50}},
    {kHistoryBack, ControlKind::Button, "<", 0, {3, 65, 16, 12}},
    {kHistoryForward, ControlKind::Button, ">", 0, {21, 65, 16, 12}},
    {kBasicChiSquareLabel, ControlKind::Label, "reduced chi^2", 0, {60, 67, 48, 9}},
    {kBasicChiSquare, ControlKind::Edit, "", kReadOnlyEdit, {110, 65, 86, 12}},
    {kChiSquareButton, ControlKind::Button, "Chi-Sqr", 0, {3, 80, 36, 12}},
    {kOneIterationButton, ControlKind::Button, "1 Iter.", 0, {42, 80, 36, 12}},
    {kIterationsButton, ControlKind::DefaultButton, "", 0, {81, 80, 40, 12}},
    {kSessionMoreButton, ControlKind::Button, "More...", 0, {124, 80, 34, 12}},
    {kDoneButton, ControlKind::Button, "Done", 0, {161, 80, 35, 12}},
    {kSessionFunctionButton, ControlKind::Button, "Select Function...", 0, {3, 93, 95, 11}},
    {kSessionDatasetButton, ControlKind::Button, "Select Dataset...", 0, {101, 93, 95, 11}},
};

template <std::size_t Own>
constexpr auto Joined(const std::array<ControlTemplate, 5 * kVisibleRows>& rows,
                      const ControlTemplate (&own)[Own]) {
  std::array<ControlTemplate, 5 * kVisibleRows + Own> all{};
  std::ranges::copy(rows, all.begin());
  std::ranges::copy(own, all.begin() + rows.size());
  return all;
}

constexpr auto kAdvancedControls = Joined(kAdvancedRows, kAdvancedOwn);
constexpr auto kBasicControls = Joined(kBasicRows, kBasicOwn);
constexpr DialogTemplate kAdvancedTemplate{"", {250, 231}, {}, kAdvancedControls};
constexpr DialogTemplate kBasicTemplate{"", {200, 105}, {}, kBasicControls};

constexpr std::string_view kDatasetsInvalidMessage =
    "Fitting data set(s) is(are) not valid. Please select again.";

std::string ValueText(const FitObject& fit, int i) {
  return coreutil::FormatNumber(fit.parameters.Values()[i], DigitsFormat(fit.parameters[i].digits));
}

// The characters that a box of a width shows: four dialog units each, less the box's margins.
constexpr int CharactersIn(int width) {
  constexpr int kUnitsPerCharacter = 4;
  return width / kUnitsPerCharacter - 1;
}

// The windows watch for the user's stop request for as long as it lives.
class WatchedRun {
 public:
  WatchedRun() : windows_(FitterModule::Get().Windows()) {
    if (windows_ != nullptr) windows_->WatchRun(true);
  }
  WatchedRun(const WatchedRun&) = delete;
  WatchedRun& operator=(const WatchedRun&) = delete;
  ~WatchedRun() {
    if (windows_ != nullptr) windows_->WatchRun(false);
  }

 private:
  FitterWindows* windows_;
};

}  // namespace

SessionRecord& SessionRecordOf(FitObject& fit) {
  if (fit.windowRecord == nullptr) fit.windowRecord = std::make_unique<SessionRecord>();
  return static_cast<SessionRecord&>(*fit.windowRecord);
}

std::vector<ParameterRow> SessionRowsOf(const FitObject& fit, RowLayout layout) {
  const RowColumns& columns = layout == RowLayout::BasicSession ? kBasicColumns : kAdvancedColumns;
  std::vector<ParameterRow> rows(fit.parameters.Count());
  for (int i = 0; i < fit.parameters.Count(); ++i) {
    const Parameter& parameter = fit.parameters[i];
    rows[i].name = parameter.name;
    rows[i].value = ValueText(fit, i);
    rows[i].varies = parameter.varies;
    rows[i].error =
        NumberForBox(parameter.error, parameter.digits, CharactersIn(columns.errorWidth));
    rows[i].dependency =
        NumberForBox(parameter.dependency, parameter.digits, CharactersIn(columns.dependencyWidth));
    rows[i].digits = parameter.digits;
  }
  return rows;
}

AppliedRows ApplySessionRows(FitObject& fit, const std::vector<ParameterRow>& shown,
                             const std::vector<ParameterRow>& edited) {
  AppliedRows applied;
  // A script may have rebound the function since the rows were filled.
  const std::size_t n =
      std::min({shown.size(), edited.size(), static_cast<std::size_t>(fit.parameters.Count())});
  for (std::size_t i = 0; i < n; ++i) {
    const int index = static_cast<int>(i);
    Parameter& parameter = fit.parameters[index];
    // Only what was changed on the page is taken: another window may have changed the rest.
    if (edited[i].varies != shown[i].varies) {
      parameter.varies = edited[i].varies;
      applied.changed = true;
    }
    if (edited[i].value == shown[i].value) continue;
    const std::optional<double> value = NumberInBox(fit.host, edited[i].value);
    if (!value.has_value()) {
      if (std::optional<std::string> why = coreutil::BeyondDoubles(edited[i].value)) {
        applied.tooLarge.push_back({parameter.name, std::move(*why)});
      } else {
        applied.refused.push_back(parameter.name);
      }
      continue;
    }
    fit.parameters.Values()[index] = *value;
    applied.changed = true;
  }
  return applied;
}

std::string RefusalText(const AppliedRows& applied) {
  std::vector<std::string> said;
  if (!applied.refused.empty())
    said.push_back(
        fmt::format("Not a number: the value of {} stays.", fmt::join(applied.refused, ", ")));
  for (const AppliedRows::TooLarge& value : applied.tooLarge)
    said.push_back(fmt::format("{} The value of {} stays.", value.why, value.name));
  return fmt::to_string(fmt::join(said, " "));
}

const DialogTemplate& SessionTemplate(bool basic) {
  return basic ? kBasicTemplate : kAdvancedTemplate;
}

SessionPage::SessionPage(FitObject& fit, PageWindow& window)
    : fit_(fit),
      window_(window),
      record_(SessionRecordOf(fit)),
      grid_(window.BasicMode() ? RowLayout::BasicSession : RowLayout::Session, {}) {}

RowLayout SessionPage::Layout() const {
  return window_.BasicMode() ? RowLayout::BasicSession : RowLayout::Session;
}

const std::string& SessionPage::Log() const { return form().Text(kSessionLog); }

// The rows stay scrolled where they were.
void SessionPage::FillRows() {
  const int first = grid_.FirstVisible();
  shown_ = SessionRowsOf(fit_, Layout());
  grid_ = ParameterGrid(Layout(), shown_);
  grid_.Fill(form());
  grid_.ShowFrom(form(), first);
}

std::vector<double> SessionPage::Values() const {
  const auto values = fit_.parameters.Values();
  return {values.begin(), values.end()};
}

std::string SessionPage::ReducedChiSquareText() const {
  return coreutil::FormatNumber(fit_.statistics.chiSquare.reduced);
}

void SessionPage::ShowBasicChiSquare() {
  if (window_.BasicMode()) form().SetText(kBasicChiSquare, ReducedChiSquareText());
}

void SessionPage::OnInit() {
  // A screen reader says what the arrows do, not "less than" and "greater than".
  form().SetName(kHistoryBack, kHistoryBackName);
  form().SetName(kHistoryForward, kHistoryForwardName);
  form().SetName(kSessionLog, kSessionLogName);
  FillRows();
  form().SetText(kIterationsButton, IterationsCaption(fit_.settings.maxIter));
  form().SetText(kSimplexButton, SimplexIterationsCaption(fit_.settings.maxIter));
  if (!record_.modeSwitch) record_.history.Begin(fit_.statistics.chiSquare.reduced, Values());
  record_.modeSwitch = false;
  EnableHistoryButtons();
  if (record_.savedLog.has_value() && fit_.session.active) {
    form().SetText(kSessionLog, *record_.savedLog);
  } else {
    form().SetText(kSessionLog, kSessionLogStart);
    record_.runCounter = 0;
  }
  record_.savedLog.reset();
  ShowBasicChiSquare();
  host().Focus(kIterationsButton);
}

void SessionPage::EnableHistoryButtons() {
  form().Enable(kHistoryBack, record_.history.CanGoBack());
  form().Enable(kHistoryForward, record_.history.CanGoForward());
}

bool SessionPage::DatasetsValid() {
  if (fit_.data.ValidateFitDatasets(fit_.host)) return true;
  host().Ask(kFitterCaption, kDatasetsInvalidMessage, {});
  window_.Post(static_cast<int>(PageCommand::Datasets));
  return false;
}

void SessionPage::ReadAndApply() {
  grid_.Read(form());
  const AppliedRows applied = ApplySessionRows(fit_, shown_, grid_.Rows());
  if (const std::string refusal = RefusalText(applied); !refusal.empty()) {
    host().ShowStatus(refusal);
  } else if (applied.changed) {
    // What was said of an earlier refusal is over once a value is taken.
    host().ShowStatus(FitterText(static_cast<int>(PageCommand::Fitting)));
  }
  FillRows();
  if (!applied.changed) return;
  fit_.statistics.stale = true;
  record_.history.Push(fit_.statistics.chiSquare.reduced, Values());
  EnableHistoryButtons();
  window_.ParametersChanged();
}

void SessionPage::ShowParameters() {
  if (Attached()) FillRows();
}

void SessionPage::ReadParameters() {
  if (Attached()) ReadAndApply();
}

void SessionPage::Run(SessionRun run) {
  if (!DatasetsValid()) return;
  ReadAndApply();
  RunRequest request{.kind = RunKind::Iterate, .count = static_cast<double>(fit_.settings.maxIter)};
  if (run == SessionRun::OneIteration) request.count = 1;
  if (run == SessionRun::ChiSquare) request.count = 0;
  if (run == SessionRun::Simplex) request.kind = RunKind::Simplex;
  FitError result = FitError::None;
  fit_.statistics.uninfluential.clear();  // what an earlier run found is logged with that run
  {
    const WatchedRun watched;
    result = RunFitIterations(fit_, request);
  }
  if (run != SessionRun::ChiSquare && fit_.iteration.nIter >= 1) {
    record_.history.Push(fit_.statistics.chiSquare.reduced, Values());
    EnableHistoryButtons();
  }
  AppendToLog(run, static_cast<int>(result));
  window_.ParametersChanged();
}

void SessionPage::ReportResult(int result, std::string& log) {
  switch (static_cast<FitError>(result)) {
    case FitError::None:
    case FitError::Stopped:
      return;
    case FitError::MutualDependency:
      log += ErrorText(FitError::MutualDependency, fit_.errors.Pending()) + "\r\n";
      return;
    case FitError::CompileFailed:
      log = ErrorText(FitError::CompileFailed);
      host().Beep();
      log += "\r\n";
      return;
    default:
      ReportRunFailure(fit_, static_cast<FitError>(result), host());
      return;
  }
}

void SessionPage::AppendToLog(SessionRun run, int result) {
  ShowBasicChiSquare();
  ++record_.runCounter;
  if (run != SessionRun::ChiSquare) FillRows();
  std::string log = TrimSessionLog(form().Text(kSessionLog));
  const auto code = static_cast<FitError>(result);
  std::optional<std::string> failure;
  if (!ReachedChiSquare(code, fit_.iteration.nIter)) failure = FailureWords(fit_, code);
  log += RunBlock({.run = run,
                   .number = record_.runCounter,
                   .reducedChiSquare = ReducedChiSquareText(),
                   .result = result,
                   .rounds = fit_.iteration.nIter,
                   .sessionRounds = fit_.session.iterTotal,
                   .simplexVertices = fit_.iteration.evaluations,
                   .failure = std::move(failure)});
  // The message that names a parameter without influence is logged too, so that the run's
  // success is not all that the log tells of it.
  if (!fit_.statistics.uninfluential.empty()) {
    log += ErrorText(FitError::ZeroDiagonal, fit_.statistics.uninfluential) + "\r\n";
  }
  ReportResult(result, log);
  form().SetText(kSessionLog, log);
}

void SessionPage::StepHistory(bool back) {
  const int count = fit_.parameters.Count();
  const std::optional<ParameterSet> set =
      back ? record_.history.Back(count) : record_.history.Forward(count);
  if (set.has_value()) {
    std::ranges::copy(set->values, fit_.parameters.Values().begin());
    fit_.statistics.chiSquare.reduced = set->reducedChiSquare;
    fit_.statistics.stale = true;
  }
  FillRows();
  EnableHistoryButtons();
  grid_.ClearModified();
  ShowBasicChiSquare();
  window_.ParametersChanged();
}

void SessionPage::OnCommand(int id, Notification notification) {
  if (ScrollRows(id, notification)) return;
  // A value typed is the value in use once its box is left, or Enter is pressed in it.
  const bool valueBox = id >= kValueEdit && id < kValueEdit + kVisibleRows;
  if (valueBox &&
      (notification == Notification::FocusLost || notification == Notification::Entered))
    return ReadAndApply();
  if (notification != Notification::Clicked) return;
  switch (id) {
    case kChiSquareButton:
    case kOneIterationButton:
    case kIterationsButton:
    case kSimplexButton:
      Run(static_cast<SessionRun>(id));
      return;
    case kDoneButton:
      EndFitSession(fit_, kAllActions);
      form().SetText(kSessionLog, "");
      record_.savedLog.reset();
      record_.history.Free();
      window_.Post(static_cast<int>(WindowCommand::Exit));
      return;
    case kHistoryBack:
    case kHistoryForward:
      StepHistory(id == kHistoryBack);
      return;
    case kSessionFunctionButton:
      window_.Post(static_cast<int>(PageCommand::SelectFunction));
      return;
    case kSessionDatasetButton:
      window_.Post(static_cast<int>(PageCommand::Datasets));
      return;
    case kSessionMoreButton:
      record_.modeSwitch = true;
      window_.Post(kSessionMoreButton);
      return;
    default:
      return;
  }
}

bool SessionPage::ReadBack() {
  ReadAndApply();
  return true;
}

bool SessionPage::Close() {
  ReadAndApply();
  if (!record_.modeSwitch) record_.history.Free();
  const std::string& log = form().Text(kSessionLog);
  if (fit_.session.active && !log.empty()) record_.savedLog = log;
  return true;
}

// A page that begins a session begins its log too: what the last session logged is gone.
FitError BeginPageSession(FitObject& fit) {
  const bool fresh = !fit.session.active;
  const FitError error = BeginFitSession(fit, Scripts::Run);
  if (fresh && fit.session.active) SessionRecordOf(fit).savedLog.reset();
  return error;
}

}  // namespace kavolt::fit
