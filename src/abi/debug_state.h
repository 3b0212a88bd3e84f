// What the code editor reads of a run that the core holds paused in it (its frames, the variables
// of each, their values and the evaluation of a text), and the notices that the editor gives the
// core. The core hands this table to the editor through the one entry at the end, as it does its
// editor host.
#pragma once

#include <cstdint>

#include "abi/host.h"

namespace kavolt::abi {

// A value of the paused run. The core keeps it until the pause ends; 0 is no value.
using DebugValue = Word;

// The kinds of value whose members or elements the editor lays out in their own way; any other
// kind shows its elements, when it has two or more.
enum class DebugValueKind : std::int32_t {
  Plain = 0,
  ObjectArray = 33,  // members, each a value
  Grouped = 37,      // groups of elements
  Tree = 107,        // a tree's root node
  TreeNode = 113,    // attributes and child nodes
};

// One frame of the paused run, the innermost first. `line` counts from 0; `flag` 1 when the frame
// runs code that has no file of its own (its text names it), else 0.
struct DebugFrameRecord {
  const char* path = nullptr;
  const char* text = nullptr;
  std::int32_t line = 0;
  std::int32_t flag = 0;
};

extern "C" {

// A text that the table answers stays valid until its next call, the texts of a frame record
// until the pause ends; null is no text.
struct DebuggerTable {
  Word self;
  // The frames: none unless a run is paused in the editor.
  std::int32_t (*frameCount)(Word self);
  std::int32_t (*frameAt)(Word self, std::int32_t index, DebugFrameRecord* out);  // 1 when it is
  // The variables of a frame, and one found by its name (0 when there is none).
  std::int32_t (*variableCount)(Word self, std::int32_t frame);
  DebugValue (*variableAt)(Word self, std::int32_t frame, std::int32_t index);
  DebugValue (*findVariable)(Word self, std::int32_t frame, const char* name);
  // A value's parts.
  const char* (*name)(Word self, DebugValue value);
  const char* (*text)(Word self, DebugValue value);
  std::int32_t (*kind)(Word self, DebugValue value);
  std::int32_t (*elementCount)(Word self, DebugValue value);
  const char* (*elementText)(Word self, DebugValue value, std::int32_t index);
  // Members of an object array and child nodes of a tree node, each a value.
  std::int32_t (*memberCount)(Word self, DebugValue value);
  DebugValue (*memberAt)(Word self, DebugValue value, std::int32_t index);
  // A grouped value: its groups' texts and the element values of a group.
  std::int32_t (*groupCount)(Word self, DebugValue value);
  const char* (*groupText)(Word self, DebugValue value, std::int32_t group);
  DebugValue (*groupElement)(Word self, DebugValue value, std::int32_t group, std::int32_t index);
  // A tree node's attribute of that name, or null.
  const char* (*attribute)(Word self, DebugValue value, const char* name);
  // Whether the user left the value's row open, kept by the variable's name across pauses.
  std::int32_t (*expanded)(Word self, DebugValue value);
  void (*setExpanded)(Word self, const char* name, std::int32_t on);
  // The text that a script expression, a text variable or a dataset's name gives; null when it
  // cannot be evaluated.
  const char* (*evaluate)(Word self, const char* expression);
};

// What the editor tells the core, and what it asks of it besides the debugger.
struct EditorNoticeTable {
  Word self;
  const DebuggerTable* debugger;
  // The editor holds a run paused (1) or let it go on (0).
  void (*paused)(Word self, std::int32_t on);
  // A Kavolt C file open in the editor is modified.
  void (*modified)(Word self, const char* path);
  // A workspace notice; the editor sends 8 before it saves a file that the workspace holds.
  void (*notice)(Word self, std::int32_t on, std::int32_t value);
  // The unprotected parts of a host-code file, handed over as it is saved: to its host target
  // (1) or to the core's own host code (0). 0 refuses the save.
  std::int32_t (*handOverHostCode)(Word self, std::int32_t target, const char* const* parts,
                                   std::int32_t count);
  // The host code that was handed over is applied (Apply of the host-code bar); 0 when it cannot.
  std::int32_t (*applyHostCode)(Word self, std::int32_t target);
  // A host-code window closed.
  void (*hostCodeClosed)(Word self, std::int32_t target);
};

}  // extern "C"

using EditorDebugEntry = void (*)(const EditorNoticeTable* notices);
inline constexpr char kEditorDebugEntryName[] = "EditorDebugEntry";

}  // namespace kavolt::abi
