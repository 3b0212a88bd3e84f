#include "core/script/commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>

#include "core/core.h"
#include "core/project/dataset.h"
#include "core/project/dataset_table.h"
#include "core/project/project.h"
#include "core/project/worksheet.h"
#include "core/script/export_command.h"
#include "core/script/file_commands.h"
#include "core/script/interpreter.h"
#include "core/script/link_commands.h"
#include "core/script/scanner.h"
#include "core/script/window_commands.h"
#include "coreutil/number_text.h"
#include "platform/code_page.h"
#include "platform/messages.h"

namespace kavolt::core {
namespace {

constexpr std::string_view kMessageBoxOption = "-b";

// "$Name" stands for the text of a named message.
std::string_view MessageText(std::string_view text) {
  if (!text.starts_with('$')) return text;
  return NamedMessage(text.substr(1)).value_or(text);
}

// "type -b TEXT" shows the text in a message box, which without windows goes to stderr.
void Type(Core& core, std::string_view text) {
  const std::string_view rest = text.substr(std::min(text.size(), kMessageBoxOption.size()));
  if (platform::StartsWithNoCase(text, kMessageBoxOption) &&
      (rest.empty() || platform::IsBlank(rest[0]))) {
    return platform::ShowMessage(MessageText(platform::Unquote(platform::Trim(rest))));
  }
  core.PrintLine(MessageText(platform::Unquote(text)));
}

bool IsPlainName(std::string_view word) {
  return !word.empty() && Scanner(word).TakeName() == word && !IsMemberName(word);
}

// Why the new worksheet cannot have the columns typed for it; nothing when it can have them all.
std::optional<std::string> ColumnsRefusal(const Worksheet& sheet, const DatasetTable& datasets,
                                          std::span<const std::string_view> columns) {
  if (columns.size() > datasets.Room()) {
    return fmt::format(
        "{}'s {} columns would not fit, since a project holds at most {} columns and datasets, "
        "and has room for {} more",
        sheet.Name(), columns.size(), DatasetTable::kMaxNames, datasets.Room());
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string_view column = columns[i];
    if (!IsPlainName('_' + std::string(column))) {
      return fmt::format("a column cannot be named '{}'", column);
    }
    const std::string name = sheet.DatasetName(column);
    if (name.size() >= DatasetAnchor::kNameCapacity) {
      return fmt::format(
          "the column {} would be the dataset {}, whose name passes the {} characters "
          "that a dataset's name may have",
          column, name, DatasetAnchor::kNameCapacity - 1);
    }
    const auto earlier = columns.first(i);
    if (datasets.Find(name) != nullptr || std::ranges::any_of(earlier, [&](std::string_view other) {
          return platform::EqualsNoCase(other, column);
        })) {
      return fmt::format("the column {} would be the dataset {}, whose name is taken", column,
                         name);
    }
  }
  return std::nullopt;
}

// Every column is checked before any is made, so that a refused worksheet leaves nothing behind.
void NewSheet(Core& core, std::string_view arguments) {
  const auto names = coreutil::SplitWords(arguments);
  if (names.empty()) Fail("usage: newsheet NAME COLUMN...");
  if (!IsPlainName(names[0])) Fail("newsheet: '{}' is not a name", names[0]);
  Project& project = core.GetProject();
  Worksheet* sheet = project.AddWorksheet(std::string(names[0]));
  if (sheet == nullptr) Fail("newsheet: {} exists already", names[0]);
  const std::span<const std::string_view> columns = std::span(names).subspan(1);
  if (const auto refusal = ColumnsRefusal(*sheet, project.Datasets(), columns)) {
    project.RemoveWindow(*sheet);
    Fail("newsheet: {}", *refusal);
  }
  for (const std::string_view column : columns) {
    if (sheet->AddColumn(column) != nullptr) continue;
    project.RemoveWindow(*sheet);
    Fail("newsheet: {} cannot have a column {}", names[0], column);
  }
}

// What does not exist is as good as deleted.
void Delete(Core& core, std::string_view arguments) {
  const auto words = coreutil::SplitWords(arguments);
  if (words.size() == 2 && platform::EqualsNoCase(words[0], "-v")) {
    if (words[1].ends_with('*')) {
      return core.Script().Variables().UndefineStartingWith(
          words[1].substr(0, words[1].size() - 1));
    }
    return core.Script().Variables()[words[1]].Undefine();
  }
  if (words.size() != 1) Fail("usage: del DATASET, del -v VARIABLE or del -v PREFIX*");
  Dataset* dataset = core.Datasets().Find(words[0]);
  if (dataset && !core.GetProject().DeleteDataset(*dataset)) Fail("del: {} is a matrix", words[0]);
}

// The code pages that the code-page layer knows; it gives every other one the system's.
bool IsKnownCodePage(int page) {
  return page == platform::kSystemCodePage ||
         platform::CodePageToCharset(page) != platform::kAnsiCharset;
}

// "codepage PAGE V": the text variable %V holds the bytes of a text in a Windows code page, as
// files from 32-bit Windows do, and becomes the same text in the application's own encoding.
void CodePageText(Core& core, std::string_view arguments) {
  const auto words = coreutil::SplitWords(arguments);
  const auto number = words.size() == 2 ? coreutil::ParseNumber(words[0]) : std::nullopt;
  const int page = number ? static_cast<int>(*number) : 0;
  const bool isLetter = words.size() == 2 && words[1].size() == 1 &&
                        std::isalpha(static_cast<unsigned char>(words[1][0]));
  if (!isLetter || !IsKnownCodePage(page) || *number != page) {
    Fail("usage: codepage PAGE LETTER, with PAGE a Windows code page such as 1252");
  }
  std::string& text = core.Script().AssignedText(std::toupper(words[1][0]) - 'A');
  std::u32string characters;
  for (std::string_view rest = text; !rest.empty();) {
    characters.push_back(platform::TakeCharacter(rest, page));
  }
  text = platform::ToUtf8(characters);
}

// The fitter's events. Each runs the script's section of its name.
void EndIterate(Core& core, std::string_view) { core.Script().RunEvent("EndIterate"); }
void EndFit(Core& core, std::string_view) { core.Script().RunEvent("EndFit"); }
void QuitFit(Core& core, std::string_view) { core.Script().RunEvent("QuitFit"); }

// clang-format off
constexpr Command kCommands[] = {
    {"codepage", CodePageText},
    {"del", Delete},
    {"doc", DocCommand, true},
    {"EndFit", EndFit},
    {"EndIterate", EndIterate},
    {"export", Export},
    {"getfile", GetFile},
    {"layer", LayerCommand},
    {"matrix", MatrixCommand},
    {"QuitFit", QuitFit},
    {"win", WinCommand, true},
    {"worksheet", WorksheetCommand},
    {"newsheet", NewSheet},
    {"type", Type},
};
// clang-format on

}  // namespace

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (platform::EqualsNoCase(command.name, name)) return &command;
  }
  for (const Command& command : LinkCommands()) {
    if (platform::EqualsNoCase(command.name, name)) return &command;
  }
  return nullptr;
}

}  // namespace kavolt::core
