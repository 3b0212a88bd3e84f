// Scripts, expressions and variables.

#include "abi/script_records.h"
#include "core/requests/request_table.h"
#include "core/script/interpreter.h"
#include "coreutil/number_text.h"

namespace kavolt::core {
namespace {

bool RunScript(Core& core, std::string_view text) {
  core.Script().RunSent(text);
  return true;
}

bool Evaluate(Core& core, std::string_view text, double& value) {
  value = core.Script().Evaluate(text);
  return true;
}

bool IsLetterIndex(int letter) { return letter >= 0 && letter < abi::kTextVariableCount; }

bool SetTextVariable(Core& core, std::string_view text, int letter) {
  if (IsLetterIndex(letter)) core.Script().SetTextVariable(letter, std::string(text));
  return IsLetterIndex(letter);
}

bool GetTextVariable(Core& core, char* buffer, int letter) {
  return IsLetterIndex(letter) &&
         platform::CopyToTextBuffer(core.Script().TextVariable(letter), buffer);
}

const char* LendTextVariable(Core& core, int letter) {
  return IsLetterIndex(letter) ? core.Script().TextVariable(letter).c_str() : nullptr;
}

bool FormatNumber(Core&, const double& value, const abi::NumberFormat& out) {
  return platform::CopyToTextBuffer(coreutil::FormatNumber(value, platform::ViewOf(out.format)),
                                    out.buffer);
}

}  // namespace

void AddScriptRequests(RequestTable& table) {
  using abi::Request;
  table.Add<RunScript>(Request::RunScript);
  table.Add<Evaluate>(Request::Evaluate);
  table.Add<SetTextVariable>(Request::SetTextVariable);
  table.Add<SetTextVariable>(Request::StorePath);
  table.Add<GetTextVariable>(Request::GetTextVariable);
  table.Add<LendTextVariable>(Request::LendTextVariable);
  table.Add<FormatNumber>(Request::FormatNumber);
}

}  // namespace kavolt::core
