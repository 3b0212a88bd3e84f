#include "fit/pages/select_function_page.h"

#include <algorithm>

#include "fit/engine/library/definition_file.h"
#include "fit/engine/library/function_files.h"
#include "fit/engine/library/previews.h"
#include "fit/engine/run/function_selection.h"
#include "fit/engine/run/session.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/attention_message.h"
#include "fit/pages/page_table.h"
#include "fit/pages/preview_control.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
using PreviewKind = PageMemory::Preview;
namespace style = platform::forms::style;

constexpr char kCategorySection[] = "Category";
constexpr char kDeleteFittedFunction[] =
    "You are now fitting function '%s'. Do you really want to delete it?";
constexpr std::string_view kYes = "Yes";
constexpr std::string_view kNo = "No";

// The formula display: the definition's text, which it also shows for a picture it cannot draw.
constexpr std::uint32_t kPreviewStyle =
    style::kMultiline | style::kReadOnly | style::kVScroll | style::kHScroll;

constexpr ControlTemplate kFullControls[] = {
    {-1, ControlKind::Label, "Categories", 0, {5, 3, 90, 9}},
    {kCategoryList, ControlKind::ListBox, "", style::kVScroll, {5, 13, 90, 90}},
    {-1, ControlKind::Label, "Functions", 0, {100, 3, 145, 9}},
    {kFunctionList, ControlKind::ListBox, "", style::kVScroll, {100, 13, 145, 90}},
    {kDescription, ControlKind::Label, "", 0, {5, 106, 240, 18}},
    {kEquationRadio, ControlKind::RadioButton, "Equation", style::kGroup, {5, 127, 60, 10}},
    {kCurveRadio, ControlKind::RadioButton, "Sample Curve", 0, {70, 127, 70, 10}},
    {kFileRadio, ControlKind::RadioButton, "Function File", 0, {145, 127, 70, 10}},
    {kPreviewArea, ControlKind::Edit, "", kPreviewStyle, {5, 140, 240, 86}},
};

constexpr ControlTemplate kBasicControls[] = {
    {kFunctionList, ControlKind::ListBox, "", style::kVScroll, {0, 0, 98, 54}},
    {kPreviewArea, ControlKind::Edit, "", kPreviewStyle, {100, 0, 100, 54}},
    {kDescription, ControlKind::Edit, "", style::kReadOnly | style::kMultiline, {0, 56, 98, 21}},
    {kEquationRadio, ControlKind::RadioButton, "Equation", style::kGroup, {102, 56, 48, 10}},
    {kCurveRadio, ControlKind::RadioButton, "Curve", 0, {152, 56, 46, 10}},
    {kFileRadio, ControlKind::RadioButton, "File", 0, {102, 67, 48, 10}},
    {kNewButton, ControlKind::Button, "New...", 0, {0, 79, 48, 12}},
    {kEditButton, ControlKind::Button, "Edit...", 0, {50, 79, 48, 12}},
    {kStartFittingButton, ControlKind::Button, "Start Fitting...", 0, {100, 79, 100, 12}},
    {kSelectDatasetButton, ControlKind::Button, "Select Dataset...", 0, {0, 93, 98, 12}},
    {kMoreButton, ControlKind::Button, "More...", 0, {100, 93, 48, 12}},
    {kCloseButton, ControlKind::Button, "Close", 0, {152, 93, 48, 12}},
};

constexpr DialogTemplate kFullTemplate{"", {250, 231}, {}, kFullControls};
constexpr DialogTemplate kBasicTemplate{"", {200, 105}, {}, kBasicControls};

constexpr int kPreviewRadios[] = {kEquationRadio, kCurveRadio, kFileRadio};

int IndexOf(std::span<const std::string> items, std::string_view text) {
  const auto found = std::ranges::find_if(
      items, [&](const std::string& item) { return platform::EqualsNoCase(item, text); });
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// The entry at the position of one that was removed, or the one before it at the end.
int NeighbourOf(int removed, int remaining) { return std::min(removed, remaining - 1); }

}  // namespace

const DialogTemplate& SelectFunctionTemplate(bool basic) {
  return basic ? kBasicTemplate : kFullTemplate;
}

std::vector<std::string> ListCategories(const FitObject& fit) {
  std::vector<std::string> names;
  const platform::IniFile settings = fit.library.ReadSettings();
  for (const auto& entry : settings.Entries(kCategorySection)) names.emplace_back(entry.key);
  if (names.empty()) names.emplace_back(kBasicCategory);
  return names;
}

void SelectFunctionPage::OnInit() {
  NameUnlabelledBoxes();
  Init();
}

void SelectFunctionPage::NameUnlabelledBoxes() {
  const bool basic = window_.BasicMode();
  // The full page's labels name its list and show its description.
  form().SetName(kPreviewArea, basic ? kFormulaName : kDefinitionName);
  form().SetName(kFunctionList, basic ? kFunctionListName : "");
  NameDescription();
}

// The full page's description is a label that a screen reader says by its text; while it has
// none it is heard by what it is.
void SelectFunctionPage::NameDescription() {
  const bool byText = !window_.BasicMode() && !form().Text(kDescription).empty();
  form().SetName(kDescription, byText ? "" : kDescriptionName);
}

