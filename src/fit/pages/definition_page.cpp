#include "fit/pages/definition_page.h"

#include <fmt/format.h>

#include <algorithm>

#include "fit/engine/library/compiled_code.h"
#include "fit/engine/library/definition_checks.h"
#include "fit/engine/library/definition_file.h"
#include "fit/engine/library/function_files.h"
#include "fit/engine/library/lists.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/function_selection.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/fitter_strings.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

constexpr char kDefinitionHeading[] = "Definition:";
constexpr char kDescriptionHeading[] = "Description:";

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;

constexpr std::uint32_t kEdit = style::kAutoHScroll;
constexpr std::uint32_t kTextArea = style::kMultiline | style::kVScroll | style::kWantReturn;

constexpr ControlTemplate kAdvancedControls[] = {
    {-1, ControlKind::Label, "Name", 0, {5, 7, 45, 9}},
    {kNameEdit, ControlKind::Edit, "", kEdit, {52, 5, 90, 13}},
    {-1, ControlKind::Label, "Type", 0, {148, 7, 25, 9}},
    {kTypeList, ControlKind::DropList, "", 0, {175, 5, 70, 60}},
    {kBuiltInLabel, ControlKind::Label, "Built-in Function", style::kHidden, {175, 7, 70, 9}},
    {-1, ControlKind::Label, "Number of Parameters", 0, {5, 24, 80, 9}},
    {kParameterCountList, ControlKind::DropList, "", style::kVScroll, {88, 22, 40, 80}},
    {kUserNamesBox, ControlKind::CheckBox, "User Defined Param. Names", 0, {135, 23, 110, 10}},
    {-1, ControlKind::Label, "Parameter Names", 0, {5, 40, 70, 9}},
    {kParameterNamesEdit, ControlKind::Edit, "", kEdit | style::kReadOnly, {78, 38, 167, 13}},
    {-1, ControlKind::Label, "Independent Var.", 0, {5, 56, 70, 9}},
    {kIndependentEdit, ControlKind::Edit, "", kEdit, {78, 54, 167, 13}},
    {-1, ControlKind::Label, "Dependent Var.", 0, {5, 72, 70, 9}},
    {kDependentEdit, ControlKind::Edit, "", kEdit, {78, 70, 167, 13}},
    {kFormLabel, ControlKind::Label, "Form", 0, {5, 90, 25, 9}},
    {kFormList, ControlKind::DropList, "", 0, {32, 88, 70, 60}},
    {kSourceEdit, ControlKind::Edit, "", kEdit | style::kHidden, {32, 88, 110, 13}},
    {kDerivativesBox, ControlKind::CheckBox, "Derivatives", 0, {110, 89, 55, 10}},
    {kUseCBox, ControlKind::CheckBox, "Use Kavolt C", 0, {170, 89, 75, 10}},
    {kDefinitionLabel, ControlKind::Label, kDefinitionHeading, 0, {5, 104, 240, 9}},
    {kFormulaEdit, ControlKind::Edit, "", kTextArea | style::kHScroll, {5, 114, 240, 80}},
    {kSaveButton, ControlKind::Button, "Save", 0, {5, 212, 40, 14}},
    {kSaveAsButton, ControlKind::Button, "Save As", 0, {48, 212, 40, 14}},
    {kCancelButton, ControlKind::Button, "Cancel", 0, {91, 212, 40, 14}},
    {kFileButton, ControlKind::Button, "File", 0, {134, 212, 36, 14}},
    {kCompileButton, ControlKind::Button, "Compile", style::kHidden, {134, 196, 36, 14}},
    {kCodeEditorButton,
     ControlKind::Button,
     "Edit in Code Loom",
     style::kDisabled,
     {173, 212, 72, 14}},
};

