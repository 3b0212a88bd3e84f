#include "fit/engine/library/function_library.h"

#include <fmt/core.h>

#include <algorithm>

#include "coreutil/number_text.h"
#include "coreutil/tokens.h"
#include "fit/engine/library/binding.h"
#include "fit/engine/library/function_files.h"
#include "fit/engine/library/library_folders.h"
#include "fit/engine/library/lists.h"
#include "fit/engine/state/fit_error.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/settings_file.h"

namespace kavolt::fit {
namespace {

namespace fs = std::filesystem;
using platform::EqualsNoCase;
using platform::IniFile;

constexpr std::string_view kCategories = "Category";
constexpr std::string_view kControlSection = "ZAVE Control";
constexpr std::string_view kDefaultFunctionKey = "Default Function";
constexpr std::string_view kSaveOptionKey = "SaveOption";
constexpr std::string_view kTemplateName = "kavolt";

bool NamesFunction(std::string_view key) {
  return !EqualsNoCase(key, kDefaultFunctionKey) && !EqualsNoCase(key, kSaveOptionKey);
}

std::vector<std::string> CategoryNames(const IniFile& ini) {
  std::vector<std::string> names;
  for (const IniFile::Entry& entry : ini.Entries(kCategories)) names.emplace_back(entry.key);
  return names;
}

// A category is both a key and a section, and must not be one of the file's other sections.
bool CheckCategoryName(const HostLink& host, std::string_view name) {
  const bool isValid = !name.empty() && CategoryNameFits(name) &&
                       !EqualsNoCase(name, kCategories) && !EqualsNoCase(name, kControlSection);
  return isValid || Fail(host, LoadLocalizedString(StringId::InvalidCategoryName));
}

void RenameFunctionEntries(IniFile& ini, std::string_view oldName, std::string_view newName,
                           std::string_view file) {
  for (const std::string& category : CategoryNames(ini)) {
    if (ini.Value(category, oldName)) {
      if (!EqualsNoCase(oldName, newName)) ini.RemoveKey(category, oldName);
      ini.SetValue(category, newName, file);
    }
    if (EqualsNoCase(ReadIniString(ini, category, kDefaultFunctionKey), oldName)) {
      ini.SetValue(category, kDefaultFunctionKey, newName);
    }
  }
}

// Answers -1 for a file that it cannot convert.
using OldFileReader = std::int32_t(abi::Word, abi::Word, const char* path, abi::Word, abi::Word);

void ImportOldFunctionList(IniFile& ini, OldFileReader& read, const IniFile::Entry& list,
                           std::string_view folder) {
  const std::string category = fmt::format("Kavolt_{}", list.key);
  for (std::string_view name : coreutil::SplitWords(list.value)) {
    if (read(0, 0, fmt::format("{}{}.f", folder, name).c_str(), 0, 0) == -1) continue;
    ini.SetValue(kCategories, category, folder);
    ini.SetValue(category, name, name);
  }
}

}  // namespace

bool CategoryNameFits(std::string_view name) {
  return name == platform::Trim(name) && name.find_first_of("[]=;\r\n") == name.npos;
}

IniFile FunctionLibrary::ReadSettings() const {
  return IniFile::Load(GetZaveIniPath(host_)).value_or(IniFile());
}

std::optional<std::string> FunctionLibrary::SettingsReadFailure() const {
  const fs::path path = GetZaveIniPath(host_);
  if (platform::LoadSettings(path)) return std::nullopt;
  return platform::SettingsReadFailure(path);
}

std::optional<std::string> FunctionLibrary::SettingsChangeFailure(const Change& change) const {
  // Until the user has a copy of their own, the shipped file is what they change.
  return platform::ChangeSettings(UserZaveIniPath(host_), change, GetZaveIniPath(host_));
}

bool FunctionLibrary::TryChangeSettings(const Change& change) const {
  return !SettingsChangeFailure(change);
}

bool FunctionLibrary::ChangeSettings(const Change& change) const {
  const std::optional<std::string> failure = SettingsChangeFailure(change);
  return !failure || Fail(host_, *failure);
}

auto FunctionLibrary::FindFitFuncByField(std::string FitFuncDef::*field,
                                         std::string_view text) const -> Definition {
  const auto found = std::ranges::find_if(
      functions_, [&](const Definition& each) { return EqualsNoCase((*each).*field, text); });
  return found == functions_.end() ? nullptr : *found;
}

auto FunctionLibrary::FindFitFuncByName(std::string_view name) const -> Definition {
  return FindFitFuncByField(&FitFuncDef::name, name);
}

void FunctionLibrary::RemoveFunction(const FitFuncDef& definition) {
  const auto found = std::ranges::find(functions_, &definition, &Definition::get);
  if (found == functions_.end()) return;
  const bool wasCurrent = *found == current_;
  const auto next = functions_.erase(found);
  if (!wasCurrent) return;
  current_ = functions_.empty() ? nullptr : next == functions_.end() ? functions_.back() : *next;
}

void FunctionLibrary::AddFitFuncToTable(Definition definition) {
  current_ = functions_.emplace_back(std::move(definition));
}

auto FunctionLibrary::NewFitFuncDef() -> Definition {
  const fs::path templatePath = fs::path(kFunctionFolderName) / kTemplateName;
  if (Definition loaded = CNLStdio(*this).LoadFunctionFile(templatePath).definition) {
    loaded->path.clear();  // or saving the function would replace the template
    return loaded;
  }
  const auto listed =
      GetFunctionFolder(host_, platform::PathFromText(ReadIniString(
                                   ReadSettings(), kCategories, funcGroup, kFunctionFolderName)));
  const fs::path folder =
      listed && !IsShipped(host_, *listed) ? *listed : UserFolder(host_) / kFunctionFolderName;
  for (int number = 1;; ++number) {
    const std::string name = fmt::format("user{}", number);
    const std::string path = folder / name;
    if (!FindFitFuncByName(name) && !FindFitFuncByField(&FitFuncDef::path, path) &&
        !FileExists(WithDefinitionExtension(path))) {
      return std::make_shared<FitFuncDef>(DefaultFitFuncDef(path));
    }
  }
}

int FunctionLibrary::LoadCategoryFunctions(std::string category) {
  compiler_.DeleteAllCompileObjects();
  functions_.clear();
  loadProblems_.clear();
  current_ = nullptr;
  funcGroup = std::move(category);

  const IniFile ini = ReadSettings();
  fitFlags = coreutil::LeadingInteger(ReadIniString(ini, funcGroup, kSaveOptionKey));
  host_.Ask(abi::Request::ShowStatus, "Loading fitting functions...");
  for (const auto& [name, file] : ini.Entries(funcGroup)) {
    if (!NamesFunction(name) || file.empty()) continue;
    const fs::path path = kFunctionFolderName / platform::PathFromText(file);
    if (auto [definition, problem] = CNLStdio(*this).LoadFunctionFile(path); definition) {
      functions_.push_back(std::move(definition));
    } else {
      loadProblems_.emplace(name, std::move(problem));
    }
  }
  host_.Ask(abi::Request::ShowStatus, "");
  return static_cast<int>(functions_.size());
}

std::optional<std::string> FunctionLibrary::LoadProblem(std::string_view name) const {
  const auto found = loadProblems_.find(name);
  if (found == loadProblems_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> FunctionLibrary::FindCategoryOfFunction(std::string_view name) const {
  const IniFile ini = ReadSettings();
  for (const std::string& category : CategoryNames(ini)) {
    if (NamesFunction(name) && ini.Value(category, name)) return category;
  }
  return std::nullopt;
}

std::string FunctionLibrary::DefaultFunction() const {
  return ReadIniString(ReadSettings(), funcGroup, kDefaultFunctionKey);
}

// The function stays chosen; only its coming back in the next session is lost.
void FunctionLibrary::SaveDefaultFunction() const {
  const auto failure = SettingsChangeFailure([&](IniFile& ini) {
    ini.SetValue(funcGroup, kDefaultFunctionKey, current_ ? current_->name : "");
  });
  if (failure) platform::ShowMessage(*failure);
}

bool FunctionLibrary::RegisterSavedFunction(const FitFuncDef& definition, std::string_view category,
                                            std::optional<std::string_view> oldName) const {
  const fs::path path = WithDefinitionExtension(definition.path);
  const std::string title = path.stem();
  const std::string file = path == DefaultFunctionFilePath(host_, title) ? title : path.string();
  return CheckCategoryName(host_, category) && ChangeSettings([&](IniFile& ini) {
           if (oldName) RenameFunctionEntries(ini, *oldName, definition.name, file);
           if (!ini.Value(kCategories, category)) {
             ini.SetValue(kCategories, category, kFunctionFolderName);
           }
           ini.SetValue(category, definition.name, file);
         });
}

// A category that is there already keeps its folder.
bool FunctionLibrary::AddCategory(std::string_view name) const {
  if (!CheckCategoryName(host_, name)) return false;
  return ChangeSettings([&](IniFile& ini) {
    if (!ini.Value(kCategories, name)) ini.SetValue(kCategories, name, kFunctionFolderName);
  });
}

bool FunctionLibrary::DeleteCategory(std::string_view name) const {
  if (!CheckCategoryName(host_, name)) return false;
  return ChangeSettings([&](IniFile& ini) {
    ini.RemoveSection(name);
    ini.RemoveKey(kCategories, name);
  });
}

bool FunctionLibrary::RenameCategory(std::string_view oldName, std::string_view newName) {
  if (!CheckCategoryName(host_, oldName) || !CheckCategoryName(host_, newName)) return false;
  const IniFile present = ReadSettings();
  if (!present.Value(kCategories, oldName)) {
    return Fail(host_, fmt::format("There is no category '{}'.", oldName));
  }
  if (!EqualsNoCase(oldName, newName) &&
      (present.Value(kCategories, newName) || present.Body(newName))) {
    return Fail(host_, LoadLocalizedString(StringId::CategoryExists));
  }
  const bool renamed = ChangeSettings([&](IniFile& ini) {
    ini.RenameKey(kCategories, oldName, newName);
    ini.RenameSection(oldName, newName);
  });
  // Another category's new name must not take the place of the one that is loaded.
  if (renamed && EqualsNoCase(oldName, funcGroup)) funcGroup = newName;
  return renamed;
}

bool FunctionLibrary::ImportOldFunctionLists() const {
  constexpr std::string_view kOldSection = "FitFunc";
  constexpr std::string_view kListPrefix = "list";
  const fs::path path = host_.AskText(abi::Request::GetSettingsPath).value_or("");
  auto old = IniFile::Load(path);
  const auto folder = old ? old->Value(kOldSection, "path") : std::nullopt;
  if (!folder) return false;

  std::vector<IniFile::Entry> lists = old->Entries(kOldSection);
  std::erase_if(lists, [&](const IniFile::Entry& entry) {
    return entry.key.size() <= kListPrefix.size() ||
           !platform::StartsWithNoCase(entry.key, kListPrefix);
  });
  try {
    const auto converter = LoadLibraryFromHost(host_, "oldfitread");
    auto* read = converter->Find<OldFileReader>("ReadOldFunctionFile");
    const auto importAll = [&](IniFile& ini) {
      for (const IniFile::Entry& list : lists) ImportOldFunctionList(ini, *read, list, *folder);
    };
    if (read == nullptr || !TryChangeSettings(importAll)) return false;
  } catch (const platform::LibraryError&) {
    return false;  // The lists stay until a converter is installed.
  }
  old->RemoveSection(kOldSection);
  return old->Save(path);
}

}  // namespace kavolt::fit
