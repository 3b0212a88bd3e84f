// Built into the fitter's library: its questions and notices use the "Attention!" dialog where the
// process has windows.

#include <QApplication>
#include <vector>

#include "fit/engine/state/fitter_ui.h"
#include "fit/ui/attention_dialog.h"
#include "platform/messages.h"

namespace kavolt::fit::ui {
namespace {

bool HasWindows() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

std::optional<int> Ask(const std::string& question,
                       std::initializer_list<std::string_view> buttons) {
  if (!HasWindows()) return platform::AskUser(question, buttons);
  return AskAttention(QApplication::activeWindow(), question, std::vector(buttons));
}

void Inform(const std::string& message) {
  if (!HasWindows()) return platform::ShowMessage(message);
  InformAttention(QApplication::activeWindow(), message);
}

struct Registration {
  Registration() { SetAttentionDialog({&Ask, &Inform}); }
  ~Registration() { SetAttentionDialog({}); }
};
const Registration kRegistration;

}  // namespace
}  // namespace kavolt::fit::ui
