#include "fit/pages/init_page.h"

#include "fit/engine/library/compiled_code.h"
#include "fit/engine/library/lists.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/dataset_selection.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/iteration_driver.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/fitter_strings.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogRect;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;

constexpr std::uint32_t kTextArea = style::kMultiline | style::kVScroll | style::kWantReturn;
constexpr int kRowTop = 16;
constexpr int kRowStep = 15;

constexpr ControlTemplate Row(int base, ControlKind kind, int r, DialogRect rect) {
  return {base + r,
          kind,
          "",
          kind == ControlKind::Edit ? style::kAutoHScroll : 0,
          {rect.x, rect.y + r * kRowStep, rect.width, rect.height}};
}

#define KAVOLT_INIT_ROW(r)                                          \
  Row(kNameStatic, ControlKind::Label, r, {5, kRowTop + 2, 60, 9}), \
      Row(kValueEdit, ControlKind::Edit, r, {70, kRowTop, 90, 13}), \
      Row(kVaryBox, ControlKind::CheckBox, r, {170, kRowTop + 1, 12, 10})

constexpr ControlTemplate kControls[] = {
    {807, ControlKind::Label, "Parameter", 0, {5, 5, 60, 9}},
    {310, ControlKind::Label, "Init.Value", 0, {70, 5, 90, 9}},
    {302, ControlKind::Label, "Vary?", 0, {165, 5, 30, 9}},
    KAVOLT_INIT_ROW(0),
    KAVOLT_INIT_ROW(1),
    KAVOLT_INIT_ROW(2),
    KAVOLT_INIT_ROW(3),
    {kRowScrollBar, ControlKind::ScrollBar, "", 0, {186, 16, 9, 58}},
    {kConstantsLabel, ControlKind::Label, "Constants", 0, {5, 80, 60, 9}},
    {kConstantsEdit, ControlKind::Edit, "", kTextArea, {5, 90, 240, 40}},
    {kUseCInitBox, ControlKind::CheckBox, "Use Kavolt C", 0, {5, 135, 80, 10}},
    {kAutomaticInitBox,
     ControlKind::CheckBox,
     "Enable Automatic Parameter Initialization",
     0,
     {90, 135, 155, 10}},
    {kInitCodeEdit, ControlKind::Edit, "", kTextArea, {5, 148, 240, 58}},
    {kCompileInitButton, ControlKind::Button, "Compile", style::kHidden, {5, 212, 45, 14}},
    {kExecuteButton, ControlKind::Button, "Execute", 0, {55, 212, 45, 14}},
    {kInitCodeEditorButton,
     ControlKind::Button,
     "Edit in Code Loom",
     style::kDisabled,
     {105, 212, 80, 14}},
};

#undef KAVOLT_INIT_ROW

constexpr DialogTemplate kTemplate{"", {250, 231}, {}, kControls};

bool IsPrintable(char c) { return c >= '!' && c <= '~'; }

}  // namespace

const DialogTemplate& InitPageTemplate() { return kTemplate; }

std::string ConstantsForDisplay(std::string_view stored) {
  std::string shown;
  for (char c : stored) {
    if (c == ',') {
      shown += '\n';
    } else if (IsPrintable(c)) {
      shown += c;
    }
  }
  return shown;
}

// The values start from those of the fit; the items of Initial Values take their slots, and
// the slots that it has no item for (replicas) keep the fit's values.
std::vector<ParameterRow> InitPage::CurrentRows() const {
  const Parameters& parameters = fit_.parameters;
  std::vector<ParameterRow> rows(parameters.Count());
  for (int i = 0; i < parameters.Count(); ++i) {
    rows[i].name = parameters[i].name;
    rows[i].value =
        fit_.host.FormatNumber(parameters.Values()[i], DigitsFormat(parameters[i].digits).c_str());
    rows[i].varies = parameters[i].varies;
  }
  if (const FitFuncDef* function = fit_.Function())
    TakeInitialValues(function->initialValues, rows);
  return rows;
}

