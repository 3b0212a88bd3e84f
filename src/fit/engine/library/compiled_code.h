// The Kavolt C code of fitting functions, which the core builds, runs and edits.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "abi/compile_services.h"
#include "fit/engine/library/definition.h"
#include "fit/engine/library/library_ui.h"
#include "platform/scoped_value.h"

namespace kavolt::fit {

class FunctionLibrary;

// One piece of code of one function: its routine once built, and its document while edited.
class CNLCompiledCode {
 public:
  CNLCompiledCode(FunctionLibrary& library, CodeKind kind);
  CNLCompiledCode(const CNLCompiledCode&) = delete;
  CNLCompiledCode& operator=(const CNLCompiledCode&) = delete;
  ~CNLCompiledCode();

  bool IsBuilt() const { return routine_ != abi::RoutineHandle::None; }
  bool IsOpenInEditor() const { return document_ != abi::EditorDocument::None; }
  bool IsBound() const;
  // Whether the routine's evaluation reads nothing but its own variables, no cell in particular.
  bool ReadsOnlyVariables() const;
  bool IsReadOnly(const FitFuncDef& definition) const;
  bool IsChangedFrom(const FitFuncDef& definition) const;

  // Does nothing if there is a routine already.
  bool Build(const FitFuncDef& definition);
  // As Build, but a routine built from other code than the definition's is built again.
  bool BuildCurrent(const FitFuncDef& definition);
  void Release(bool isFinal = false);

  // Gives the routine `parameters` to read at every evaluation until Unbind; false if it is not
  // built or refuses them.
  bool Bind(double* parameters);
  void Unbind();

  // The arrays count from 0. Parameters that are not bound already are bound for this evaluation
  // alone. True for success.
  bool Evaluate(double* parameters, const double* x, double* y, double* derivatives) const;
  bool RunForDatasets(double* parameters, const abi::DatasetHandle* datasets) const;

  bool OpenInEditor(const FitFuncDef& definition);
  void EditorClosed();

 private:
  // The texts that a descriptor points to.
  struct Source {
    std::string name, code, parameters, independents, dependents, constants, derivatives;
    std::string description, header;
    bool operator==(const Source&) const = default;
  };

  Source SourceOf(const FitFuncDef& definition) const;
  void LoadFromDefinition(const FitFuncDef& definition);
  abi::CompileDescriptor Describe() const;

  FunctionLibrary& library_;
  CodeKind kind_;
  std::optional<abi::CompileServiceTable> services_;
  Source source_;
  bool readOnly_ = false;
  abi::RoutineHandle routine_ = abi::RoutineHandle::None;
  abi::EditorDocument document_ = abi::EditorDocument::None;
  double* bound_ = nullptr;  // what Bind gave the routine
};

// Keeps the code of each function by the function's name, in which case counts.
class CNLCompileManager {
 public:
  explicit CNLCompileManager(FunctionLibrary& library) : library_(library) {}

  CNLCompiledCode& FindOrCreate(const FitFuncDef& definition, CodeKind kind);
  CNLCompiledCode* Lookup(const FitFuncDef& definition, CodeKind kind) {
    return Lookup(definition.name, kind);
  }
  CNLCompiledCode* Lookup(const std::string& name, CodeKind kind);

  // As Build, but code that is open in the editor is left to the editor, with a message.
  bool CompileChecked(const FitFuncDef& definition, CodeKind kind);

  bool IsSourceOpen(const FitFuncDef& definition, CodeKind kind);

  // The definition's text has changed. Ignored while notices are suspended.
  void ResetCompiledCode(const FitFuncDef& definition, CodeKind kind) {
    ResetCompiledCodeByName(definition.name, kind);
  }
  // The same for the function of that name, which a renamed function has no longer.
  void ResetCompiledCodeByName(const std::string& name, CodeKind kind);
  // Suspends the notices until the hold ends: a page that loads its controls changes no text.
  [[nodiscard]] platform::ScopedValue<bool> SuspendNotices() { return {suspended_, true}; }

  void ResetAllCompiledCode();
  void ReleaseCompiledCodeOfFunction(const FitFuncDef& definition);  // at the end of a session
  void DeleteAllCompileObjects() { code_.clear(); }

  // The editor's notices and requests about the current function. They answer 1 for done or yes,
  // 0 for no, or one of these.
  static constexpr int kNoCode = -1;
  static constexpr int kNotInEditor = -2;
  static constexpr int kInUse = -3;
  int EditorNoticeMethod(abi::EditorNotice notice, const abi::EditedCode* edited);
  int CompileRequestMethod(abi::EditorNotice request);

 private:
  using CNLCompileObj = std::map<CodeKind, CNLCompiledCode>;

  void UpdateFromEditor(FitFuncDef& definition, CodeKind kind, const abi::EditedCode& edited);

  FunctionLibrary& library_;
  std::map<std::string, CNLCompileObj> code_;
  bool suspended_ = false;
};

}  // namespace kavolt::fit
