#include "fit/engine/library/compiled_code.h"

#include <utility>

#include "fit/engine/library/function_library.h"
#include "fit/engine/library/lists.h"
#include "fit/engine/state/fit_error.h"

namespace kavolt::fit {
namespace {

using abi::EditorCommand;
using abi::EditorNotice;

std::string FitFuncDef::*CodeField(CodeKind kind) {
  if (kind == CodeKind::Function) return &FitFuncDef::formula;
  return kind == CodeKind::Initialization ? &FitFuncDef::parameterInitialization
                                          : &FitFuncDef::onParamChange;
}

std::string FitFuncDef::*HeaderField(CodeKind kind) {
  return kind == CodeKind::Function ? &FitFuncDef::functionHeader
                                    : &FitFuncDef::initializationHeader;
}

bool IsLocked(const FunctionLibrary& library, const FitFuncDef& definition, CodeKind kind) {
  return kind == CodeKind::Function
             ? !definition.IsUserDefined() || library.AreDefinitionsLocked()
             : definition.type == Keyword::BuiltIn || library.AreInitializationsLocked();
}

std::string Terminated(const std::string& code) {
  const std::string_view trimmed = platform::TrimRight(code);
  return trimmed.empty() || trimmed.ends_with(';') ? code : code + ';';
}

std::string DerivativeNames(const FitFuncDef& definition) {
  std::vector<std::string> names;
  for (const std::string& parameter : definition.ParameterNames()) {
    for (const std::string& dependent : definition.DependentNames()) {
      names.push_back('d' + parameter + '_' + dependent);
    }
  }
  return Join(names, '\t');
}

// The editor indents the code by one tab.
std::string NormalizeEditorText(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : platform::Split(text, '\n')) {
    lines.emplace_back(line.substr(line.starts_with('\t') ? 1 : 0));
  }
  return Join(lines, '\n');
}

CodeKind KindOf(EditorNotice notice) {
  return (static_cast<int>(notice) & 0xFF) != 0 ? CodeKind::Function : CodeKind::Initialization;
}

bool IsMeantToBeCompiled(FitFuncDef& definition, CodeKind kind) {
  return kind == CodeKind::Function ? definition.IsCompiled() : IsParaInitCompiled(definition);
}

}  // namespace

CNLCompiledCode::CNLCompiledCode(FunctionLibrary& library, CodeKind kind)
    : library_(library), kind_(kind) {
  abi::CompileServiceTable table{};
  if (library.Host().Send(abi::Request::GetCompileServices, &table, sizeof table) == sizeof table) {
    services_ = table;
  }
}

CNLCompiledCode::~CNLCompiledCode() {
  if (IsOpenInEditor()) {
    const abi::CompileDescriptor descriptor = Describe();
    services_->edit(kind_ == CodeKind::Function ? EditorCommand::CloseFunction
                                                : EditorCommand::CloseInitialization,
                    &descriptor);
  }
  Release(true);
}

bool CNLCompiledCode::IsBound() const {
  return IsBuilt() && (services_->state(routine_) & abi::kParametersBound) != 0;
}

bool CNLCompiledCode::ReadsOnlyVariables() const {
  return IsBuilt() && (services_->state(routine_) & abi::kReadsOnlyVariables) != 0;
}

bool CNLCompiledCode::IsReadOnly(const FitFuncDef& definition) const {
  return IsOpenInEditor() || IsLocked(library_, definition, kind_);
}

bool CNLCompiledCode::IsChangedFrom(const FitFuncDef& definition) const {
  return source_ != SourceOf(definition);
}

bool CNLCompiledCode::Build(const FitFuncDef& definition) {
  if (IsBuilt()) return true;
  if (!services_) return Fail(library_.Host(), "there is no compiler for Kavolt C");
  LoadFromDefinition(definition);
  const abi::CompileDescriptor descriptor = Describe();
  const auto build =
      kind_ == CodeKind::Function ? services_->buildFunction : services_->buildInitialization;
  routine_ = build(&descriptor, document_);
  return IsBuilt();
}