constexpr ControlTemplate kBasicControls[] = {
    {-1, ControlKind::Label, "Name", 0, {0, 2, 25, 9}},
    {kNameEdit, ControlKind::Edit, "", kEdit, {27, 0, 70, 12}},
    {-1, ControlKind::Label, "Type", 0, {100, 2, 20, 9}},
    {kTypeList, ControlKind::DropList, "", 0, {122, 0, 78, 60}},
    {kBuiltInLabel, ControlKind::Label, "Built-in Function", style::kHidden, {122, 2, 78, 9}},
    {-1, ControlKind::Label, "Number of Parameters", 0, {0, 16, 75, 9}},
    {kParameterCountList, ControlKind::DropList, "", style::kVScroll, {78, 14, 30, 80}},
    {kUserNamesBox, ControlKind::CheckBox, "User Defined Names", 0, {112, 15, 88, 10}},
    {-1, ControlKind::Label, "Parameter Names", 0, {0, 30, 60, 9}},
    {kParameterNamesEdit, ControlKind::Edit, "", kEdit | style::kReadOnly, {62, 28, 138, 12}},
    {-1, ControlKind::Label, "Independent Var.", 0, {0, 44, 60, 9}},
    {kIndependentEdit, ControlKind::Edit, "", kEdit, {62, 42, 138, 12}},
    {-1, ControlKind::Label, "Dependent Var.", 0, {0, 58, 60, 9}},
    {kDependentEdit, ControlKind::Edit, "", kEdit, {62, 56, 138, 12}},
    {kFormLabel, ControlKind::Label, "Form", 0, {0, 72, 25, 9}},
    {kFormList, ControlKind::DropList, "", 0, {27, 70, 70, 60}},
    {kSourceEdit, ControlKind::Edit, "", kEdit | style::kHidden, {27, 70, 100, 12}},
    {kDefinitionLabel, ControlKind::Label, kDefinitionHeading, 0, {0, 84, 200, 9}},
    {kFormulaEdit, ControlKind::Edit, "", kTextArea, {0, 94, 200, 38}},
    {kSaveButton, ControlKind::Button, "Save", 0, {0, 136, 38, 13}},
    {kCancelButton, ControlKind::Button, "Cancel", 0, {40, 136, 38, 13}},
    {kAcceptButton, ControlKind::Button, "Accept", 0, {80, 136, 38, 13}},
    {kDefinitionMoreButton, ControlKind::Button, "More...", 0, {120, 136, 38, 13}},
};

constexpr ControlTemplate kFileTextControls[] = {
    {kFileTextEdit, ControlKind::Edit, "", kTextArea | style::kHScroll, {5, 5, 240, 203}},
    {kFormViewButton, ControlKind::Button, "Form", 0, {5, 212, 40, 14}},
    {kFileSaveButton, ControlKind::Button, "Save", style::kHidden, {48, 212, 40, 14}},
    {kFileCancelButton, ControlKind::Button, "Cancel", 0, {91, 212, 40, 14}},
    {kSaveAsButton, ControlKind::Button, "Save As", style::kHidden, {134, 212, 40, 14}},
};

constexpr DialogTemplate kAdvanced{"", {250, 231}, {}, kAdvancedControls};
constexpr DialogTemplate kBasic{"", {200, 150}, {}, kBasicControls};
constexpr DialogTemplate kFileText{"", {250, 231}, {}, kFileTextControls};

struct TypeName {
  Keyword type;
  std::string_view text;
};
constexpr TypeName kTypes[] = {
    {Keyword::BuiltIn, "Built-in"},
    {Keyword::UserDefined, "User-Defined"},
    {Keyword::ExternalDll, "External DLL"},
};
constexpr std::string_view kForms[] = {"Expression", "Y-Script", "Equations"};
constexpr int kFirstForm = static_cast<int>(Keyword::Expression);
constexpr std::string_view kDefaultBinding = "default";
constexpr char kDefaultIndependent[] = "x";
constexpr char kDefaultDependent[] = "y";
constexpr char kFirstParameter[] = "P1";
constexpr int kNamesShownBeforeEllipsis = 10;

// What a change concerns: the function's code, or its initialization code too.
constexpr CodeKind kFunctionCode[] = {CodeKind::Function};
constexpr CodeKind kAllCode[] = {CodeKind::Function, CodeKind::Initialization};

