#include "core/script/compile_server.h"

#include <optional>

#include "abi/missing.h"
#include "core/core.h"
#include "core/project/project.h"
#include "core/script/script.h"
#include "core/script/script_error.h"
#include "core/script/straight_line_code.h"

namespace kavolt::core {
namespace {

using abi::RoutineHandle;
using Names = std::vector<std::string>;

// The operations of the table carry no context.
Core* servingCore = nullptr;

Names SplitNames(const char* list) {
  if (platform::ViewOf(list).empty()) return {};
  const auto names = platform::Split(list, '\t');
  return {names.begin(), names.end()};
}

class Routine {
 public:
  Routine(const abi::CompileDescriptor& source, bool isInitialization)
      : parameterNames_(SplitNames(source.parameters)) {
    for (const std::string& constant : SplitNames(source.constants)) {
      text_ += "double " + constant + ';';
    }
    text_ += platform::ViewOf(source.code);
    CheckHeader(platform::ViewOf(source.header));

    const Names independents = SplitNames(source.independents);
    const Names dependents = SplitNames(source.dependents);
    Begin();
    if (isInitialization) {
      datasetNames_ = independents;
      datasetNames_.insert(datasetNames_.end(), dependents.begin(), dependents.end());
      for (const std::string& name : datasetNames_) code_->DeclareDataset(name, "dataset");
    } else {
      x_ = DeclareAll(independents);
      y_ = DeclareAll(dependents);
      derivatives_ = DeclareAll(SplitNames(source.derivatives));
    }
    code_->Compile(text_);
  }

  bool IsBound() const { return bound_ != nullptr; }
  bool IsSelfContained() const { return code_->IsSelfContained(); }
  void BindParameters(double* parameters) { bound_ = parameters; }

  // The datasets' names become part of the expressions.
  void BindDatasets(const abi::DatasetHandle* datasets) {
    Begin();
    for (const std::string& name : datasetNames_) {
      const Dataset* dataset = servingCore->Datasets().FromHandle(*datasets++);
      if (dataset == nullptr) Fail("{} has no dataset", name);
      code_->DeclareDataset(name, dataset->Name());
    }
    code_->Compile(text_);
  }

  void Evaluate(const double* x, double* y, double* derivatives) {
    if (!IsBound()) Fail("the function has no parameters");
    Load(parameters_, bound_);
    Load(x_, x);
    for (Variable* result : y_) result->Set(kMissingValue);
    for (Variable* derivative : derivatives_) derivative->Set(0);
    code_->Run();
    Store(y_, y);
    if (derivatives != nullptr) Store(derivatives_, derivatives);
  }

  void Initialize(double* parameters) {
    Load(parameters_, parameters);
    code_->Run();
    Store(parameters_, parameters);
  }

 private:
  using Variables = std::vector<Variable*>;

  static void CheckHeader(std::string_view header) {
    const std::string plain = WithoutComments(header);
    for (std::string_view line : platform::Split(plain, '\n')) {
      line = platform::Trim(line);
      if (!line.empty() && !line.starts_with("#include") && !line.starts_with("#pragma")) {
        Fail("a header can only include files, not say '{}'", line);
      }
    }
  }

  static void Load(const Variables& variables, const double* values) {
    for (Variable* variable : variables) variable->Set(*values++);
  }

  static void Store(const Variables& variables, double* values) {
    for (const Variable* variable : variables) *values++ = variable->Get();
  }

  void Begin() {
    parameters_.clear();
    code_.emplace(*servingCore);
    parameters_ = DeclareAll(parameterNames_);
  }

  Variables DeclareAll(const Names& names) {
    Variables variables;
    for (const std::string& name : names) variables.push_back(&code_->Declare(name));
    return variables;
  }

  std::string text_;
  Names parameterNames_;
  Names datasetNames_;
  std::optional<StraightLineCode> code_;
  Variables parameters_, x_, y_, derivatives_;
  double* bound_ = nullptr;
};

Routine& RoutineOf(RoutineHandle handle) { return *abi::FromWord<Routine*>(abi::ToWord(handle)); }

void ReportFailure(std::string_view reason) { servingCore->Host().ReportFailure(0, reason); }

// No exception may reach the component.
template <class Action>
bool Succeeds(Action action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    ReportFailure(fmt::format("Kavolt C: {}", error.what()));
    return false;
  }
}

template <bool kIsInitialization>
RoutineHandle Build(const abi::CompileDescriptor* source, abi::EditorDocument) {
  Routine* routine = nullptr;
  Succeeds([&] { routine = new Routine(*source, kIsInitialization); });
  return abi::FromWord<RoutineHandle>(abi::ToWord(routine));
}

std::int32_t BindParameters(RoutineHandle handle, double* parameters) {
  RoutineOf(handle).BindParameters(parameters);
  return true;
}

std::int32_t Evaluate(RoutineHandle handle, const double* x, double* y, double* derivatives) {
  return !Succeeds([&] { RoutineOf(handle).Evaluate(x, y, derivatives); });
}

std::int32_t BindDatasets(RoutineHandle handle, const abi::DatasetHandle* datasets) {
  return datasets == nullptr || Succeeds([&] { RoutineOf(handle).BindDatasets(datasets); });
}

std::int32_t Initialize(RoutineHandle handle, double* parameters, abi::Word) {
  return !Succeeds([&] { RoutineOf(handle).Initialize(parameters); });
}

void Release(RoutineHandle handle, std::int32_t) { delete &RoutineOf(handle); }

abi::EditorDocument Edit(abi::EditorCommand, const abi::CompileDescriptor*) {
  ReportFailure("there is no code editor");
  return abi::EditorDocument::None;
}

std::int32_t State(RoutineHandle handle) {
  const Routine& routine = RoutineOf(handle);
  return (routine.IsBound() ? abi::kParametersBound : 0) |
         (routine.IsSelfContained() ? abi::kReadsOnlyVariables : 0);
}

}  // namespace

abi::CompileServiceTable CompileServices(Core& core) {
  servingCore = &core;
  return {Build<false>, BindParameters, Evaluate, Build<true>, BindDatasets,
          Initialize,   Release,        Edit,     State};
}

}  // namespace kavolt::core
