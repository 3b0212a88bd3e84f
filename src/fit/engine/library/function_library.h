// The categories of zave.ini, and the functions of the one that is loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fit/engine/library/compiled_code.h"
#include "fit/engine/library/definition.h"
#include "fit/engine/library/host_services.h"
#include "fit/engine/library/library_ui.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace kavolt::fit {

// Whether the settings file can hold a category of this name, which is both a key and a section:
// nothing that ends a key or a section's name ("[", "]", "=", ";", a line break), and no blanks
// round it. Empty names and the reserved ones are the caller's to judge.
bool CategoryNameFits(std::string_view name);

// Whatever answers false here has told the user why, through HostLink::ReportFailure.
class FunctionLibrary {
 public:
  // Shared, so that a session can end on a definition whose category is no longer loaded.
  using Definition = std::shared_ptr<FitFuncDef>;

  // `ui` must outlive the library.
  FunctionLibrary(HostLink host, LibraryUi& ui) : host_(host), ui_(&ui), compiler_(*this) {}
  FunctionLibrary(const FunctionLibrary&) = delete;
  FunctionLibrary& operator=(const FunctionLibrary&) = delete;

  const HostLink& Host() const { return host_; }
  LibraryUi& Ui() const { return *ui_; }
  CNLCompileManager& Compiler() { return compiler_; }

  // zave.ini as it is on disk now. A change is written whole or not at all.
  platform::IniFile ReadSettings() const;
  using Change = std::function<void(platform::IniFile&)>;
  bool ChangeSettings(const Change& change) const;
  bool TryChangeSettings(const Change& change) const;  // fails silently
  // None on success, else the words for why zave.ini was left as it was.
  std::optional<std::string> SettingsChangeFailure(const Change& change) const;
  // None if zave.ini is missing or can be read, else the words for why it cannot.
  std::optional<std::string> SettingsReadFailure() const;

  // The table.
  std::span<const Definition> Functions() const { return functions_; }
  Definition FindFitFuncByName(std::string_view name) const;
  Definition FindFitFuncByField(std::string FitFuncDef::*field, std::string_view text) const;
  void RemoveFunction(const FitFuncDef& definition);  // if current, a neighbour takes its place
  void AddFitFuncToTable(Definition definition);      // also makes it current

  // The current function may be null, or a new one that is not in the table yet.
  FitFuncDef* Current() const { return current_.get(); }
  const Definition& ShareCurrent() const { return current_; }
  void SetCurrent(Definition definition) { current_ = std::move(definition); }

  // From the template kavolt.fdf if there is one, else with the first free name of user1, user2...
  Definition NewFitFuncDef();

  // Makes `category` the funcGroup and replaces the table; no function is current afterwards.
  // Files that cannot be used are left out. Answers the number of functions.
  int LoadCategoryFunctions(std::string category);

  // Why the last load left that function out, if it did.
  std::optional<std::string> LoadProblem(std::string_view name) const;

  std::optional<std::string> FindCategoryOfFunction(std::string_view name) const;
  std::string DefaultFunction() const;  // of the funcGroup
  void SaveDefaultFunction() const;     // the current one, if zave.ini can be written

  // Lists a saved function in the category; the entries of `oldName`, if given, follow it.
  bool RegisterSavedFunction(const FitFuncDef& definition, std::string_view category,
                             std::optional<std::string_view> oldName) const;

  // These change zave.ini. After AddCategory the caller selects the new category.
  bool AddCategory(std::string_view name) const;
  bool DeleteCategory(std::string_view name) const;
  bool RenameCategory(std::string_view oldName, std::string_view newName);

  // Moves the lists of the core's own settings file into categories. False if there were none.
  bool ImportOldFunctionLists() const;

  // What the loaded category's SaveOption forbids.
  bool AreDefinitionsLocked() const { return (fitFlags & 1) != 0; }
  bool AreInitializationsLocked() const { return (fitFlags & 4) != 0; }

  std::string funcGroup = "general";
  std::int32_t fitFlags = 0;
  ControlDefaults controlDefaults = kStandardControls;

 private:
  HostLink host_;
  LibraryUi* ui_;
  std::vector<Definition> functions_;
  Definition current_;
  platform::NameMap<std::string> loadProblems_;
  CNLCompileManager compiler_;
};

inline constexpr std::size_t kMaxCategoryNameLength = 50;

}  // namespace kavolt::fit