Keyword TypeOfText(std::string_view text) {
  const auto* found = std::ranges::find(kTypes, text, &TypeName::text);
  return found == std::end(kTypes) ? Keyword::UserDefined : found->type;
}

std::string_view TextOfType(Keyword type) {
  const auto* found = std::ranges::find(kTypes, type, &TypeName::type);
  return found == std::end(kTypes) ? std::string_view{} : found->text;
}

bool IsDefaultBinding(std::string_view value) {
  return value.empty() || platform::EqualsNoCase(value, kDefaultBinding);
}

// A list with at least one name: the one given when it is empty.
std::string AtLeastOne(std::string_view list, const char* fallback) {
  return ListItems(list).empty() ? std::string(fallback) : std::string(list);
}

int CountOf(std::string_view list) { return std::max(CountListNames(list), 1); }

// The initial value of a parameter that has none yet: missing, and varied.
constexpr std::string_view kUnsetInitialValue = "--(V)";

// A list with at least `count` entries: those it has, then `filler` for each one it lacks.
std::string WithEntries(std::string_view list, int count, std::string_view filler) {
  const std::vector<std::string_view> items = ListItems(list);
  if (std::ssize(items) >= count) return std::string(list);
  std::vector<std::string> entries(items.begin(), items.end());
  while (static_cast<int>(entries.size()) < count) entries.emplace_back(filler);
  return Join(entries, ',');
}

}  // namespace

std::string DisplayVariableList(std::string_view stored) {
  std::vector<std::string> shown;
  for (std::string_view item : ListItems(stored)) {
    const std::string_view value = ItemValue(item);
    shown.push_back(IsDefaultBinding(value)
                        ? std::string(ItemName(item))
                        : std::string(ItemName(item)) + "=" + std::string(value));
  }
  return Join(shown, ',');
}

std::string StoredVariableList(std::string_view shown, int count) {
  std::vector<std::string> stored;
  for (std::string_view item : ListItems(shown)) {
    if (static_cast<int>(stored.size()) >= count) break;
    const std::string_view value = ItemValue(item);
    std::string entry = std::string(platform::Trim(ItemName(item))) + "=";
    if (!IsDefaultBinding(value)) entry += value;
    stored.push_back(std::move(entry));
  }
  return Join(stored, ',');
}

std::string DefaultParameterNames(int count) {
  std::string names;
  for (int i = 1; i < count; ++i) {
    if (i == kNamesShownBeforeEllipsis) {
      names += "...,";
      break;
    }
    names += "P" + std::to_string(i) + ",";
  }
  return names + "P" + std::to_string(count);
}

const DialogTemplate& DefinitionTemplate(bool fileText, bool basic) {
  if (basic) return kBasic;
  return fileText ? kFileText : kAdvanced;
}

DefinitionPage::DefinitionPage(FitObject& fit, PageWindow& window, bool creating)
    : fit_(fit), window_(window), creating_(creating) {
  PageMemory& memory = window_.Memory();
  window_.SavedFlag() = false;
  if (creating_) memory.cancelNew = false;
  FunctionLibrary& library = fit_.library;
  if (window_.FormFileSwitch()) {
    // Only the view changes; the copy stays.
    memory.fileText = !memory.fileText;
    window_.FormFileSwitch() = false;
  } else if (!window_.ModeSwitching() || library.Current() == nullptr) {
    memory.definitionOrigin = library.ShareCurrent();
    if (creating_) {
      library.SetCurrent(library.NewFitFuncDef());
      library.Current()->isNew = true;
      memory.definitionTemporary = true;
    } else if (memory.definitionOrigin != nullptr) {
      library.SetCurrent(std::make_shared<FitFuncDef>(*memory.definitionOrigin));
      memory.definitionTemporary = false;
    }
    memory.fileText = false;
  }
  if (window_.BasicMode()) memory.fileText = false;
}

const DialogTemplate& DefinitionPage::Template() const {
  return DefinitionTemplate(window_.Memory().fileText, window_.BasicMode());
}

FitFuncDef& DefinitionPage::Working() const { return *fit_.library.Current(); }

