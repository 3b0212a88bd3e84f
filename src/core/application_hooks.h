// What scripts ask of the application around the core: a windowless run leaves these empty, and
// the words that need them fail with the reason.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace kavolt::core {

struct ApplicationHooks {
  // Ends the application with status 0, asking nothing.
  std::function<void()> exit;
  // Runs the procedure TimerProc every `seconds`; 0 stops it.
  std::function<void(double seconds)> timer;
  // Puts the picture of the named graph window on the clipboard; empty, or why it cannot.
  std::function<std::string(std::string_view window)> copyToClipboard;
  // Opens a file in the code editor; empty, or why it cannot.
  std::function<std::string(std::string_view path)> openInEditor;
  // Shows a tip at a place on the screen; an empty text hides it.
  std::function<void(std::string_view text, int x, int y)> showTip;
  // A component has asked something of the core, which may have changed what the windows show:
  // called once, until the application says that it has shown the changes (Core::ChangesShown).
  std::function<void()> documentsChanged;

  // Procedures that `def NAME {script}` made, by name.
  platform::NameMap<std::string> procedures;
  // Set by "doc -mc 1": the user has the application, so it outlives the program that started it.
  bool handedToUser = false;
  // Cleared by "doc -s": nothing is left that closing should ask to save.
  bool modified = false;
};

}  // namespace kavolt::core
