// What the function library shows and asks. These bodies are those of a fitter without windows,
// where every question is answered with Cancel.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::fit {

enum class CodeKind { Function, Initialization, OnParamChange };

class LibraryUi {
 public:
  virtual ~LibraryUi() = default;

  // `problem` says why the present name will not do.
  virtual std::optional<std::string> RunRenameDialog(std::string_view /*name*/,
                                                     std::string_view /*problem*/) {
    return std::nullopt;
  }

  // The dialog stays open until `accepts` agrees with the choice.
  using PathCheck = std::function<bool(const std::filesystem::path&)>;
  virtual std::optional<std::filesystem::path> ChooseFileToSave(
      const std::filesystem::path& /*suggestion*/, const PathCheck& /*accepts*/) {
    return std::nullopt;
  }

  virtual std::vector<std::filesystem::path> ChooseFilesToAdd() { return {}; }

  // The table of functions, or the name or a text of the current one, was changed for the user.
  virtual void ShowFunctionChange() {}

  // Code that is open in the editor cannot be changed on the fitter's pages.
  virtual void SetPagesReadOnly(CodeKind, bool /*readOnly*/) {}
};

}  // namespace kavolt::fit