void DefinitionPage::OnInit() {
  Fill();
  host().Focus(window_.Memory().fileText ? kFileTextEdit : kFormulaEdit);
}

// Loading the controls changes no text of the function, so its compiled code stays.
void DefinitionPage::Fill() {
  if (fit_.library.Current() == nullptr) return;
  const auto hold = fit_.library.Compiler().SuspendNotices();
  if (window_.Memory().fileText) {
    form().SetText(kFileTextEdit, WriteDefinition(Working(), &fit_.library.controlDefaults));
  } else {
    FillForm();
  }
  SetDefinePageReadOnly(IsCodeFunctionUserOwned());
}

// Built-in and external functions, locked categories, and code that the code editor has open
// are only shown.
bool DefinitionPage::IsCodeFunctionUserOwned() const {
  return !Working().IsUserDefined() || fit_.library.AreDefinitionsLocked() ||
         fit_.library.Compiler().IsSourceOpen(Working(), CodeKind::Function);
}

void DefinitionPage::SetDefinePageReadOnly(bool readOnly) {
  const FitFuncDef& function = Working();
  const bool hasFile = !function.path.empty() && !creating_;
  for (int id : {kIndependentEdit, kDependentEdit, kFormulaEdit, kSourceEdit, kFileTextEdit})
    form().SetReadOnly(id, readOnly);
  form().SetReadOnly(kNameEdit, readOnly || hasFile);
  form().SetReadOnly(kParameterNamesEdit,
                     readOnly || function.namingMethod != Keyword::UserDefined);
  form().Enable(kUserNamesBox, !readOnly);
  form().Enable(kTypeList, !readOnly);
  form().Enable(kUseCBox, !readOnly);
  form().Enable(kParameterCountList, !readOnly && !form().IsChecked(kUserNamesBox));
  // A locked category's functions are only shown: nothing on the page saves or cancels.
  if (fit_.library.AreDefinitionsLocked()) {
    for (int id : {kSaveButton, kCancelButton, kFileSaveButton, kFileCancelButton})
      form().Enable(id, !readOnly);
  }
  form().Enable(kCompileButton, function.IsCompiled());
  form().Enable(kCodeEditorButton, function.IsCompiled());
  EnableDerivativesBox(readOnly);
}

void DefinitionPage::SetCodeReadOnly(CodeKind kind, bool readOnly) {
  if (kind == CodeKind::Function && fit_.library.Current() != nullptr)
    SetDefinePageReadOnly(readOnly || IsCodeFunctionUserOwned());
}

void DefinitionPage::FillForm() {
  const FitFuncDef& function = Working();
  textEdited_ = false;
  form().SetText(kNameEdit, function.name);
  form().SetText(kParameterNamesEdit, function.names);
  form().SetLimit(kFormulaEdit, kFormulaLimit);
  form().SetText(kFormulaEdit, function.formula);
  form().SetText(kSourceEdit, function.source);
  form().SetText(kIndependentEdit, DisplayVariableList(function.independents));
  form().SetText(kDependentEdit, DisplayVariableList(function.dependents));

  if (function.type == Keyword::BuiltIn) {
    form().SetItems(kTypeList, {std::string(TextOfType(Keyword::BuiltIn))});
  } else {
    form().SetItems(kFormList, {kForms[0].data(), kForms[1].data(), kForms[2].data()});
    form().Select(kFormList, static_cast<int>(function.form) - kFirstForm);
    form().SetItems(kTypeList, {std::string(TextOfType(Keyword::UserDefined)),
                                std::string(TextOfType(Keyword::ExternalDll))});
  }
  const std::vector<std::string>& types = form().Items(kTypeList);
  const auto type = std::ranges::find(types, TextOfType(function.type));
  form().Select(kTypeList, type == types.end() ? 0 : static_cast<int>(type - types.begin()));
  form().SetChecked(kDerivativesBox, function.analyticDerivatives != Keyword::Off);
  form().SetChecked(kUseCBox, function.IsCompiled());
  ApplyTypeLayout(function.type);

  std::vector<std::string> counts;
  for (int n = 1; n <= kMaxParameterCount; ++n) counts.push_back(std::to_string(n));
  form().SetItems(kParameterCountList, std::move(counts));
  form().Select(kParameterCountList, std::max<int>(function.nParaDef, 1) - 1);
  form().SetChecked(kUserNamesBox, function.namingMethod == Keyword::UserDefined);
  ShowDefaultParamNames();
  ShowExampleFormula();
}

