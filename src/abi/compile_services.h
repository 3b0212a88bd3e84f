// The core's compiler and code editor, as the fitter sees them.
#pragma once

#include <cstdint>

#include "abi/host.h"

namespace kavolt::abi {

enum class RoutineHandle : Word { None = 0 };
enum class EditorDocument : Word { None = 0 };

// What a routine is built from. The lists are joined with tabs.
struct CompileDescriptor {
  const char* name;
  const char* code;
  const char* parameters;
  const char* independents;
  const char* dependents;
  const char* constants;  // items such as "k=1.5"
  const char* description;
  const char* derivatives;  // null, or for each parameter one name per dependent variable
  std::int32_t readOnly;
  const char* header;
};

enum class EditorCommand : std::int32_t {
  Activate = 1,
  OpenFunction = 2,
  CloseFunction = 3,
  OpenInitialization = 4,
  CloseInitialization = 5,
};

// What the editor tells or asks the fitter. The low byte is about the function, the high byte about
// its parameter initialization.
enum class EditorNotice : std::int32_t {
  FunctionEdited = 1,  // with an EditedCode
  FunctionClosed = 2,
  CompileFunction = 3,
  IsFunctionBuilt = 4,
  InitializationEdited = 1 << 8,
  InitializationClosed = 2 << 8,
  CompileInitialization = 3 << 8,
  IsInitializationBuilt = 4 << 8,
};

struct EditedCode {
  const char* header;
  const char* code;
};

// The bits of a routine's state.
inline constexpr std::int32_t kParametersBound = 1;
// Its evaluation reads nothing but its own variables: no cell, size or member of the project.
inline constexpr std::int32_t kReadsOnlyVariables = 2;

// The arrays count from 0. A build that fails says why through Request::ReportFailure.
struct CompileServiceTable {
  RoutineHandle (*buildFunction)(const CompileDescriptor*, EditorDocument);
  // Null unbinds. Non-zero for success.
  std::int32_t (*bindParameters)(RoutineHandle, double* parameters);
  // `derivatives` may be null. 0 for success.
  std::int32_t (*evaluateFunction)(RoutineHandle, const double* x, double* y, double* derivatives);
  RoutineHandle (*buildInitialization)(const CompileDescriptor*, EditorDocument);
  // The independent datasets, then the dependent ones, then null. Non-zero for success.
  std::int32_t (*bindDatasets)(RoutineHandle, const DatasetHandle* datasets);
  // 0 for success.
  std::int32_t (*runInitialization)(RoutineHandle, double* parameters, Word extra);
  void (*release)(RoutineHandle, std::int32_t isFinal);
  EditorDocument (*edit)(EditorCommand, const CompileDescriptor*);
  std::int32_t (*state)(RoutineHandle);
};

}  // namespace kavolt::abi
