// The workspace of the code editor as the core holds it: folders of source files, reached through
// a table of C functions on element handles that the core owns.
#pragma once

#include <cstdint>

#include "abi/host.h"

namespace kavolt::abi {

enum class ElementKind : std::int32_t { Workspace = 0, Folder = 1, File = 2 };

// Answers of an element's command handling.
inline constexpr std::int32_t kCommandHandled = 1001;
inline constexpr std::int32_t kCommandNotHandled = 1002;

// What an element is asked about a command.
enum class CommandMode : std::int32_t {
  Submenu = 0,
  Handles = 1,
  Execute = 2,
  Checked = 3,
  Toggle = 4
};

// What the workspace knows of a file: not one of its files, listed, or listed with compiled code
// built from it beside it (the source's name with the compiled extension). Saving the source
// makes that code out of date, which the editor tells the core before it saves.
enum class WorkspaceFileState : std::int32_t { NotListed = 0, Listed = 1, Built = 2 };
inline constexpr char kCompiledExtension[] = ".kco";

// An element, valid until the workspace changes.
using ElementHandle = Word;

extern "C" {

struct WorkspaceTable {
  Word self;
  ElementHandle (*root)(Word self);
  // Copies the name into `name` (kTextCapacity) and answers the kind.
  std::int32_t (*nameAndKind)(Word self, ElementHandle element, char* name);
  // Fills `children` with at most `capacity` of them; the number there are.
  std::int32_t (*children)(Word self, ElementHandle element, ElementHandle* children,
                           std::int32_t capacity);
  // Copies a file's path into `path` (kTextCapacity); 0 for an element without one.
  std::int32_t (*path)(Word self, ElementHandle element, char* path);
  std::int32_t (*hidden)(Word self, ElementHandle element);
  std::int32_t (*showPaths)(Word self, ElementHandle folder);
  std::int32_t (*handleCommand)(Word self, ElementHandle element, std::int32_t command,
                                std::int32_t mode, std::int32_t argument);
  // The new file's element, or 0 when it could not be added.
  ElementHandle (*addFile)(Word self, ElementHandle folder, const char* path);
  std::int32_t (*removeFile)(Word self, ElementHandle file);
  // Moves the file to the folder in one step: when that fails it stays where it was. The
  // file's element in its new folder, or 0.
  ElementHandle (*moveFile)(Word self, ElementHandle file, ElementHandle folder);
  // The element that names this path, or 0.
  ElementHandle (*findFile)(Word self, const char* path);
  // A WorkspaceFileState.
  std::int32_t (*fileState)(Word self, const char* path);
};

}  // extern "C"

}  // namespace kavolt::abi
