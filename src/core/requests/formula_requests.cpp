// The fitter's formulas and the variables they read.

#include <algorithm>
#include <exception>

#include "abi/formula_records.h"
#include "abi/missing.h"
#include "core/requests/noted_requests.h"
#include "core/requests/request_table.h"
#include "core/script/compile_server.h"
#include "core/script/interpreter.h"
#include "coreutil/tokens.h"
#include "platform/parts.h"

namespace kavolt::core {
namespace {

bool SetVariable(Core& core, const char* name, abi::VariableSetting* setting) {
  Variable* variable = setting != nullptr ? abi::FromWord<Variable*>(setting->found) : nullptr;
  if (variable == nullptr) {
    if (platform::ViewOf(name).empty()) return false;
    variable = &core.Script().Variables()[name];
  }
  if (setting == nullptr) {
    if (!variable->IsDefined()) variable->Set(kMissingValue);
    return true;
  }
  setting->found = abi::ToWord(variable);
  if (setting->kind == abi::kParameterLink) {
    if (setting->place == nullptr) return false;
    variable->LinkTo(*setting->place);
  }
  variable->Set(setting->value);
  return true;
}

bool UnlinkVariable(Core& core, std::string_view name) {
  core.Script().Variables()[name].Undefine();
  return true;
}

bool PrepareFormula(Core& core, char* buffer, std::string_view text) {
  return platform::CopyToTextBuffer(core.Script().Substitute(WithoutComments(text)), buffer);
}

bool EvaluatePrepared(Core& core, abi::PreparedText& text, double* value) {
  if (value != nullptr) {
    *value = core.Script().Evaluate(text);
  } else {
    core.Script().Run(text);
  }
  return true;
}

// Rows that one thread works out of a long run: enough that handing them to another costs little.
constexpr int kRowsOfAPart = 4096;
// A thread is given at least this many rows, and more threads than this make a run's processor
// time grow faster than its wait shrinks.
constexpr int kLeastRowsEach = 4 * kRowsOfAPart;
constexpr int kMostThreadsOfARun = 4;

// The program's values over the rows of a run. A long run is shared out to several threads in
// parts: the program reads the variables and writes nothing but its own room and the part's rows,
// and each row's value is the same wherever it is worked out. Where the caller takes each part as
// it is done, the parts are of its size.
void EvaluateRows(const BlockProgram& program, const Variable& variable, const abi::FormulaRun& run,
                  std::span<const BlockProgram::Shift> shifts) {
  const int size = run.consume != nullptr && run.partRows > 0 ? run.partRows : kRowsOfAPart;
  const platform::Sharing sharing{.threads = kMostThreadsOfARun,
                                  .partsEach = std::max(1, kLeastRowsEach / size)};
  std::vector<std::exception_ptr> failures(platform::PartCount(run.count, size));
  platform::ForEachPart(
      run.count, size,
      [&](int part, int first, int rows) {
        std::vector<BlockProgram::Shift> shifted(shifts.begin(), shifts.end());
        for (BlockProgram::Shift& shift : shifted) shift.values += first;
        try {
          program.Evaluate(variable, {run.x + first, static_cast<std::size_t>(rows)}, run.y + first,
                           shifted);
        } catch (...) {
          failures[part] = std::current_exception();
          return;
        }
        if (run.consume != nullptr) run.consume(run.consumer, first, rows);
      },
      sharing);
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// A fit's pass over a block of rows: each as a SetVariable of its x and an EvaluatePrepared, in
// one request. A formula that fails fails as at the first row.
abi::Word EvaluatePreparedRun(Core& core, abi::PreparedText& text, abi::FormulaRun& run) {
  const abi::VariableSetting* setting = run.variable;
  Variable* variable = setting != nullptr && setting->kind != abi::kParameterLink
                           ? abi::FromWord<Variable*>(setting->found)
                           : nullptr;
  const Expression* kept = core.Script().KeptExpression(text);
  const BlockProgram* program = kept != nullptr ? kept->Blocks() : nullptr;
  if (variable == nullptr || program == nullptr || run.count < 0 || run.shifts < 0) {
    return abi::kUnknownRequest;
  }
  if (run.count == 0) return abi::kDone;
  const auto count = static_cast<std::size_t>(run.count);
  variable->Set(run.x[count - 1]);
  double value = 0;
  if (!program->ReadsDefinedVariables()) return EvaluateNoted(core, *kept, &value);
  try {
    std::vector<BlockProgram::Shift> shifts;
    for (std::int32_t k = 0; k < run.shifts; ++k) {
      shifts.push_back({run.places[k], run.shiftedValues[k], run.shiftedY[k]});
    }
    EvaluateRows(*program, *variable, run, shifts);
    return abi::kDone;
  } catch (const std::exception& error) {
    return RefuseNoted(core, error);
  }
}

std::size_t SplitArguments(Core&, char* buffer, std::string_view text) {
  const auto arguments = coreutil::SplitArguments(platform::Trim(text));
  std::string strings;
  for (std::string_view argument : arguments) {
    strings.append(platform::Unquote(platform::Trim(argument))) += '\0';
  }
  return platform::CopyToTextBuffer(strings, buffer) ? arguments.size() : 0;
}

int IsSystemVariable(Core&, std::string_view name) {
  constexpr std::string_view kSystemVariables = "XYZTIJE";
  return name.size() == 1 && kSystemVariables.find(platform::ToUpper(name[0])) != name.npos;
}

std::size_t GetCompileServices(Core& core, abi::CompileServiceTable& table, std::size_t size) {
  if (size != sizeof table) return 0;
  table = CompileServices(core);
  return size;
}

}  // namespace

void AddFormulaRequests(RequestTable& table) {
  using abi::Request;
  table.Add<SetVariable>(Request::SetVariable);
  table.Add<UnlinkVariable>(Request::UnlinkVariable);
  table.Add<PrepareFormula>(Request::PrepareFormula);
  table.Add<EvaluatePrepared>(Request::EvaluatePrepared);
  table.Add<EvaluatePreparedRun>(Request::EvaluatePreparedRun);
  table.Add<SplitArguments>(Request::SplitArguments);
  table.Add<IsSystemVariable>(Request::IsSystemVariable);
  table.Add<GetCompileServices>(Request::GetCompileServices);
}

}  // namespace kavolt::core
