// What the code editor asks about the words of a script, to colour them.

#include <array>
#include <string_view>

#include "core/project/project.h"
#include "core/requests/request_table.h"
#include "core/script/commands.h"
#include "core/script/expression.h"
#include "core/script/interpreter.h"
#include "coreutil/number_text.h"
#include "platform/text.h"

namespace kavolt::core {
namespace {

enum WordKind : int { kOtherWord = 0, kFunctionWord = 1, kCommandWord = 2 };

constexpr int kKnownName = 0;
constexpr int kUnknownName = -1;

// The words that open or join statements, besides the commands.
constexpr std::array<std::string_view, 5> kStatementWords = {"if", "else", "for", "try", "break"};

bool IsStatementWord(std::string_view word) {
  for (std::string_view known : kStatementWords) {
    if (platform::EqualsNoCase(known, word)) return true;
  }
  return false;
}

int ClassifyWord(Core&, std::string_view word) {
  if (IsExpressionFunction(word)) return kFunctionWord;
  if (IsStatementWord(word) || FindCommand(word) != nullptr) return kCommandWord;
  return kOtherWord;
}

// A script knows a name when a variable is defined or a dataset has it, or when it is a word of
// the language or a number. A member path such as stat.ds.mean is no name of its own.
int LookUpName(Core& core, std::string_view name) {
  if (name.empty()) return kUnknownName;
  if (coreutil::ParseNumber(name)) return kKnownName;
  const Variable* variable = core.Script().Variables().Find(name);
  if (variable != nullptr && variable->IsDefined()) return kKnownName;
  if (core.Datasets().Find(name) != nullptr) return kKnownName;
  return ClassifyWord(core, name) != kOtherWord ? kKnownName : kUnknownName;
}

}  // namespace

void AddEditorRequests(RequestTable& table) {
  using abi::Request;
  table.Add<LookUpName>(Request::LookUpName);
  table.Add<ClassifyWord>(Request::ClassifyWord);
}

}  // namespace kavolt::core
