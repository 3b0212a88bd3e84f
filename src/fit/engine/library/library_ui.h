// What the function library shows and asks. These bodies are those of a fitter without windows,
// where every question is answered with Cancel.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"

namespace kavolt::fit {

enum class CodeKind { Function, Initialization, OnParamChange };

class LibraryUi {
 public:
  virtual ~LibraryUi() = default;

  // The index of the button pressed. None stands for Cancel, which is not among `buttons`.
  virtual std::optional<int> Ask(const std::string& question,
                                 std::initializer_list<std::string_view> buttons) {
    return platform::AskUser(question, buttons);
  }
  virtual void Inform(const std::string& message) { platform::ShowMessage(message); }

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
