// The script's commands, the statements that start with a word of their own.
#pragma once

#include <string_view>

namespace kavolt::core {

class Core;

// A statement that starts with a word of its own.
struct Command {
  std::string_view name;
  void (*run)(Core& core, std::string_view arguments);
  bool isVerbatim = false;  // It gets its arguments before substitution, to run them itself.
};

// Null if there is no such command.
const Command* FindCommand(std::string_view name);

}  // namespace kavolt::core
