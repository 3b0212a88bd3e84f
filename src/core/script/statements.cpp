#include "core/script/statements.h"

#include "core/core.h"
#include "core/project/project.h"
#include "core/script/commands.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "core/script/scanner.h"
#include "coreutil/number_text.h"

namespace kavolt::core {
namespace {

template <class Action>
CompiledText Perform(Action action) {
  return [action = std::move(action)] {
    action();
    return true;
  };
}

// A variable, a member or a cell, as it stands on the left of an assignment.
struct Target {
  explicit Target(Scanner& input) {
    name = input.TakeName();
    if (!name.empty() && input.Take("[")) index = input.TakeUpTo(']');
    isText = !name.empty() && input.Take("$");
  }

  bool CanHoldText() const { return index || IsMemberName(name); }
  std::string Spelling() const { return index ? name + '[' + *index + ']' : name; }

  std::string name;
  std::optional<std::string> index;
  bool isText = false;
};

// The length of the "%A =" that a statement starts with; 0 if it starts otherwise.
std::size_t TextAssignmentLength(std::string_view statement) {
  if (statement.size() < 2 || statement[0] != '%' || !platform::IsLetter(statement[1])) return 0;
  const std::string_view rest = platform::TrimLeft(statement.substr(2));
  return rest.starts_with('=') ? statement.size() - rest.size() + 1 : 0;
}

// The right side of a text assignment: another text's value, or the text itself.
std::string TextOf(Core& core, std::string_view text) {
  text = platform::Trim(text);
  return FetchText(core, text).value_or(std::string(platform::Unquote(text)));
}

template <class Write>
void WriteCell(Core& core, const Target& target, Write write) {
  const int row = RowOfIndex(core.Script().Evaluate(*target.index));
  if (!write(core.Script().RequireDataset(target.name), row)) {
    Fail("{} cannot be written", target.Spelling());
  }
}

CompiledText CompileTextAssignment(Core& core, const Target& target, std::string value) {
  if (!target.CanHoldText()) Fail("{} cannot hold a text", target.name);
  return Perform([&core, target, value = std::move(value)] {
    std::string text = TextOf(core, value);
    if (!target.index) return core.Objects().SetText(target.name, std::move(text));
    WriteCell(core, target, [&](Dataset& dataset, int row) {
      // A cell that reads the text as a number would hold infinity, which is no value written.
      const auto beyond = coreutil::BeyondDoubles(text);
      if (beyond && dataset.Kind() != abi::CellKind::Text) {
        Fail("{} {} keeps its value.", *beyond, target.Spelling());
      }
      return dataset.SetText(row, text);
    });
  });
}

CompiledText CompileAssignment(Core& core, const Target& target, Expression value) {
  if (target.index) {
    return Perform([&core, target, value = std::move(value)] {
      const double number = value.Evaluate();
      WriteCell(core, target, [&](Dataset& data, int row) { return data.SetNumber(row, number); });
    });
  }
  if (IsMemberName(target.name)) {
    return Perform([&core, name = target.name, value = std::move(value)] {
      core.Objects().SetNumber(name, value.Evaluate());
    });
  }
  if (platform::EqualsNoCase(target.name, "pi")) Fail("pi cannot be changed");
  if (core.Datasets().Find(target.name) != nullptr) Fail("{} needs a row", target.name);
  return Perform([&variable = core.Script().Variables()[target.name], value = std::move(value)] {
    variable.Set(value.Evaluate());
  });
}

// Empty if the statement is no assignment.
CompiledText CompileIfAssignment(Core& core, std::string_view text) {
  Scanner input(text);
  const Target target(input);
  if (target.name.empty() || input.Rest().starts_with("==")) return {};
  if (input.Take("=")) {
    if (target.name.ends_with('.') && input.AtEnd()) {
      return Perform([&core, name = target.name] { core.Objects().List(name); });
    }
    if (target.isText) return CompileTextAssignment(core, target, std::string(input.Rest()));
    return CompileAssignment(core, target, Expression(core, input.Rest()));
  }
  for (std::string_view symbol : {"+=", "-=", "*=", "/=", "^="}) {
    if (target.isText || !input.Take(symbol)) continue;
    const auto combined = fmt::format("{}{}({})", target.Spelling(), symbol.front(), input.Rest());
    return CompileAssignment(core, target, Expression(core, combined));
  }
  return {};
}

// A command is a word that a blank or the end follows, and no assignment operator.
const Command* TakeCommand(std::string_view& text) {
  std::string_view rest = text;
  const Command* command = FindCommand(coreutil::TakeWord(rest));
  if (command == nullptr || rest.starts_with('=')) return nullptr;
  text = rest;
  return command;
}

CompiledText CompileCommand(Core& core, const Command& command, std::string_view arguments) {
  return Perform([&core, &command, text = std::string(arguments)] { command.run(core, text); });
}

}  // namespace

std::size_t VerbatimLength(std::string_view statement) {
  std::string_view rest = statement;
  const Command* command = TakeCommand(rest);
  return command != nullptr && command->isVerbatim ? statement.size()
                                                   : TextAssignmentLength(statement);
}

CompiledText CompileStatement(Core& core, std::string_view text, std::string_view written) {
  if (const std::size_t length = TextAssignmentLength(written)) {
    const int letter = platform::ToUpper(written[1]) - 'A';
    return Perform([&core, letter, value = std::string(text.substr(length))] {
      core.Script().SetTextVariable(letter, TextOf(core, value));
    });
  }
  // What is substituted after a command, "= 1" say, does not turn it into an assignment.
  if (const Command* command = TakeCommand(written)) {
    coreutil::TakeWord(text);
    return CompileCommand(core, *command, text);
  }
  if (CompiledText assignment = CompileIfAssignment(core, text)) return assignment;
  if (const Command* command = TakeCommand(text)) return CompileCommand(core, *command, text);

  Scanner input(text);
  if (input.AtEnd()) return Perform([] {});
  const std::string_view name = input.TakeName();
  if (name.empty()) input.FailHere();
  if (!IsMemberName(name)) Fail("unknown command {}", name);
  if (!input.Rest().starts_with('(')) Fail("syntax error: {} needs '=' or '('", name);
  return Perform([call = Expression(core, text)] { call.Evaluate(); });
}

// The names of two datasets compare as names.
CompiledText CompileCondition(Core& core, std::string_view text) {
  if (const std::size_t equals = text.find("=="); equals != text.npos) {
    const Dataset* left = core.Datasets().Find(platform::Trim(text.substr(0, equals)));
    const Dataset* right = core.Datasets().Find(platform::Trim(text.substr(equals + 2)));
    if (left != nullptr && right != nullptr) return [same = left == right] { return same; };
  }
  return [condition = Expression(core, text)] { return condition.IsTrue(); };
}

std::optional<std::string> FetchText(Core& core, std::string_view reference) {
  if (!platform::TrimRight(reference).ends_with('$')) return std::nullopt;
  Scanner input(reference);
  const Target source(input);
  if (!source.isText || !source.CanHoldText() || !input.AtEnd()) return std::nullopt;
  if (!source.index) return core.Objects().Text(source.name);
  const int row = RowOfIndex(core.Script().Evaluate(*source.index));
  return core.Script().RequireDataset(source.name).Text(row);
}

}  // namespace kavolt::core