void SelectFunctionPage::Init() {
  if (!window_.BasicMode()) FillCategories();
  FunctionLibrary& library = fit_.library;
  // A session keeps its function's table; otherwise the category is read afresh, unless its
  // table is loaded and has the current function.
  if (!fit_.session.active && (library.Functions().empty() || fit_.Function() == nullptr)) {
    library.LoadCategoryFunctions(library.funcGroup);
    library.SetCurrent(library.FindFitFuncByName(library.DefaultFunction()));
  }
  PageMemory& memory = window_.Memory();
  if (!window_.ModeSwitching() || memory.remembered == nullptr)
    memory.remembered = std::make_shared<RememberedFunction>(fit_);
  RefreshFunctionLists();
  host().Focus(kFunctionList);
}

void SelectFunctionPage::FillCategories() {
  const std::vector<std::string> names = ListCategories(fit_);
  form().SetItems(kCategoryList, names);
  form().Select(kCategoryList, IndexOf(names, fit_.library.funcGroup));
}

void SelectFunctionPage::RefreshFunctionLists() {
  std::vector<std::string> names;
  int current = -1;
  for (const auto& function : fit_.library.Functions()) {
    if (function.get() == fit_.Function()) current = static_cast<int>(names.size());
    names.push_back(function->name);
  }
  const bool any = !names.empty();
  form().SetItems(kFunctionList, std::move(names));
  form().Enable(kFunctionList, any);
  form().Select(kFunctionList, current);
  ShowSelectedFunction();
}

void SelectFunctionPage::ShowSelectedFunction() {
  window_.UpdateCommandStates();
  const bool basic = window_.BasicMode();
  FitFuncDef* function = fit_.Function();
  if (function == nullptr) {
    form().SetText(kPreviewArea, {});
    window_.ShowNoFormula();
    for (int radio : kPreviewRadios) form().Enable(radio, false);
    if (basic)
      for (int button : {kStartFittingButton, kSelectDatasetButton, kEditButton})
        form().Enable(button, false);
    return;
  }
  if (basic)
    for (int button : {kStartFittingButton, kSelectDatasetButton, kNewButton, kEditButton})
      form().Enable(button, true);
  FitFuncDefCheckPreviews(fit_.host, *function, EnsureEquationFonts());
  form().SetText(kDescription, function->description);
  NameDescription();
  form().Enable(kEquationRadio, function->hasPicture);
  form().Enable(kCurveRadio, function->hasCurve);

  PreviewKind& preview = window_.Memory().preview;
  const bool hidesFile = basic && function->type == Keyword::BuiltIn;
  form().Enable(kFileRadio, !hidesFile);
  if (hidesFile && preview == PreviewKind::File)
    preview = function->hasPicture ? PreviewKind::Equation : PreviewKind::Curve;
  if ((preview == PreviewKind::Equation && !function->hasPicture) ||
      (preview == PreviewKind::Curve && !function->hasCurve))
    preview = PreviewKind::File;
  for (int i = 0; i < 3; ++i) form().SetChecked(kPreviewRadios[i], static_cast<int>(preview) == i);
  // The basic page shows the formula only.
  form().SetText(kPreviewArea, basic ? function->formula
                                     : WriteDefinition(*function, &fit_.library.controlDefaults));
  window_.ShowFormulaPicture(function->path, preview);
}

void SelectFunctionPage::LoadCategory(const std::string& name) {
  FunctionLibrary& library = fit_.library;
  library.LoadCategoryFunctions(name);
  library.SetCurrent(library.FindFitFuncByName(library.DefaultFunction()));
}

void SelectFunctionPage::ChooseCategory() {
  window_.PromptSaveModified();
  const std::string name(form().SelectedItem(kCategoryList));
  if (form().Selection(kCategoryList) < 0) return;
  LoadCategory(name);
  RefreshFunctionLists();
}

void SelectFunctionPage::ChooseFunction() {
  const int chosen = form().Selection(kFunctionList);
  const auto functions = fit_.library.Functions();
  fit_.library.SetCurrent(
      chosen >= 0 && chosen < static_cast<int>(functions.size()) ? functions[chosen] : nullptr);
  fit_.library.SaveDefaultFunction();
  ShowSelectedFunction();
}

void SelectFunctionPage::OnCommand(int id, Notification notification) {
  ShowControlTip(id, notification);
  switch (id) {
    case kCategoryList:
      if (notification == Notification::SelectionChanged) ChooseCategory();
      return;
    case kFunctionList:
      if (notification == Notification::SelectionChanged) ChooseFunction();
      return;
    default:
      break;
  }
  // The buttons act when pressed; the focus passing over them does nothing.
  if (notification != Notification::Clicked) return;
  switch (id) {
    case kEquationRadio:
    case kCurveRadio:
    case kFileRadio:
      window_.Memory().preview = static_cast<PreviewKind>(id - kEquationRadio);
      ShowSelectedFunction();
      return;
    case kCloseButton:
      window_.CloseWindow();
      return;
    case kNewButton:
      window_.Post(static_cast<int>(PageCommand::NewFunction));
      return;
    case kEditButton:
      window_.Post(static_cast<int>(PageCommand::EditFunction));
      return;
    case kStartFittingButton:
      window_.Post(static_cast<int>(PageCommand::Fitting));
      return;
    case kMoreButton:
      window_.Post(kMoreButton);
      return;
    case kSelectDatasetButton:
      window_.Post(static_cast<int>(PageCommand::Datasets));
      return;
  }
}