bool CNLCompiledCode::BuildCurrent(const FitFuncDef& definition) {
  if (IsChangedFrom(definition)) Release();
  return Build(definition);
}

void CNLCompiledCode::Release(bool isFinal) {
  bound_ = nullptr;
  if (IsBuilt()) services_->release(std::exchange(routine_, abi::RoutineHandle::None), isFinal);
}

bool CNLCompiledCode::Bind(double* parameters) {
  if (!IsBuilt() || services_->bindParameters(routine_, parameters) == 0) return false;
  bound_ = parameters;
  return true;
}

void CNLCompiledCode::Unbind() {
  if (IsBuilt() && bound_ != nullptr) services_->bindParameters(routine_, nullptr);
  bound_ = nullptr;
}

bool CNLCompiledCode::Evaluate(double* parameters, const double* x, double* y,
                               double* derivatives) const {
  if (!IsBuilt()) return false;
  if (bound_ == parameters && IsBound()) {
    return services_->evaluateFunction(routine_, x, y, derivatives) == 0;
  }
  if (services_->bindParameters(routine_, parameters) == 0) return false;
  const bool succeeded = services_->evaluateFunction(routine_, x, y, derivatives) == 0;
  services_->bindParameters(routine_, bound_);
  return succeeded;
}

bool CNLCompiledCode::RunForDatasets(double* parameters, const abi::DatasetHandle* datasets) const {
  if (!IsBuilt()) return false;
  const bool succeeded = services_->bindDatasets(routine_, datasets) != 0 &&
                         services_->runInitialization(routine_, parameters, 0) == 0;
  services_->bindDatasets(routine_, nullptr);
  return succeeded;
}

bool CNLCompiledCode::OpenInEditor(const FitFuncDef& definition) {
  if (!services_) return false;
  if (IsOpenInEditor()) {
    services_->edit(EditorCommand::Activate, nullptr);
    return true;
  }
  if (IsChangedFrom(definition)) Release();
  LoadFromDefinition(definition);
  const abi::CompileDescriptor descriptor = Describe();
  document_ = services_->edit(
      kind_ == CodeKind::Function ? EditorCommand::OpenFunction : EditorCommand::OpenInitialization,
      &descriptor);
  library_.Ui().SetPagesReadOnly(kind_, IsOpenInEditor());
  return IsOpenInEditor();
}

void CNLCompiledCode::EditorClosed() {
  document_ = abi::EditorDocument::None;
  library_.Ui().SetPagesReadOnly(kind_, false);
}

auto CNLCompiledCode::SourceOf(const FitFuncDef& definition) const -> Source {
  const auto constants = ListItems(definition.constants);
  const bool hasDerivatives =
      kind_ == CodeKind::Function && definition.analyticDerivatives != Keyword::Off;
  return {
      .name = definition.name,
      .code = Terminated(definition.*CodeField(kind_)),
      .parameters = Join(definition.ParameterNames(), '\t'),
      .independents = Join(definition.IndependentNames(), '\t'),
      .dependents = Join(definition.DependentNames(), '\t'),
      .constants = Join({constants.begin(), constants.end()}, '\t'),
      .derivatives = hasDerivatives ? DerivativeNames(definition) : "",
      .description = definition.description,
      .header = definition.*HeaderField(kind_),
  };
}

void CNLCompiledCode::LoadFromDefinition(const FitFuncDef& definition) {
  source_ = SourceOf(definition);
  readOnly_ = IsReadOnly(definition);
}

abi::CompileDescriptor CNLCompiledCode::Describe() const {
  return {
      .name = source_.name.c_str(),
      .code = source_.code.c_str(),
      .parameters = source_.parameters.c_str(),
      .independents = source_.independents.c_str(),
      .dependents = source_.dependents.c_str(),
      .constants = source_.constants.c_str(),
      .description = source_.description.c_str(),
      .derivatives = source_.derivatives.empty() ? nullptr : source_.derivatives.c_str(),
      .readOnly = readOnly_,
      .header = source_.header.c_str(),
  };
}

