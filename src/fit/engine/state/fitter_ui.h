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

// The fitter's own dialog for its questions and notices, which the windows install. Its questions
// answer as FitterUi::Ask does; without windows it passes them to the process's messenger.
struct AttentionDialog {
  using Ask = std::optional<int> (*)(const std::string& question,
                                     std::initializer_list<std::string_view> buttons);
  using Inform = void (*)(const std::string& message);

  Ask ask = nullptr;
  Inform inform = nullptr;
};
void SetAttentionDialog(AttentionDialog dialog);

// Opens no page, and puts its questions to the attention dialog, or else to the process's
// messenger.
std::unique_ptr<FitterUi> CreateWindowlessUi();

// The windows register a maker of their UI, which decides when a fit starts whether it can show
// windows; without one, or when it gives none, the fit has the windowless UI.
using FitterUiMaker = std::unique_ptr<FitterUi> (*)();
void SetFitterUiMaker(FitterUiMaker maker);
std::unique_ptr<FitterUi> CreateFitterUi();

}  // namespace kavolt::fit
