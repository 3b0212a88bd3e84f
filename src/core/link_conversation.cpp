#include "core/link_conversation.h"

#include <fmt/format.h>

#include <vector>

#include "core/core.h"
#include "core/project/cells.h"
#include "core/project/project.h"
#include "core/project/worksheet.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "coreutil/number_text.h"
#include "platform/byte_reader.h"
#include "platform/link/socket_folder.h"
#include "platform/link/worksheet_block.h"
#include "platform/text.h"

namespace kavolt::core {
namespace {

namespace link = platform::link;
using link::Answer;
using link::Message;

constexpr std::string_view kBlockColumnNames[] = {"A", "B", "C", "D"};
constexpr std::string_view kScriptName = "link";

bool IsTopic(std::string_view topic) {
  return platform::EqualsNoCase(topic, link::kTopicScript) ||
         platform::EqualsNoCase(topic, link::kTopicVariable);
}

bool IsService(std::string_view service) {
  return platform::EqualsNoCase(service, link::kService) ||
         platform::EqualsNoCase(service, link::kServiceSingleInstance);
}

// "%A" to "%Z": the number of the text variable, else -1.
int TextVariableOf(std::string_view item) {
  if (item.size() != 2 || item[0] != '%') return -1;
  const char letter = static_cast<char>(item[1] & ~0x20);
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

Message Refuse(std::string words) { return link::Acknowledge(Answer::Refused, std::move(words)); }

Dataset& ColumnOf(Worksheet& sheet, std::size_t index) {
  Dataset* data = sheet.DataAt(sheet.NumberOf(kBlockColumnNames[index]));
  if (data == nullptr) data = sheet.AddColumn(kBlockColumnNames[index]);
  if (data == nullptr) {
    Fail("the worksheet {} cannot have a column {}", sheet.Name(), kBlockColumnNames[index]);
  }
  return *data;
}

// The block's column `index` in the worksheet, if it has one.
const Dataset* BlockColumn(const Worksheet& sheet, std::size_t index) {
  return sheet.DataAt(sheet.NumberOf(kBlockColumnNames[index]));
}

// A block is written whole or not at all: every row that it fills must fit a column before the
// first cell is written.
void CheckBlockFits(int first, int rows) {
  if (rows > Cells::kMaxCount - first) {
    Fail("a block of {} rows from row {} would pass row {}, the last that a column has", rows,
         first + 1, Cells::kMaxCount);
  }
}

}  // namespace

Worksheet& LinkedWorksheet(Core& core, std::string_view name) {
  Project& project = core.GetProject();
  if (Window* window = project.FindWindow(name)) {
    if (auto* sheet = dynamic_cast<Worksheet*>(window)) return *sheet;
    Fail("{} is no worksheet", name);
  }
  Worksheet* sheet = project.AddWorksheet(std::string(name));
  if (sheet == nullptr) Fail("a worksheet cannot be named {}", name);
  for (std::size_t i = 0; i < std::size(kBlockColumnNames); ++i) ColumnOf(*sheet, i);
  return *sheet;
}

LinkConversation::LinkConversation(Core& core, std::string service)
    : core_(core), service_(std::move(service)) {}

std::vector<Message> LinkConversation::Answer(const Message& message) {
  if (message.kind == link::Kind::Terminate) {
    ended_ = true;
    return {link::Terminate()};
  }
  if (message.kind == link::Kind::Initiate) return {OnInitiate(message)};
  if (topic_.empty()) return {Refuse("there is no conversation yet: initiate one first")};
  try {
    switch (message.kind) {
      case link::Kind::Execute:
        return {OnExecute(message)};
      case link::Kind::Poke:
        return {OnPoke(message)};
      case link::Kind::Request:
        return {OnRequest(message)};
      default:
        return {Refuse("a client does not send that")};
    }
  } catch (const ScriptError& error) {
    return {Refuse(error.Describe())};
  } catch (const link::LinkError& error) {
    return {Refuse(error.what())};
  } catch (const std::exception& error) {
    return {Refuse(error.what())};
  }
}

Message LinkConversation::OnInitiate(const Message& message) {
  const bool known = IsService(message.name) || platform::EqualsNoCase(message.name, service_);
  if (!known || !IsTopic(message.topic)) {
    return Refuse(
        fmt::format("{} has no topic {} of the service {}", service_, message.topic, message.name));
  }
  topic_ = message.topic;
  return link::Acknowledge(Answer::Yes);
}

Message LinkConversation::OnExecute(const Message& message) {
  changed_ = true;
  core_.Script().RunNamed(message.text, std::string(kScriptName));
  return link::Acknowledge(Answer::Yes);
}

Message LinkConversation::OnPoke(const Message& message) {
  const auto bytes = platform::AsBytes(message.text);
  changed_ = true;
  if (platform::EqualsNoCase(message.topic, link::kWorksheetFormat)) {
    FillWorksheet(message.name, bytes);
  } else if (platform::EqualsNoCase(message.topic, link::kTextFormat)) {
    AppendTextRow(message.name, message.text);
  } else {
    return Refuse(fmt::format("a poke in the format {} is not understood", message.topic));
  }
  return link::Acknowledge(Answer::Yes);
}

// Flag 16 appends the rows after the last used row of column A; otherwise they replace the
// columns' contents.
void LinkConversation::FillWorksheet(std::string_view item, std::span<const std::uint8_t> bytes) {
  const link::WorksheetBlock block = link::DecodeBlock(bytes);
  const int rows = static_cast<int>(block.Rows());
  const auto* existing = dynamic_cast<const Worksheet*>(core_.GetProject().FindWindow(item));
  const Dataset* columnA = existing != nullptr ? BlockColumn(*existing, 0) : nullptr;
  const int first = block.Appends() && columnA != nullptr ? columnA->Rows().end : 0;
  CheckBlockFits(first, rows);
  Worksheet& sheet = LinkedWorksheet(core_, item);
  // Every column is there before any is written, so that one the project has no room for
  // refuses the block whole.
  std::vector<Dataset*> columns;
  for (std::size_t c = 0; c < block.columns.size(); ++c) columns.push_back(&ColumnOf(sheet, c));
  for (std::size_t c = 0; c < columns.size(); ++c) {
    Dataset& data = *columns[c];
    if (!block.Appends()) data.Resize({0, rows});
    for (int row = 0; row < rows; ++row) {
      if (!data.SetNumber(first + row, block.columns[c][static_cast<std::size_t>(row)])) {
        Fail("{} cannot take row {}", data.Name(), first + row + 1);
      }
    }
  }
}

// One line "x<TAB>y" of a text poke becomes a new last row of columns A and B.
void LinkConversation::AppendTextRow(std::string_view item, std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  const std::size_t tab = text.find('\t');
  Worksheet& sheet = LinkedWorksheet(core_, item);
  const std::string_view cells[] = {text.substr(0, tab),
                                    tab == std::string_view::npos ? "" : text.substr(tab + 1)};
  const int row = sheet.RowCount();
  Dataset* columns[] = {&ColumnOf(sheet, 0), &ColumnOf(sheet, 1)};
  // The row is new in both columns, so a column that took its cell before the other refused
  // goes back to the rows it had: the row is written whole or not at all.
  const abi::RowRange before[] = {columns[0]->Rows(), columns[1]->Rows()};
  for (std::size_t c = 0; c < std::size(cells); ++c) {
    if (columns[c]->SetText(row, platform::Trim(cells[c]))) continue;
    for (std::size_t taken = 0; taken < c; ++taken) columns[taken]->Resize(before[taken]);
    Fail("{} cannot take row {}", columns[c]->Name(), row + 1);
  }
}

Message LinkConversation::OnRequest(const Message& message) {
  if (!platform::EqualsNoCase(topic_, link::kTopicVariable)) {
    return Refuse(fmt::format("values are requested on the topic {}", link::kTopicVariable));
  }
  return link::Data(message.name, RequestedText(message.name));
}

std::string LinkConversation::RequestedText(std::string_view item) {
  const int letter = TextVariableOf(item);
  if (letter >= 0) return core_.Script().TextVariable(letter);
  return coreutil::FormatNumber(core_.Script().Evaluate(item));
}

}  // namespace kavolt::core
