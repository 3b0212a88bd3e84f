#include "fit/pages/save_dialogs.h"

#include <algorithm>
#include <filesystem>

#include "fit/engine/library/function_files.h"
#include "fit/engine/state/fit_object.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;

constexpr ControlTemplate kAboutControls[] = {
    {kAboutTitle, ControlKind::Label, "Nonlinear Curve Fitter", style::kCenter, {10, 10, 160, 10}},
    {kAboutNotice,
     ControlKind::Label,
     "Part of Kavolt, for graphing and data analysis.",
     style::kCenter,
     {10, 26, 160, 10}},
    {kAboutAddress,
     ControlKind::Label,
     "Fits functions of one or more variables to data.",
     style::kCenter,
     {10, 40, 160, 10}},
    {-1, ControlKind::Frame, "", 0, {10, 56, 160, 1}},
    {kAboutClose, ControlKind::DefaultButton, "OK", 0, {65, 64, 50, 14}},
};

constexpr ControlTemplate kUnsavedControls[] = {
    {kUnsavedHeading,
     ControlKind::Label,
     "New or modified functions have not been saved:",
     0,
     {7, 7, 200, 9}},
    {kUnsavedList,
     ControlKind::ListBox,
     "",
     style::kMultiSelect | style::kVScroll,
     {7, 19, 200, 80}},
    {kSaveAllButton, ControlKind::DefaultButton, "Save All", 0, {7, 105, 60, 14}},
    {kSaveSelectedButton, ControlKind::Button, "Save Selected", 0, {77, 105, 60, 14}},
    {kDiscardAllButton, ControlKind::Button, "Discard All", 0, {147, 105, 60, 14}},
};

constexpr ControlTemplate kExistsControls[] = {
    {kExistsText,
     ControlKind::Label,
     "You may enter a new name to avoid over writing existing file.",
     0,
     {7, 7, 236, 9}},
    {kNewPathEdit, ControlKind::Edit, "", style::kAutoHScroll, {7, 20, 236, 13}},
    {kExistsSave, ControlKind::Button, "Save", 0, {68, 40, 50, 14}},
    {kExistsCancel, ControlKind::DefaultButton, "Cancel", 0, {132, 40, 50, 14}},
};

constexpr DialogTemplate kAbout{"About", {180, 84}, {}, kAboutControls};
constexpr DialogTemplate kUnsaved{"Attention!", {214, 126}, {}, kUnsavedControls};
constexpr DialogTemplate kExists{"Warning:  File Already Exists", {250, 61}, {}, kExistsControls};

constexpr char kDefinitionExtension[] = ".fdf";

bool IsUnsaved(const FitFuncDef& function) { return function.isModified || function.isNew; }

std::string_view NameOfEntry(std::string_view entry) { return entry.substr(0, entry.find('\t')); }

}  // namespace

const DialogTemplate& AboutTemplate() { return kAbout; }
const DialogTemplate& UnsavedFunctionsTemplate() { return kUnsaved; }
const DialogTemplate& FileExistsTemplate() { return kExists; }

void AboutDialog::OnCommand(int id, Notification notification) {
  if (notification != Notification::Clicked) return;
  if (id == kAboutClose || id == platform::forms::kCancel) host().Close(0);
}

void FileExistsDialog::OnInit() { form().SetText(kNewPathEdit, function_.path); }

void FileExistsDialog::OnCommand(int id, Notification notification) {
  if (notification != Notification::Clicked) return;
  if (id == kExistsCancel || id == platform::forms::kCancel) {
    host().Close(static_cast<int>(ExistingFile::KeepUnsaved));
    return;
  }
  if (id != kExistsSave) return;
  // The path is taken whole, however long.
  const std::string& typed = form().Text(kNewPathEdit);
  if (typed == function_.path) {
    host().Close(static_cast<int>(ExistingFile::Overwrite));
    return;
  }
  function_.SetField(&FitFuncDef::path, typed);
  host().Close(static_cast<int>(ExistingFile::NewPath));
}

bool SaveFunctionWithCheck(FitObject& fit, FitFuncDef& function, const FileExistsAsker& ask) {
  while (function.isNew && !function.path.empty()) {
    std::error_code error;
    if (!std::filesystem::exists(function.path + kDefinitionExtension, error)) break;
    const ExistingFile answer = ask(function);
    if (answer == ExistingFile::KeepUnsaved) {
      function.isNew = function.isModified = false;
      return true;
    }
    if (answer == ExistingFile::Overwrite) break;
  }
  CNLStdio files(fit.library);
  return files.SaveFunction(function);
}

bool HasUnsavedFunctions(const FitObject& fit) {
  return std::ranges::any_of(fit.library.Functions(),
                             [](const auto& function) { return IsUnsaved(*function); });
}

std::vector<std::string> UnsavedFunctionEntries(const FitObject& fit) {
  std::vector<std::string> entries;
  for (const auto& function : fit.library.Functions()) {
    if (!IsUnsaved(*function)) continue;
    entries.push_back(function->name +
                      (function->isNew ? "\tNewly defined function" : "\tModified function"));
  }
  return entries;
}

void UnsavedFunctionsDialog::Fill() {
  const std::vector<std::string> entries = UnsavedFunctionEntries(fit_);
  std::vector<int> all(entries.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  form().SetItems(kUnsavedList, entries);
  form().SetSelections(kUnsavedList, all);
}

// Entries are matched to functions by their whole name, so that gauss does not stand for gauss2.
void UnsavedFunctionsDialog::SaveSelected() {
  const std::vector<std::string>& items = form().Items(kUnsavedList);
  const std::vector<int> selected = form().Selections(kUnsavedList);
  std::vector<FunctionLibrary::Definition> chosen;
  for (const auto& function : fit_.library.Functions()) {
    if (!IsUnsaved(*function)) continue;
    const auto entry = std::ranges::find_if(items, [&](const std::string& item) {
      return platform::EqualsNoCase(NameOfEntry(item), function->name);
    });
    const int index = static_cast<int>(entry - items.begin());
    if (entry != items.end() && std::ranges::count(selected, index) > 0) chosen.push_back(function);
  }
  for (const auto& function : chosen) SaveFunctionWithCheck(fit_, *function, ask_);
}

void UnsavedFunctionsDialog::OnCommand(int id, Notification notification) {
  if (notification != Notification::Clicked) return;
  switch (id) {
    case kSaveAllButton: {
      std::vector<FunctionLibrary::Definition> unsaved;
      for (const auto& function : fit_.library.Functions())
        if (IsUnsaved(*function)) unsaved.push_back(function);
      for (const auto& function : unsaved) SaveFunctionWithCheck(fit_, *function, ask_);
      host().Close(0);
      return;
    }
    case kDiscardAllButton:
    case platform::forms::kCancel:
      host().Close(0);
      return;
    case kSaveSelectedButton:
      SaveSelected();
      if (HasUnsavedFunctions(fit_)) {
        Fill();
      } else {
        host().Close(0);
      }
      return;
  }
}

}  // namespace kavolt::fit
