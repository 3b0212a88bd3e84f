#include "core/script/commands.h"

#include "core/core.h"
#include "core/script/scanner.h"

namespace kavolt::core {
namespace {

void Type(Core& core, std::string_view text) { core.PrintLine(platform::Unquote(text)); }

bool IsPlainName(std::string_view word) {
  return !word.empty() && Scanner(word).TakeName() == word && !IsMemberName(word);
}

void NewSheet(Core& core, std::string_view arguments) {
  const auto names = coreutil::SplitWords(arguments);
  if (names.empty()) Fail("usage: newsheet NAME COLUMN...");
  if (!IsPlainName(names[0])) Fail("newsheet: '{}' is not a name", names[0]);
  Worksheet* sheet = core.GetProject().AddWorksheet(std::string(names[0]));
  if (sheet == nullptr) Fail("newsheet: {} exists already", names[0]);
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (IsPlainName('_' + std::string(names[i])) && sheet->AddColumn(names[i]) != nullptr) continue;
    core.GetProject().RemoveWindow(*sheet);
    Fail("newsheet: a column cannot be named '{}'", names[i]);
  }
}

// "doc -uw" brings the windows up to date with their data. These windows are their data.
void Document(Core&, std::string_view option) {
  if (!platform::EqualsNoCase(platform::Trim(option), "-uw")) Fail("usage: doc -uw");
}

constexpr Command kCommands[] = {
    {"doc", Document},
    {"newsheet", NewSheet},
    {"type", Type},
};

}  // namespace

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (platform::EqualsNoCase(command.name, name)) return &command;
  }
  return nullptr;
}

}  // namespace kavolt::core