// The constants are part of the function's code too.
bool InitPage::ConstantsLocked() const {
  const FitFuncDef* function = fit_.Function();
  if (function == nullptr || !function->IsUserDefined() || fit_.library.AreDefinitionsLocked() ||
      fit_.library.AreInitializationsLocked())
    return true;
  CNLCompileManager& compiler = fit_.library.Compiler();
  return compiler.IsSourceOpen(*function, CodeKind::Initialization) ||
         compiler.IsSourceOpen(*function, CodeKind::Function);
}

bool InitPage::IsParaInitReadOnly() const {
  const FitFuncDef* function = fit_.Function();
  return function == nullptr || !function->IsUserDefined() ||
         fit_.library.AreInitializationsLocked() ||
         fit_.library.Compiler().IsSourceOpen(*function, CodeKind::Initialization);
}

// Code that may not be edited may not be switched between script and compiled code either.
void InitPage::SetParaInitReadOnly(bool readOnly) {
  const bool locked = readOnly || IsParaInitReadOnly();
  form().SetReadOnly(kInitCodeEdit, locked);
  form().Enable(kUseCInitBox, !locked);
}

// Either code opened in the code editor or closed there changes what may be edited here.
void InitPage::SetCodeReadOnly(CodeKind kind, bool readOnly) {
  if (kind == CodeKind::Initialization) SetParaInitReadOnly(readOnly);
  form().SetReadOnly(kConstantsEdit, ConstantsLocked());
}

void InitPage::EnableCompiledCommands(bool compiled) {
  form().Enable(kCompileInitButton, compiled);
  form().Enable(kInitCodeEditorButton, compiled);
}

// Loading the controls changes no text of the function, so its compiled code stays.
void InitPage::OnInit() {
  textEdited_ = false;
  form().SetName(kInitCodeEdit, kInitCodeName);
  const bool parametersLocked = fit_.library.AreInitializationsLocked();
  grid_.emplace(RowLayout::Initialization, CurrentRows(), parametersLocked);
  grid_->Fill(form());
  FitFuncDef* function = fit_.Function();
  if (function == nullptr) return;
  const auto hold = fit_.library.Compiler().SuspendNotices();
  if (platform::Trim(function->parameterInitialization).empty()) {
    function->compileInitialization = 0;
    function->autoInitialize = 0;
  }
  form().SetChecked(kAutomaticInitBox, function->autoInitialize != 0);
  form().SetText(kInitCodeEdit, function->parameterInitialization);
  SetParaInitReadOnly(false);
  form().SetReadOnly(kConstantsEdit, ConstantsLocked());
  form().SetText(kConstantsEdit, ConstantsForDisplay(function->constants));
  const bool compiled = (function->compileInitialization & 1) != 0;
  form().SetChecked(kUseCInitBox, compiled);
  EnableCompiledCommands(compiled);
  host().Focus(kInitCodeEdit);
}

void InitPage::ShowParameters() {
  if (!grid_.has_value()) return;
  std::vector<ParameterRow>& rows = grid_->Rows();
  const Parameters& parameters = fit_.parameters;
  for (int i = 0; i < std::min<int>(parameters.Count(), static_cast<int>(rows.size())); ++i)
    rows[i].value =
        fit_.host.FormatNumber(parameters.Values()[i], DigitsFormat(parameters[i].digits).c_str());
  grid_->ClearModified();
  grid_->Show(form());
}

bool InitPage::Close() {
  FitFuncDef* function = fit_.Function();
  if (function == nullptr || !grid_.has_value()) return true;
  if (textEdited_) {
    function->SetField(&FitFuncDef::parameterInitialization,
                       TrimTrailingBlanks(form().Text(kInitCodeEdit)));
    textEdited_ = false;
  }
  grid_->Read(form());
  if (grid_->Modified()) {
    const std::vector<ParameterRow>& rows = grid_->Rows();
    std::span<double> values = fit_.parameters.Values();
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i)
      values[i] = fit_.host.Evaluate(rows[i].value).value_or(kMissingValue);
    // Only the function's own parameters have items; replicas are not written.
    function->SetField(&FitFuncDef::initialValues,
                       InitialValuesEntry(rows, std::max<int>(function->nParaDef, 0)));
    grid_->ClearModified();
  }
  function->SetSwitch(&FitFuncDef::compileInitialization, form().IsChecked(kUseCInitBox));
  const std::int16_t automatic = form().IsChecked(kAutomaticInitBox) ? 1 : 0;
  if (function->autoInitialize != automatic) {
    function->autoInitialize = automatic;
    function->isModified = true;
  }
  if (!function->IsUserDefined() && function->constantCount == 0) return true;
  // An emptied box empties the constants too, as long as they may be edited.
  if (!form().ReadOnly(kConstantsEdit)) {
    const std::string cleaned = CleanFunctionText(form().Text(kConstantsEdit));
    if (!platform::EqualsNoCase(cleaned, function->constants)) {
      const int before = CountListNames(function->constants);
      function->SetField(&FitFuncDef::constants, cleaned);
      if (CountListNames(cleaned) != before) BindFitFunction(fit_, Rebind::ChangedDefinition);
    }
  }
  return ApplyFunctionConstants(fit_, *function) == FitError::None;
}

