#include "apps/shell/app/shell_command_line.h"

#include <algorithm>
#include <cctype>

namespace kavolt::shell {
namespace {

struct Flag {
  std::string_view name;
  ShellCommand command;
  bool showSplash;
};

constexpr Flag kFlags[] = {
    {"dde", ShellCommand::FileDde, true},
    {"automation", ShellCommand::AppAutomation, false},
    {"embedding", ShellCommand::AppEmbedding, false},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

const Flag* FindFlag(std::string_view word) {
  if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) return nullptr;
  word.remove_prefix(1);
  for (const Flag& flag : kFlags) {
    if (EqualsIgnoringCase(word, flag.name)) return &flag;
  }
  return nullptr;
}

}  // namespace

std::optional<ShellCommandLine> ParseShellCommandLine(std::span<const std::string> words) {
  ShellCommandLine line;
  for (const std::string& word : words) {
    if (const Flag* flag = FindFlag(word)) {
      line.shellCommand = flag->command;
      line.showSplash = line.showSplash && flag->showSplash;
      continue;
    }
    if (word.starts_with('-') || line.fileName) return std::nullopt;
    line.fileName = word;
    if (line.shellCommand == ShellCommand::FileNew) line.shellCommand = ShellCommand::FileOpen;
  }
  return line;
}

}  // namespace kavolt::shell
