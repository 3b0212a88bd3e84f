// Everything that the fitter shows or asks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fit/engine/library/library_ui.h"

namespace kavolt::fit {

struct FitObject;

enum class Page : std::int32_t {
  None = 0,
  SelectFunction = 904,
  EditFunction = 905,
  Fitting = 907,
  Datasets = 911,
  Wizard = 23406,
};

class FitterUi : public LibraryUi {
 public:
  // The windows answer these themselves.
  std::optional<int> Ask(const std::string& question,
                         std::initializer_list<std::string_view> buttons) override = 0;
  void Inform(const std::string& message) override = 0;

  // The fitter's window. Pages are named by their first four letters; false if none was opened.
  virtual bool OpenFitterPage(FitObject& fit, std::string_view name) = 0;
  virtual Page CurrentPage() const = 0;
  virtual void ShowParameters(FitObject& fit) = 0;
  virtual void ReadAndApplyParameters(FitObject& fit) = 0;
  virtual void ShowDatasets(FitObject& fit) = 0;

  // Offers to save the modified functions, and closes the window.
  virtual void Close(FitObject& fit) = 0;

  virtual bool OpenWizardDialog(FitObject& fit) = 0;
  virtual void CloseWizardDialog(FitObject& fit) = 0;
  virtual void WizardOnIterate(FitObject& fit) = 0;
  virtual void WizardNotify(FitObject& fit, std::string_view text) = 0;
};

// What the windows do for the fitter, handed to its module once.
class FitterWindows {
 public:
  virtual ~FitterWindows() = default;

  // The UI of a fit that starts now; none where the process shows no windows.
  virtual std::unique_ptr<FitterUi> MakeUi() = 0;

  // The fitter's own dialog for its questions and notices, which answer as FitterUi::Ask does;
  // without windows it passes them to the process's messenger.
  virtual std::optional<int> Ask(const std::string& question,
                                 std::initializer_list<std::string_view> buttons) = 0;
  virtual void Inform(const std::string& message) = 0;

  // Watches for the user's stop request while a run lasts.
  virtual void WatchRun(bool running) = 0;
};

// The windows' services of this library, which its windows define; the entries hand them to the
// module.
std::unique_ptr<FitterWindows> MakeFitterWindows();

// Opens no page, and puts its questions to the attention dialog of the module's windows, or else
// to the process's messenger.
std::unique_ptr<FitterUi> CreateWindowlessUi();

// The UI that the module's windows make for a fit that starts now; without them, or when they
// make none, the windowless UI.
std::unique_ptr<FitterUi> CreateFitterUi();

}  // namespace kavolt::fit
