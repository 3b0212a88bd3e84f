#include "fit/engine/state/fitter_ui.h"

#include "fit/engine/state/fitter_module.h"
#include "platform/messages.h"

namespace kavolt::fit {
namespace {

FitterWindows* Windows() { return FitterModule::Get().Windows(); }

class WindowlessUi : public FitterUi {
 public:
  std::optional<int> Ask(const std::string& question,
                         std::initializer_list<std::string_view> buttons) override {
    if (FitterWindows* windows = Windows()) return windows->Ask(question, buttons);
    return platform::AskUser(question, buttons);
  }
  void Inform(const std::string& message) override {
    if (FitterWindows* windows = Windows()) return windows->Inform(message);
    platform::ShowMessage(message);
  }
  bool OpenFitterPage(FitObject&, std::string_view) override { return false; }
  Page CurrentPage() const override { return Page::None; }
  bool OpenWizardDialog(FitObject&) override { return false; }

  // These concern only windows that are open.
  void ShowParameters(FitObject&) override {}
  void ReadAndApplyParameters(FitObject&) override {}
  void ShowDatasets(FitObject&) override {}
  void Close(FitObject&) override {}
  void CloseWizardDialog(FitObject&) override {}
  void WizardOnIterate(FitObject&) override {}
  void WizardNotify(FitObject&, std::string_view) override {}
};

}  // namespace

std::unique_ptr<FitterUi> CreateWindowlessUi() { return std::make_unique<WindowlessUi>(); }

std::unique_ptr<FitterUi> CreateFitterUi() {
  std::unique_ptr<FitterUi> ui = Windows() != nullptr ? Windows()->MakeUi() : nullptr;
  return ui != nullptr ? std::move(ui) : CreateWindowlessUi();
}

}  // namespace kavolt::fit