CNLCompiledCode& CNLCompileManager::FindOrCreate(const FitFuncDef& definition, CodeKind kind) {
  return code_[definition.name].try_emplace(kind, library_, kind).first->second;
}

CNLCompiledCode* CNLCompileManager::Lookup(const std::string& name, CodeKind kind) {
  const auto function = code_.find(name);
  if (function == code_.end()) return nullptr;
  const auto found = function->second.find(kind);
  return found == function->second.end() ? nullptr : &found->second;
}

bool CNLCompileManager::CompileChecked(const FitFuncDef& definition, CodeKind kind) {
  CNLCompiledCode& code = FindOrCreate(definition, kind);
  if (!code.IsOpenInEditor()) return code.BuildCurrent(definition);
  const StringId message = kind == CodeKind::Function ? StringId::FunctionOpenInEditor
                                                      : StringId::InitializationOpenInEditor;
  library_.Ui().Inform(FormatFromStringId(message, {definition.name}));
  return false;
}

bool CNLCompileManager::IsSourceOpen(const FitFuncDef& definition, CodeKind kind) {
  const CNLCompiledCode* code = Lookup(definition, kind);
  return code != nullptr && code->IsOpenInEditor();
}

void CNLCompileManager::ResetCompiledCodeByName(const std::string& name, CodeKind kind) {
  CNLCompiledCode* code = Lookup(name, kind);
  if (code != nullptr && !suspended_) code->Release();
}

void CNLCompileManager::ResetAllCompiledCode() {
  for (auto& [name, function] : code_) {
    for (auto& [kind, code] : function) code.Release();
  }
}

void CNLCompileManager::ReleaseCompiledCodeOfFunction(const FitFuncDef& definition) {
  for (auto& [kind, code] : code_[definition.name]) code.Release(true);
}

int CNLCompileManager::EditorNoticeMethod(EditorNotice notice, const abi::EditedCode* edited) {
  FitFuncDef* definition = library_.Current();
  CNLCompiledCode* code = definition != nullptr ? Lookup(*definition, KindOf(notice)) : nullptr;
  if (code == nullptr) return kNoCode;
  if (!code->IsOpenInEditor()) return kNotInEditor;
  if (code->IsBound()) return kInUse;
  if (notice == EditorNotice::FunctionClosed || notice == EditorNotice::InitializationClosed) {
    code->EditorClosed();
  } else if (edited != nullptr && (notice == EditorNotice::FunctionEdited ||
                                   notice == EditorNotice::InitializationEdited)) {
    UpdateFromEditor(*definition, KindOf(notice), *edited);
  }
  return true;
}

int CNLCompileManager::CompileRequestMethod(EditorNotice request) {
  FitFuncDef* definition = library_.Current();
  if (definition == nullptr) return kNoCode;
  const CodeKind kind = KindOf(request);
  switch (request) {
    case EditorNotice::CompileFunction:
    case EditorNotice::CompileInitialization: {
      CNLCompiledCode& code = FindOrCreate(*definition, kind);
      if (code.IsBound()) return kInUse;
      return IsMeantToBeCompiled(*definition, kind) && code.Build(*definition);
    }
    case EditorNotice::IsFunctionBuilt:
    case EditorNotice::IsInitializationBuilt: {
      const CNLCompiledCode* code = Lookup(*definition, kind);
      return code != nullptr && code->IsBuilt();
    }
    default:
      return true;
  }
}

void CNLCompileManager::UpdateFromEditor(FitFuncDef& definition, CodeKind kind,
                                         const abi::EditedCode& edited) {
  definition.SetField(HeaderField(kind), platform::ViewOf(edited.header));
  if (IsLocked(library_, definition, kind)) return;
  ResetCompiledCode(definition, kind);
  definition.SetField(CodeField(kind), NormalizeEditorText(platform::ViewOf(edited.code)));
  library_.Ui().ShowFunctionChange();
}

}  // namespace kavolt::fit