// Over a user's definition, an example formula in the names and the form chosen so far.
void DefinitionPage::ShowExampleFormula() {
  if (TypeOfText(form().SelectedItem(kTypeList)) != Keyword::UserDefined) return;
  FitFuncDef example = Working();
  example.names = form().Text(kParameterNamesEdit);
  example.independents = form().Text(kIndependentEdit);
  example.dependents = form().Text(kDependentEdit);
  example.form = ChosenForm();
  form().SetText(kDefinitionLabel, BuildDefaultFormulaText(example));
}

void DefinitionPage::ApplyTypeLayout(Keyword type) {
  const bool builtIn = type == Keyword::BuiltIn;
  const bool external = type == Keyword::ExternalDll;
  const bool user = type == Keyword::UserDefined;
  const char* heading = user ? kDefinitionHeading : kDescriptionHeading;
  form().SetText(kDefinitionLabel, heading);
  // The label shows an example formula while one is typed; the box keeps the heading's name.
  form().SetName(kFormulaEdit, platform::forms::SpokenLabel(heading));
  form().SetText(kFormLabel, external ? "DLL" : "Form");
  form().Show(kFormLabel, external || (user && !form().IsChecked(kUseCBox)));
  form().Show(kFormList, user && !form().IsChecked(kUseCBox));
  form().Show(kSourceEdit, external);
  form().Show(kTypeList, !builtIn);
  form().Show(kBuiltInLabel, builtIn);
  form().Show(kUseCBox, user);
  form().Show(kCodeEditorButton, user);
  form().Show(kDerivativesBox, user);
}

// Only the Equations and Y-Script forms can be compiled; compiled code has no form to choose,
// and its derivatives may be given.
void DefinitionPage::ApplyCompileOption() {
  const Keyword formKind = ChosenForm();
  if (form().IsChecked(kUseCBox) && !CanCompileForm(fit_.library.Ui(), formKind))
    form().SetChecked(kUseCBox, false);
  const bool compiled = form().IsChecked(kUseCBox);
  form().Enable(kCodeEditorButton, compiled);
  form().Show(kFormLabel, !compiled);
  form().Show(kFormList, !compiled);
  EnableDerivativesBox(IsCodeFunctionUserOwned());
}

// Derivatives can be given for compiled code and for a Y-Script, where the page may be edited.
void DefinitionPage::EnableDerivativesBox(bool readOnly) {
  form().Enable(kDerivativesBox,
                !readOnly && (form().IsChecked(kUseCBox) || ChosenForm() == Keyword::YScript));
}

Keyword DefinitionPage::ChosenForm() const {
  return static_cast<Keyword>(kFirstForm + std::max(form().Selection(kFormList), 0));
}

void DefinitionPage::ShowDefaultParamNames() {
  if (form().IsChecked(kUserNamesBox)) {
    form().Enable(kParameterCountList, false);
    form().SetReadOnly(kParameterNamesEdit, false);
    form().SetText(kParameterNamesEdit, Working().names);
    return;
  }
  form().Enable(kParameterCountList, true);
  form().SetReadOnly(kParameterNamesEdit, true);
  const int selected = form().Selection(kParameterCountList);
  form().SetText(kParameterNamesEdit, DefaultParameterNames(selected < 0 ? 1 : selected + 1));
}

bool DefinitionPage::ReadBack() {
  if (fit_.library.Current() == nullptr) return true;
  return window_.Memory().fileText ? ReadFileText() : ReadForm();
}

