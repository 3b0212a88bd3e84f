// The windows' services that the fitter's module is given: the fitter's window for a fit that
// starts under a QApplication, the "Attention!" dialog for its questions and notices, and Esc to
// stop a session's runs. They put the wizard's parameter list into the binder's table of control
// kinds while they live and take it out as they end, with the library's module, before the
// library is unloaded.

#include <QApplication>
#include <vector>

#include "fit/engine/state/fitter_ui.h"
#include "fit/pages/fitter_window_form.h"
#include "fit/pages/wizard_dialog.h"
#include "fit/ui/attention_dialog.h"
#include "fit/ui/escape_stop.h"
#include "fit/ui/fitter_window.h"
#include "platform/messages.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/list_control.h"

namespace kavolt::fit {
namespace ui {
namespace {

bool HasWindows() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

class Windows final : public FitterWindows {
 public:
  Windows() {
    platform::ui::RegisterControlFactory(
        kParamListClass, [](const platform::forms::ControlTemplate&, QWidget* parent) {
          auto* list = new platform::ui::ListControl(parent);
          list->SetMultipleSelection(false);
          return list;
        });
  }
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;
  ~Windows() override { platform::ui::RegisterControlFactory(kParamListClass, nullptr); }

  std::unique_ptr<FitterUi> MakeUi() override {
    if (!HasWindows()) return nullptr;
    return std::make_unique<WindowedUi>(commands_);
  }

  std::optional<int> Ask(const std::string& question,
                         std::initializer_list<std::string_view> buttons) override {
    if (!HasWindows()) return platform::AskUser(question, buttons);
    return AskAttention(QApplication::activeWindow(), question, std::vector(buttons));
  }

  void Inform(const std::string& message) override {
    if (!HasWindows()) return platform::ShowMessage(message);
    InformAttention(QApplication::activeWindow(), message);
  }

  void WatchRun(bool running) override { WatchForEscape(running); }

 private:
  // The fitter window's commands, registered once for every window that a fit opens.
  const platform::forms::CommandTable commands_ = FitterCommands();
};

}  // namespace
}  // namespace ui

std::unique_ptr<FitterWindows> MakeFitterWindows() { return std::make_unique<ui::Windows>(); }

}  // namespace kavolt::fit
