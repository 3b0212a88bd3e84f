// The entries through which the host creates and drives the fitter's preview controls.

#include "abi/script_object.h"
#include "fit/pages/preview_control.h"

namespace kavolt::fit {
namespace {

constexpr int kActionMask = 0xF;
constexpr int kCreate = 1;
constexpr int kCommand = 2;

void* PreviewEntry(PictureKind kind, int action, void* control, const char* command,
                   const char* argument) {
  switch (action & kActionMask) {
    case kCreate:
      return PreviewControl::Create(kind).release();
    case kCommand: {
      if (control == nullptr || command == nullptr) return nullptr;
      auto* preview = static_cast<PreviewControl*>(control);
      const int result = preview->Command(command, argument != nullptr ? argument : "");
      return reinterpret_cast<void*>(static_cast<std::intptr_t>(result));
    }
    default:
      return nullptr;
  }
}

}  // namespace
}  // namespace kavolt::fit

// The second and third arguments are not read. A control that action 1 returns is the caller's;
// deleting it makes room for a new one of its kind.
KAVOLT_EXPORT void* kEqCtrlDLLEntry(int action, int, int, void* control, const char* command,
                                    const char* argument) {
  return kavolt::fit::PreviewEntry(kavolt::fit::PictureKind::Equation, action, control, command,
                                   argument);
}

KAVOLT_EXPORT void* kFuncCtrlDLLEntry(int action, int, int, void* control, const char* command,
                                      const char* argument) {
  return kavolt::fit::PreviewEntry(kavolt::fit::PictureKind::Curve, action, control, command,
                                   argument);
}