// The whole text is parsed, however long; a text that does not make a usable definition keeps
// the user on the page with the text as typed.
bool DefinitionPage::ReadFileText() {
  FitFuncDef& working = Working();
  const std::string& text = form().Text(kFileTextEdit);
  if (text == WriteDefinition(working, &fit_.library.controlDefaults)) return true;
  FitFuncDef parsed = ReadDefinition(text, fit_.library.controlDefaults);
  if (const std::optional<std::string> damage = FindDamage(parsed)) {
    host().Ask(kFitterCaption, *damage, {});
    return false;
  }
  parsed.path = working.path;
  parsed.isNew = working.isNew;
  parsed.isModified = true;
  FixCompileOptionForForm(fit_.host, parsed);
  working = std::move(parsed);
  return true;
}

bool DefinitionPage::ReadForm() {
  FitFuncDef& working = Working();
  const std::string name(platform::Trim(form().Text(kNameEdit)));
  if (!platform::EqualsNoCase(name, working.name) &&
      !CNLStdio(fit_.library).ValidateFunctionName(working, name))
    return false;
  if (!working.IsUserDefined()) return true;  // the rest is only shown

  const std::string independents = AtLeastOne(form().Text(kIndependentEdit), kDefaultIndependent);
  if (!CheckIndepVarCount(fit_.library.Ui(), independents)) return false;
  const std::string dependents = AtLeastOne(form().Text(kDependentEdit), kDefaultDependent);

  const bool userNames = form().IsChecked(kUserNamesBox);
  std::string names = form().Text(kParameterNamesEdit);
  int count = std::max(form().Selection(kParameterCountList), 0) + 1;
  if (userNames) {
    if (ListItems(names).empty()) names = kFirstParameter;
    count = CountOf(names);
  }
  const int independentCount = CountOf(independents);
  const int dependentCount = CountOf(dependents);
  const auto type = TypeOfText(form().SelectedItem(kTypeList));
  const Keyword formKind = ChosenForm();
  const auto naming = userNames ? Keyword::UserDefined : Keyword::DefaultNaming;
  if (count != working.nParaDef || independentCount != working.numIndep ||
      dependentCount != working.numDepend || type != working.type || formKind != working.form ||
      naming != working.namingMethod)
    working.isModified = true;
  working.nParaDef = static_cast<std::int16_t>(count);
  working.numIndep = static_cast<std::int16_t>(independentCount);
  working.numDepend = static_cast<std::int16_t>(dependentCount);
  working.type = type;
  working.form = formKind;
  working.namingMethod = naming;
  // The basic form has neither box: the function keeps its switches there.
  if (!window_.BasicMode()) {
    working.SetSwitch(&FitFuncDef::compile, form().IsChecked(kUseCBox));
    if (working.IsCompiled() || working.form == Keyword::YScript) {
      const Keyword derivatives = form().IsChecked(kDerivativesBox) ? Keyword::On : Keyword::Off;
      if (derivatives != working.analyticDerivatives) working.isModified = true;
      working.analyticDerivatives = derivatives;
    }
  }

  working.SetField(&FitFuncDef::independents, StoredVariableList(independents, independentCount));
  working.SetField(&FitFuncDef::dependents, StoredVariableList(dependents, dependentCount));
  if (textEdited_) {
    working.SetField(&FitFuncDef::formula, TrimTrailingBlanks(form().Text(kFormulaEdit)));
    textEdited_ = false;
  }
  // The names are stored whole, though the form may show only their ends, and every parameter
  // has an initial value.
  working.SetField(&FitFuncDef::names, userNames ? names : Join(working.ParameterNames(), ','));
  working.SetField(&FitFuncDef::initialValues,
                   WithEntries(working.initialValues, count, kUnsetInitialValue));
  working.SetField(&FitFuncDef::name, name);
  working.SetField(&FitFuncDef::source, form().Text(kSourceEdit));
  form().SetText(kIndependentEdit, DisplayVariableList(working.independents));
  form().SetText(kDependentEdit, DisplayVariableList(working.dependents));
  return true;
}

bool DefinitionPage::DiffersFromOrigin() const {
  const auto& origin = window_.Memory().definitionOrigin;
  return origin == nullptr || WriteDefinition(Working()) != WriteDefinition(*origin) ||
         Working().path != origin->path;
}