bool SelectFunctionPage::ConfirmLeave() {
  const auto& remembered = window_.Memory().remembered;
  return remembered == nullptr || remembered->ConfirmFunctionChange();
}

bool SelectFunctionPage::Close() {
  if (window_.ModeSwitching()) return true;
  std::shared_ptr<RememberedFunction> remembered = std::move(window_.Memory().remembered);
  return remembered == nullptr || remembered->Commit() == FitError::None;
}

void SelectFunctionPage::RunMenuCommand(int id) {
  switch (static_cast<WindowCommand>(id)) {
    case WindowCommand::NewCategory:
      NewCategory();
      break;
    case WindowCommand::RenameCategory:
      RenameSelectedCategory();
      break;
    case WindowCommand::DeleteCategory:
      DeleteSelectedCategory();
      break;
    case WindowCommand::DeleteFunction:
      DeleteSelectedFunction();
      break;
    case WindowCommand::AddFunctions:
      AddFunctionsToCategory();
      break;
    default:
      break;
  }
}

int SelectFunctionPage::NewCategory() {
  if (!window_.EndSession(true)) return 1;
  const std::vector<std::string> existing = ListCategories(fit_);
  const std::optional<std::string> name = window_.AskCategoryName({}, existing);
  if (!name.has_value()) return 0;
  // zave.ini first: a category that cannot be written is not shown either.
  if (!fit_.library.AddCategory(*name)) return 1;
  LoadCategory(*name);
  fit_.library.fitFlags = 0;
  FillCategories();
  RefreshFunctionLists();
  return 0;
}

int SelectFunctionPage::RenameSelectedCategory() {
  const int selected = form().Selection(kCategoryList);
  if (selected < 0) return -1;
  if (!window_.EndSession(true)) return 1;
  const std::string old(form().SelectedItem(kCategoryList));
  const std::optional<std::string> name = window_.AskCategoryName(old, ListCategories(fit_));
  if (!name.has_value()) return 0;
  if (!fit_.library.RenameCategory(old, *name)) return 1;
  FillCategories();
  form().Select(kCategoryList, IndexOf(form().Items(kCategoryList), *name));
  return 0;
}

int SelectFunctionPage::DeleteSelectedCategory() {
  const int selected = form().Selection(kCategoryList);
  if (selected < 0) return -1;
  if (!window_.EndSession(true)) return 1;
  const std::string name(form().SelectedItem(kCategoryList));
  const std::string_view answers[] = {kYes, kNo};
  if (host().Ask(kDeleteCategoryCaption, name, answers) != 0) return -1;
  if (!fit_.library.DeleteCategory(name)) return 1;
  const std::vector<std::string> remaining = ListCategories(fit_);
  const int next = NeighbourOf(selected, static_cast<int>(remaining.size()));
  form().SetItems(kCategoryList, remaining);
  form().Select(kCategoryList, next);
  if (next >= 0) LoadCategory(remaining[next]);
  RefreshFunctionLists();
  return 0;
}

int SelectFunctionPage::DeleteSelectedFunction() {
  const int selected = form().Selection(kFunctionList);
  const auto functions = fit_.library.Functions();
  if (selected < 0 || selected >= static_cast<int>(functions.size())) return -1;
  const FunctionLibrary::Definition function = functions[selected];
  const std::string_view answers[] = {kYes, kNo};
  if (fit_.session.active && fit_.bound == function) {
    const std::string question =
        FormatMessage(kDeleteFittedFunction, {function->name.c_str(), nullptr, nullptr});
    if (host().Ask({}, question, answers) != 0) return -1;
    EndFitSession(fit_, kAllActions);
    window_.Memory().remembered.reset();
  } else if (host().Ask(kDeleteFunctionCaption, function->name, answers) != 0) {
    return -1;
  }
  const std::string category = fit_.library.funcGroup;
  if (!fit_.library.ChangeSettings(
          [&](platform::IniFile& ini) { ini.RemoveKey(category, function->name); }))
    return -1;
  fit_.library.RemoveFunction(*function);
  const auto remaining = fit_.library.Functions();
  const int next = NeighbourOf(selected, static_cast<int>(remaining.size()));
  fit_.library.SetCurrent(next >= 0 ? remaining[next] : nullptr);
  RefreshFunctionLists();
  return 0;
}

int SelectFunctionPage::AddFunctionsToCategory() {
  CNLStdio files(fit_.library);
  if (!files.AddFunctionFiles(fit_.library.funcGroup)) return 1;
  Init();
  return 0;
}

}  // namespace kavolt::fit
