#include "fit/engine/library/function_files.h"

#include <fmt/core.h>

#include <algorithm>

#include "fit/engine/library/definition_checks.h"
#include "fit/engine/library/definition_file.h"
#include "fit/engine/library/library_folders.h"
#include "platform/files.h"
#include "platform/integers.h"

namespace kavolt::fit {
namespace {

namespace fs = std::filesystem;

bool IsValidName(std::string_view name) {
  return !name.empty() && platform::IsLetter(name.front()) && std::ranges::all_of(name, [](char c) {
    return platform::IsLetter(c) || platform::IsDigit(c) || c == '_';
  });
}

// Puts back what a file held, or removes it if it is new.
void UndoWrite(const fs::path& file, const std::optional<std::string>& previous) {
  std::error_code ignored;
  if (previous) {
    // Should even this fail, the file keeps the new definition, which is whole.
    static_cast<void>(platform::ReplaceFile(file, *previous));
  } else {
    fs::remove(file, ignored);
  }
}

// None for Cancel.
std::optional<bool> AskYesNo(LibraryUi& ui, const std::string& question) {
  const auto answer =
      ui.Ask(question, {LoadLocalizedString(StringId::Yes), LoadLocalizedString(StringId::No)});
  if (!answer) return std::nullopt;
  return *answer == 0;
}

// A line of code that looks like a heading would end its section when the file is read.
bool HasStrayHeading(const FitFuncDef& definition) {
  const auto countSections = [](const FitFuncDef& each) {
    return platform::IniFile(WriteDefinition(each)).SectionNames().size();
  };
  return countSections(definition) != countSections({});
}

}  // namespace

std::optional<std::string> CNLStdio::CheckFunctionName(std::string_view name,
                                                       const NameRules& rules) const {
  if (!IsValidName(name)) return FormatFromStringId(StringId::InvalidFunctionName, {name});
  const bool isUsed = rules.category
                          ? library_.ReadSettings().Value(*rules.category, name).has_value()
                          : name != rules.ownName && library_.FindCategoryOfFunction(name);
  if (isUsed) return FormatFromStringId(StringId::NameUsedByFunction, {name});
  if (rules.needsFreeFile && FileExists(DefaultFunctionFilePath(host_, name))) {
    return FormatFromStringId(StringId::NameUsedByFile, {name});
  }
  if (name.size() > kMaxFunctionNameLength) {
    return FormatFromStringId(StringId::NameTooLong,
                              {static_cast<std::int64_t>(kMaxFunctionNameLength)});
  }
  return std::nullopt;
}

bool CNLStdio::ValidateFunctionName(const FitFuncDef& definition, std::string_view name) const {
  const auto problem = CheckFunctionName(name, {.ownName = definition.name});
  if (problem) library_.Ui().Inform(*problem);
  return !problem;
}

auto CNLStdio::Locate(const Path& path) const -> std::optional<Path> {
  const Path file = WithDefinitionExtension(path);
  return file.is_absolute() ? file.lexically_normal() : LocateInOwnFolders(host_, file);
}

auto CNLStdio::LocateGiven(const Path& path) const -> Path {
  if (path.is_absolute()) return path;
  return LocateFile(host_, WithDefinitionExtension(path)).value_or(path);
}

auto CNLStdio::LoadFunctionFile(const Path& path, bool maySave) -> Loaded {
  const auto file = Locate(path);
  std::error_code ignored;
  if (!file || !fs::is_regular_file(*file, ignored)) {
    return {.problem = fmt::format("cannot find {}", WithDefinitionExtension(path).string())};
  }
  const auto text = platform::ReadRegularFile(*file);
  if (!text) {
    const std::string reason = platform::ReadFailure(*file);
    return {.problem = fmt::format("cannot read {}: {}", file->string(), reason)};
  }
  auto definition = std::make_shared<FitFuncDef>(ReadDefinition(*text, library_.controlDefaults));
  if (const auto damage = FindDamage(*definition)) {
    return {.problem = fmt::format("{} is damaged: {}", file->string(), *damage)};
  }
  definition->path = WithoutDefinitionExtension(*file);
  // A file elsewhere may be anyone's, or shared: the correction then stays in memory.
  if (FixCompileOptionForForm(host_, *definition) && maySave &&
      IsInUserFunctionFolder(host_, *file)) {
    definition->isModified = !WriteFile(*definition, *file);
  }
  return {definition};
}

bool CNLStdio::SaveFunction(FitFuncDef& definition) {
  if (!definition.path.empty() && !IsShipped(host_, definition.path)) {
    return SaveFunctionToPath(definition, definition.path, {library_.funcGroup});
  }
  std::optional<Path> path = DefaultFunctionFilePath(host_, definition.name);
  if (FileExists(*path)) path = ChooseFunctionFile(definition);
  return path && SaveFunctionToPath(definition, *path, {library_.funcGroup, false, true});
}

bool CNLStdio::SaveFunctionAs(FitFuncDef& definition) {
  const auto path = ChooseFunctionFile(definition);
  return path && SaveFunctionToPath(definition, *path, {library_.funcGroup, true, true});
}

bool CNLStdio::WriteFile(const FitFuncDef& definition, const Path& path) const {
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  return platform::ReplaceFile(path, WriteDefinition(definition, &library_.controlDefaults));
}

// The definition changes only once both the file and zave.ini are written.
bool CNLStdio::SaveFunctionToPath(FitFuncDef& definition, const Path& path,
                                  const SaveOptions& options) {
  const Path file = WithDefinitionExtension(path);
  const auto fail = [&](std::string_view reason) {
    return Fail(host_, fmt::format("cannot write {}: {}", file.string(), reason));
  };
  FitFuncDef saved = definition;
  saved.path = WithoutDefinitionExtension(file);
  saved.isModified = saved.isNew = false;
  const std::string title = file.stem();
  if (options.takeFileTitle && !platform::EqualsNoCase(title, saved.name)) saved.name = title;

  if (IsShipped(host_, file)) return fail("it lies among the program's files");
  if (HasStrayHeading(saved)) return fail("a line of the function's code starts with '['");
  // What the file held, if it was there: a save that zave.ini cannot record is undone.
  std::optional<std::string> previous;
  if (FileExists(file)) {
    previous = platform::ReadFile(file);
    if (!previous) return fail(platform::LastSystemError());
  }
  if (!WriteFile(saved, file)) return fail(platform::LastSystemError());
  std::optional<std::string_view> oldName;
  if (options.renameEntries) oldName = definition.name;
  if (!library_.RegisterSavedFunction(saved, options.category, oldName)) {
    UndoWrite(file, previous);
    return false;
  }

  const bool isRenamed = saved.name != definition.name;
  definition = std::move(saved);
  if (isRenamed) library_.Ui().ShowFunctionChange();
  return true;
}

auto CNLStdio::ChooseFunctionFile(const FitFuncDef& definition) const -> std::optional<Path> {
  Path suggestion = DefaultFunctionFilePath(host_, definition.name);
  const Path present = definition.path;
  if (present.is_absolute() && !IsShipped(host_, present)) {
    suggestion = present.parent_path() / suggestion.filename();
  }
  return library_.Ui().ChooseFileToSave(suggestion, [&](const Path& choice) {
    return ValidateFunctionName(definition, WithoutDefinitionExtension(choice).filename().string());
  });
}

bool CNLStdio::CheckIniWritable() const {
  const Path path = UserZaveIniPath(host_);
  std::error_code error;
  const fs::perms permissions = fs::status(path, error).permissions();
  if (error || (permissions & fs::perms::owner_write) != fs::perms::none) return true;
  if (AskYesNo(library_.Ui(), FormatFromStringId(StringId::MakeWritable, {path.native()})) != true)
    return false;
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
  return !error || Fail(host_, fmt::format("cannot change {}: {}", path.string(), error.message()));
}

bool CNLStdio::LiesInDefaultFolder(const Path& path) const {
  const auto file = Locate(path);
  std::error_code ignored;
  return file &&
         fs::equivalent(*file, DefaultFunctionFilePath(host_, file->stem().string()), ignored);
}

bool CNLStdio::AddFunctionFiles(std::string_view category) {
  if (!CheckIniWritable()) return false;
  std::optional<bool> wantsCopies;
  for (const Path& path : library_.Ui().ChooseFilesToAdd()) {
    const bool isInPlace = LiesInDefaultFolder(path);
    if (!isInPlace && !wantsCopies) {
      wantsCopies =
          AskYesNo(library_.Ui(), std::string(LoadLocalizedString(StringId::CopyToDefaultFolder)));
      if (!wantsCopies) return false;
    }
    if (!ImportFunctionFile(category, path, !isInPlace && *wantsCopies)) return false;
  }
  return true;
}

bool CNLStdio::AddFunctionMethod(std::string_view arguments) {
  constexpr std::int32_t kAlwaysCopy = 1;
  std::vector<std::string> items = SplitArgs(host_, arguments);
  items.resize(4);
  const std::string& letter = items[3];
  if (items[1].empty() || (!letter.empty() && !platform::IsLetter(letter.front()))) {
    return Fail(host_, "expected a category, a file, and optionally flags and a letter");
  }
  const auto flags =
      platform::WrapTo<std::int32_t>(items[2].empty() ? 0 : host_.Evaluate(items[2]).value_or(0));
  const Path path = LocateGiven(platform::PathFromText(items[1]));
  const bool copy = (flags & kAlwaysCopy) != 0 || !LiesInDefaultFolder(path);
  const auto stored = ImportFunctionFile(items[0], path, copy);
  if (stored && !letter.empty()) {
    host_.Ask(abi::Request::StorePath, stored->c_str(), platform::ToUpper(letter.front()) - 'A');
  }
  return stored.has_value();
}

auto CNLStdio::ImportFunctionFile(std::string_view category, const Path& path, bool copy)
    -> std::optional<Path> {
  const auto [definition, problem] = LoadFunctionFile(path, false);
  if (!definition) {
    Fail(host_, problem);
    return std::nullopt;
  }
  const std::string givenName = definition->name;
  if (!EnsureUnusedName(*definition, {.category = category, .needsFreeFile = copy})) {
    return std::nullopt;
  }
  const Path target = copy || definition->name != givenName
                          ? DefaultFunctionFilePath(host_, definition->name)
                          : *Locate(path);
  if (!SaveFunctionToPath(*definition, target, {category, false, true})) return std::nullopt;
  return target;
}

bool CNLStdio::EnsureUnusedName(FitFuncDef& definition, NameRules rules) const {
  std::string name = definition.name;
  while (const auto problem = CheckFunctionName(name, rules)) {
    const auto entered = library_.Ui().RunRenameDialog(name, *problem);
    if (!entered) return Fail(host_, *problem);
    name = *entered;
    rules.needsFreeFile = true;  // A renamed function gets a file of its own.
  }
  definition.SetField(&FitFuncDef::name, name);
  return true;
}

}  // namespace kavolt::fit
