// What the application was started for, from its command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kavolt::shell {

enum class ShellCommand {
  FileNew,        // a plain start
  FileOpen,       // with a script to run
  FileDde,        // /dde: started by a client that will send it commands
  AppAutomation,  // /Automation: started to be driven by another program
  AppEmbedding,   // /Embedding: started to serve an embedded object
};

struct ShellCommandLine {
  ShellCommand shellCommand = ShellCommand::FileNew;
  bool showSplash = true;  // cleared for automation and embedding, which show no start-up
  std::optional<std::string> fileName;
};

// The flags may begin with "/" or "-" and ignore case; a word that is no flag names the script.
// None when a flag is not known or a second file is named.
std::optional<ShellCommandLine> ParseShellCommandLine(std::span<const std::string> words);

}  // namespace kavolt::shell
