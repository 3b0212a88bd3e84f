// How the core and the code editor drive a run under the debugger: the editor's host link, through
// which the core asks the editor to show, open, mark and close files, and the run controller, which
// the core calls for every statement it is about to run. Both are plain tables of C functions,
// exchanged through the one entry at the end.
#pragma once

#include <cstdint>

#include "abi/host.h"

namespace kavolt::abi {

// What the controller's state means to the interpreter. The step commands set states 1 to 5; the
// answer of `statementReached` is the state that ended the pause, or the kind it was given when
// it did not pause.
enum class RunState : std::int32_t {
  Idle = 0,
  Continue = 1,        // run on to the next breakpoint
  StepInto = 2,        // pause at the next statement, in whatever section it lies
  StepOver = 3,        // pause at the next statement of this section or of one that called it
  StepOut = 4,         // pause at the next statement of a section that called this one
  Stop = 5,            // end the run, as the user's stop does
  BreakRequested = 6,  // pause at the next statement in a file that has a view
  Paused = 7,
};

// What the interpreter is doing when it reaches a statement; the controller pauses always, never,
// or only at a breakpoint, as the kind says.
enum class StatementKind : std::int32_t {
  Running = 0,      // pauses at a breakpoint, else answers 0
  Stepping = 2,     // a step into: pauses always
  StepReached = 3,  // a step over or out has come back to its section: pauses always
  StepPending = 4,  // a step over or out is still below its section: pauses at a breakpoint
  Stopping = 5,     // the run is being stopped: never pauses
  Requested = 6,    // a pause that the core asks for: pauses always
};

// The statement is not in a file: the controller answers its kind at once.
inline constexpr std::int32_t kNoLine = -1;

extern "C" {

// The nine operations of the run controller, in their order. `self` is the table's `self`.
struct RunControllerTable {
  Word self;
  std::int32_t (*statementReached)(Word self, const char* path, const char* context,
                                   const char* function, std::int32_t line, std::int32_t kind);
  void (*pushRecord)(Word self, const char* text, const char* path, std::int32_t line);
  // Copies the removed record's path into `buffer` (at most `length` characters, terminated).
  void (*popRecord)(Word self, char* buffer, std::int32_t length);
  void (*pushFunctionRecord)(Word self, const char* path, const char* function, std::int32_t line,
                             std::int32_t resolve);
  void (*popRecordAgain)(Word self, char* buffer, std::int32_t length);
  void (*mapResultA)(Word self, std::int32_t* out, std::int32_t kind, std::int32_t* out2);
  void (*mapResultB)(Word self, std::int32_t kind, std::int32_t* out, std::int32_t keep);
  void (*forwardA)(Word self, std::int32_t* out, std::int32_t kind, std::int32_t* out2);
  void (*forwardB)(Word self, std::int32_t kind, std::int32_t* out, std::int32_t keep);
};

// The operations of the editor's host link, in their order.
struct EditorLinkTable {
  Word self;
  Word (*editorWindow)(Word self);
  std::int32_t (*preTranslate)(Word self, Word ignored, Word message, Word* result);
  std::int32_t (*refreshWorkspace)(Word self);
  const RunControllerTable* (*runController)(Word self);
  std::int32_t (*showMessage)(Word self, const char* text, std::int32_t flags);
  std::int32_t (*closeEditor)(Word self);
  std::int32_t (*idleWhileRunning)(Word self, std::int32_t pump, Word ignored);
  std::int32_t (*markLines)(Word self, const char* path, std::int32_t first, std::int32_t last,
                            std::int32_t flags);
  std::int32_t (*openFile)(Word self, const char* path, std::int32_t line, std::int32_t add,
                           std::int32_t openFlag, std::int32_t secondFlag);
  std::int32_t (*closeFile)(Word self, const char* path);
  void (*setHostTarget)(Word self, const char* path, Word value);
  std::int32_t (*hasBreakpoints)(Word self);
  std::int32_t (*controllerEnabled)(Word self);
  std::int32_t (*enableController)(Word self, std::int32_t on);
  std::int32_t (*debugMode)(Word self);
  std::int32_t (*saveAndCloseFile)(Word self, const char* path);
  // A run of scripts begins: the files that it reads are read from now on.
  void (*runStarts)(Word self);
};

// Receives one matching line of a file search: its text and its line number, from 1.
using HitSink = void (*)(Word sink, const char* text, std::int32_t line);

// Bits of a file search.
inline constexpr std::int32_t kSearchMatchCase = 1;
inline constexpr std::int32_t kSearchWholeWord = 2;

// The core's side that the link reads and calls: its busy and stop bytes, and registration.
struct EditorHostTable {
  Word self;
  volatile std::uint8_t* busy;  // the busy byte; the stop byte follows it
  // Registers the link, or with null unregisters it.
  void (*registerLink)(Word self, const EditorLinkTable* link);
  // Hands every line of the file that holds the text to the sink; the number of them, or -1 when
  // the file cannot be read.
  std::int32_t (*searchFile)(Word self, const char* path, const char* text, std::int32_t flags,
                             HitSink sink, Word sinkContext);
  // Whether the user asked to stop what runs.
  std::int32_t (*breakRequested)(Word self);
  // 1 asks the script that runs to stop, as the user's stop does; 0 takes the request back.
  void (*requestStop)(Word self, std::int32_t on);
};

}  // extern "C"

// The one entry that exchanges the tables: the core hands the editor its host table, and the
// editor registers its link through it; null, before the core goes, takes the table back.
using EditorLinkEntry = void (*)(const EditorHostTable* host);
inline constexpr char kEditorLinkEntryName[] = "EditorLinkEntry";

}  // namespace kavolt::abi
