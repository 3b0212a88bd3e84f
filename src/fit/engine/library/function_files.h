// Moves definitions between memory and their files, and keeps zave.ini in step.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fit/engine/library/function_library.h"

namespace kavolt::fit {

// Whatever answers false here has told the user why, unless the user cancelled.
class CNLStdio {
 public:
  using Path = std::filesystem::path;

  explicit CNLStdio(FunctionLibrary& library) : library_(library), host_(library.Host()) {}

  struct NameRules {
    std::optional<std::string_view> category;  // where the name must be unused; none: everywhere
    std::string_view ownName;                  // counts as unused when there is no category
    bool needsFreeFile = false;                // the default file of that name must not exist
  };

  // What is wrong with the name, in words.
  std::optional<std::string> CheckFunctionName(std::string_view name, const NameRules& rules) const;

  // Shows what keeps the definition from taking that name.
  bool ValidateFunctionName(const FitFuncDef& definition, std::string_view name) const;

  struct Loaded {
    FunctionLibrary::Definition definition;  // null on failure
    std::string problem;
  };

  // A relative path is looked for in the user's and the program's folder only. A definition that
  // needs correcting is saved again if `maySave` and it lies in the user's function folder.
  Loaded LoadFunctionFile(const Path& path, bool maySave = true);

  bool SaveFunction(FitFuncDef& definition);
  bool SaveFunctionAs(FitFuncDef& definition);

  // Asks for files and adds them, up to the first that fails.
  bool AddFunctionFiles(std::string_view category);

  // The ADDFUNC method: category, file, optional flags, optional letter of a text variable.
  bool AddFunctionMethod(std::string_view arguments);

 private:
  struct SaveOptions {
    std::string_view category;
    bool takeFileTitle = false;
    bool renameEntries = false;
  };

  bool WriteFile(const FitFuncDef& definition, const Path& path) const;
  bool SaveFunctionToPath(FitFuncDef& definition, const Path& path, const SaveOptions& options);
  std::optional<Path> ChooseFunctionFile(const FitFuncDef& definition) const;
  bool CheckIniWritable() const;
  bool LiesInDefaultFolder(const Path& path) const;
  std::optional<Path> Locate(const Path& path) const;
  // A file that a script names is looked for where the core finds the files of scripts.
  Path LocateGiven(const Path& path) const;
  std::optional<Path> ImportFunctionFile(std::string_view category, const Path& path, bool copy);
  bool EnsureUnusedName(FitFuncDef& definition, NameRules rules) const;

  FunctionLibrary& library_;
  const HostLink& host_;
};

}  // namespace kavolt::fit