// "Compile" first makes sure that the code is not being edited in the code editor.
bool InitPage::BuildInitialization(FitFuncDef& function, bool checked) {
  CNLCompileManager& compiler = fit_.library.Compiler();
  if (checked) return compiler.CompileChecked(function, CodeKind::Initialization);
  return compiler.FindOrCreate(function, CodeKind::Initialization).BuildCurrent(function);
}

// The page is read back first, so that the editor gets the code as it stands.
void InitPage::OpenInEditor() {
  if (!Close()) return;
  FitFuncDef* function = fit_.Function();
  if (function == nullptr || (function->compileInitialization & 1) == 0) return;
  OpenCodeInEditor(fit_.library, *function, CodeKind::Initialization);
}

void InitPage::ResetCompiled(std::initializer_list<CodeKind> kinds) {
  FitFuncDef* function = fit_.Function();
  if (function == nullptr) return;
  for (CodeKind kind : kinds) fit_.library.Compiler().ResetCompiledCode(*function, kind);
}

// Without datasets to run on, the user goes to choose them. The code itself runs when a
// session is open or the initialization is not automatic; otherwise starting the session below
// runs it.
std::string InitPage::RunCompiledInitialization(FitFuncDef& function) {
  Page target = Page::None;
  SelectFitDatasets(fit_, Questions::Ask, target);
  if (target == Page::Datasets) {
    window_.Post(static_cast<int>(PageCommand::Datasets));
    return {};
  }
  std::string result(kCompiledMessage);
  if ((fit_.session.active || function.autoInitialize == 0) &&
      RunParameterInitialization(fit_) != FitError::None)
    result = ErrorText(FitError::RoutineFailed);
  RunFitIterations(fit_, {.kind = RunKind::Iterate, .count = 0});
  return result;
}

void InitPage::Execute(bool compileOnly) {
  if (!Close()) return;
  FitFuncDef* function = fit_.Function();
  if (function == nullptr) return;
  if ((function->compileInitialization & 1) != 0) {
    std::string result(kCompiledMessage);
    if (!BuildInitialization(*function, compileOnly)) {
      result = ErrorText(FitError::BuildFailed);
    } else if (compileOnly) {
      host().Beep();
    } else {
      result = RunCompiledInitialization(*function);
    }
    if (!result.empty()) host().ShowStatus(result);
  } else {
    fit_.host.RunScript(function->parameterInitialization);
  }
  ShowParameters();
}

void InitPage::OnCommand(int id, Notification notification) {
  if (ScrollRows(id, notification)) return;
  ShowControlTip(id, notification);
  switch (id) {
    case kInitCodeEdit:
      if (notification != Notification::Changed) return;
      textEdited_ = true;
      ResetCompiled({CodeKind::Initialization});
      return;
    case kConstantsEdit:
      // The constants are declared in both routines.
      if (notification == Notification::Changed)
        ResetCompiled({CodeKind::Function, CodeKind::Initialization});
      return;
    case kUseCInitBox:
      if (notification == Notification::Clicked)
        EnableCompiledCommands(form().IsChecked(kUseCInitBox));
      return;
    case kInitCodeEditorButton:
      if (notification == Notification::Clicked) OpenInEditor();
      return;
    case kExecuteButton:
    case kCompileInitButton:
      if (notification == Notification::Clicked) Execute(id == kCompileInitButton);
      return;
  }
}

}  // namespace kavolt::fit