bool DefinitionPage::ConfirmLeave() {
  if (!ReadBack()) return false;
  const NameFault fault = CheckVariableNames(fit_.host, Working());
  if (fault == NameFault::None) return true;
  const std::string message(LoadLocalizedString(MessageFor(fault)));
  // Ok leaves the page anyway; Cancel stays to mend the names.
  const std::string_view answers[] = {FitterText(kOkString), FitterText(kCancelString)};
  return host().Ask(kFitterCaption, message, answers) == 0;
}

bool DefinitionPage::Close() {
  PageMemory& memory = window_.Memory();
  FunctionLibrary& library = fit_.library;
  if (creating_ && memory.cancelNew) {
    library.SetCurrent(memory.definitionOrigin);
    return true;
  }
  if (!ReadBack()) return false;
  bool& saved = window_.SavedFlag();
  if (creating_) {
    if (!memory.definitionTemporary) return true;
    const FunctionLibrary::Definition created = library.ShareCurrent();
    library.SetCurrent(memory.definitionOrigin);
    const RememberedFunction before(fit_);
    library.AddFitFuncToTable(created);
    memory.definitionTemporary = false;
    before.Commit();
    if (saved) {
      saved = false;
    } else {
      created->isModified = true;
    }
    return true;
  }
  if (window_.FormFileSwitch() || window_.ModeSwitching()) return true;
  const auto& origin = memory.definitionOrigin;
  if (origin != nullptr && DiffersFromOrigin()) {
    const bool wasSaved = saved || !Working().isModified;
    *origin = Working();
    library.SetCurrent(origin);
    BindFitFunction(fit_, Rebind::ChangedDefinition);
    origin->isModified = !wasSaved;
    saved = false;
  } else {
    library.SetCurrent(origin);
  }
  return true;
}

// The window closes while the page refuses: the table's function is current again.
void DefinitionPage::Abandon() {
  PageMemory& memory = window_.Memory();
  fit_.library.SetCurrent(memory.definitionOrigin);
  memory.definitionTemporary = false;
}

void DefinitionPage::Save(bool saveAs) {
  // The file dialog runs the events while it is open: nothing there may start a second save.
  if (saving_ || !ReadBack()) return;
  CNLStdio files(fit_.library);
  saving_ = true;
  const bool written = saveAs ? files.SaveFunctionAs(Working()) : files.SaveFunction(Working());
  saving_ = false;
  // A write that failed keeps the function marked as modified, and the page open.
  if (!written) return;
  // The file keeps the name the function had first, which may not be the name on the form.
  window_.Memory().notice = fmt::format("Saved in {}{}", Working().path, kDefinitionExtension);
  window_.SavedFlag() = true;
  window_.Post(static_cast<int>(PageCommand::EditFunction));
}

void DefinitionPage::Cancel() {
  if (creating_) {
    window_.Memory().cancelNew = true;
    window_.Post(static_cast<int>(PageCommand::SelectFunction));
    return;
  }
  ReadBack();
  const auto& origin = window_.Memory().definitionOrigin;
  if (origin != nullptr && DiffersFromOrigin()) {
    // A routine that was compiled from the changes, under either name, goes with them.
    ResetCompiled(kAllCode);
    Working() = *origin;
    ResetCompiled(kAllCode);
    Fill();
    return;
  }
  window_.Post(static_cast<int>(PageCommand::SelectFunction));
}

