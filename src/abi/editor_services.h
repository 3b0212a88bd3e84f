// What else the core does for the code editor: its workspace and the workspace's file, the
// redirection of what it prints, the Kavolt C keywords, the state of files, the folders it keeps,
// and the answers of its Kavolt C tools. One table of C functions, handed over through the entry
// at the end when the core loads the editor's library.
#pragma once

#include <cstdint>

#include "abi/host.h"
#include "abi/workspace.h"

namespace kavolt::abi {

// The folders that the core names for the editor.
enum class CoreFolder : std::int32_t {
  Program = 1,   // the shipped files: templates and samples, never written
  Project = 2,   // the user's files of the current project
  Default = 89,  // where the user's own files go when nothing else is chosen
};

// What a path names.
enum class FileState : std::int32_t { Missing = 0, Regular = 1, Folder = 2, Other = 3 };

// Attribute bits of a file.
inline constexpr std::int32_t kAttributeReadOnly = 1;
inline constexpr std::int32_t kAttributeHidden = 2;

// The answer of the Kavolt C tools in a core that has no compiler.
inline constexpr std::int32_t kNotCompiled = -2;

extern "C" {

// Receives what the core prints while it is redirected there.
using OutputSink = void (*)(Word context, const char* text);

struct OutputTarget {
  OutputSink sink = nullptr;  // null: the results log
  Word context = 0;
};

struct FileStatus {
  std::int32_t state = 0;       // FileState
  std::int32_t attributes = 0;  // kAttribute... bits
  std::int64_t size = 0;
  std::int64_t modified = 0;  // seconds since 1970
};

struct EditorServicesTable {
  Word self;
  const WorkspaceTable* workspace;
  // The workspace's file, in `path` (kTextCapacity).
  void (*workspaceFile)(Word self, char* path);
  // Non-zero when the workspace was changed since it was read or written.
  std::int32_t (*workspaceModified)(Word self);
  // An empty workspace that will be kept in the file. 1, or 0 with the reason in `reason`
  // (kTextCapacity).
  std::int32_t (*newWorkspace)(Word self, const char* file, char* reason);
  // Reads the workspace from the file; on failure the workspace stays as it was.
  std::int32_t (*openWorkspace)(Word self, const char* file, char* reason);
  // Writes the workspace to the file, or with null to its own; it then keeps that file.
  std::int32_t (*saveWorkspace)(Word self, const char* file, char* reason);
  // Sends what the core prints to the target from now on, and gives the one before.
  void (*redirectOutput)(Word self, const OutputTarget* target, OutputTarget* previous);
  // The Kavolt C keywords, separated by blanks.
  const char* (*keywords)(Word self);
  // The state of a path; 0 when the path is null.
  std::int32_t (*fileStatus)(Word self, const char* path, FileStatus* status);
  // Sets or clears attribute bits of an existing file; 1 on success.
  std::int32_t (*setAttributes)(Word self, const char* path, std::int32_t set, std::int32_t clear);
  // The folder of a kind, ending in '/', into `path` (kTextCapacity); 0 for an unknown kind.
  std::int32_t (*folder)(Word self, std::int32_t kind, char* path);
  // The Kavolt C tools. The parser lists the functions of a source (their names, one a line, into
  // `out`), the include resolver finds the file that an #include names, seen from a source, and
  // the compiled-code object builds a workspace or a file: kNotCompiled and the reason in `out`
  // (kTextCapacity) where this core cannot.
  std::int32_t (*parseSource)(Word self, const char* path, char* out);
  std::int32_t (*resolveInclude)(Word self, const char* name, const char* from, char* out);
  std::int32_t (*compile)(Word self, const char* path, char* out);
};

}  // extern "C"

using EditorServicesEntry = void (*)(const EditorServicesTable* services);
inline constexpr char kEditorServicesEntryName[] = "EditorServicesEntry";

}  // namespace kavolt::abi