void DefinitionPage::OnCommand(int id, Notification notification) {
  ShowControlTip(id, notification);
  if (notification == Notification::Clicked) {
    Press(id);
    return;
  }
  switch (id) {
    case kFormulaEdit:
    case kFileTextEdit:
      if (notification != Notification::Changed) return;
      textEdited_ = true;
      ResetCompiled(kFunctionCode);
      return;
    case kNameEdit:
      // The code kept under the name typed so far, and under the function's own, is not its code.
      if (notification != Notification::Changed) return;
      ResetCompiled(form().Text(kNameEdit), kAllCode);
      ResetCompiled(kAllCode);
      return;
    case kTypeList:
      if (notification != Notification::SelectionChanged) return;
      ApplyTypeLayout(TypeOfText(form().SelectedItem(kTypeList)));
      ShowExampleFormula();
      ResetCompiled(kFunctionCode);
      return;
    case kParameterNamesEdit:
      if (notification != Notification::Changed) return;
      if (form().IsChecked(kUserNamesBox)) {
        form().Select(kParameterCountList, CountOf(form().Text(kParameterNamesEdit)) - 1);
        ResetCompiled(kAllCode);
      }
      ShowExampleFormula();
      return;
    case kParameterCountList:
      if (notification != Notification::SelectionChanged) return;
      ShowDefaultParamNames();
      ResetCompiled(kAllCode);
      ShowExampleFormula();
      return;
    case kDependentEdit:
    case kFormList:
      if (notification != Notification::Changed && notification != Notification::SelectionChanged)
        return;
      ShowExampleFormula();
      if (id != kFormList) return;
      EnableDerivativesBox(IsCodeFunctionUserOwned());
      ResetCompiled(kFunctionCode);
      return;
    case kIndependentEdit:
      if (notification != Notification::Changed) return;
      // Curves are simulated for one independent variable only.
      window_.EnableCommand(static_cast<int>(PageCommand::Simulate),
                            form().Text(kIndependentEdit).find(',') == std::string::npos);
      ShowExampleFormula();
      return;
  }
}

// A press of a button or a box; the focus passing over them does nothing.
void DefinitionPage::Press(int id) {
  switch (id) {
    case kUseCBox:
      ApplyCompileOption();
      return;
    case kUserNamesBox:
      if (!form().IsChecked(kUserNamesBox))
        Working().SetField(&FitFuncDef::names, form().Text(kParameterNamesEdit));
      ShowDefaultParamNames();
      ResetCompiled(kAllCode);
      ShowExampleFormula();
      return;
    case kSaveButton:
    case kFileSaveButton:
      Save(false);
      return;
    case kSaveAsButton:
      Save(true);
      return;
    case kCancelButton:
    case kFileCancelButton:
      Cancel();
      return;
    case kAcceptButton:
      window_.Post(static_cast<int>(PageCommand::SelectFunction));
      return;
    case kFileButton:
    case kFormViewButton:
      window_.FormFileSwitch() = true;
      window_.Post(
          static_cast<int>(creating_ ? PageCommand::NewFunction : PageCommand::EditFunction));
      return;
    case kDefinitionMoreButton:
      window_.Post(kDefinitionMoreButton);
      return;
    case kCompileButton:
    case kCodeEditorButton:
      WorkOnCode(id);
      return;
  }
}

void DefinitionPage::ResetCompiled(const std::string& name, std::span<const CodeKind> kinds) {
  for (CodeKind kind : kinds) fit_.library.Compiler().ResetCompiledCodeByName(name, kind);
}

void DefinitionPage::ResetCompiled(std::span<const CodeKind> kinds) {
  if (fit_.library.Current() != nullptr) ResetCompiled(Working().name, kinds);
}

// The code is that of the page as it stands, under a name of the table: a new function is put
// into the table first.
void DefinitionPage::WorkOnCode(int button) {
  PageMemory& memory = window_.Memory();
  if (creating_ && memory.definitionTemporary) {
    memory.cancelNew = false;
    if (!Close()) return;
  } else if (!ReadBack()) {
    return;
  }
  FitFuncDef* function = fit_.library.Current();
  if (function == nullptr || !function->IsCompiled()) return;
  CNLCompileManager& compiler = fit_.library.Compiler();
  if (button == kCodeEditorButton) {
    OpenCodeInEditor(fit_.library, *function, CodeKind::Function);
    return;
  }
  if (!compiler.CompileChecked(*function, CodeKind::Function)) {
    host().ShowStatus(ErrorText(FitError::BuildFailed));
    return;
  }
  host().ShowStatus(kCompiledMessage);
  host().Beep();
}

}  // namespace kavolt::fit
