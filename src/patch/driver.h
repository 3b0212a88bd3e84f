// The resource patcher: the listings, packs and resources of PE and NE programs that it reads and
// translates, without Qt (its windows are in ui, its program in apps/respatch). It may include abi,
// platform, coreutil and framework, and owns the files it writes and their backups. This header
// holds the patch run without its windows: the kind of an executable, the modules that a chosen
// file brings along, its backup, and the step that translates one module.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "patch/listing.h"
#include "patch/pe/resources.h"
#include "patch/reporter.h"

namespace kavolt::patch {

enum class ExecutableKind : std::int32_t {
  Unopenable = 0,
  Ne = 1,
  Pe = 2,
  Le = 3,
  Lx = 4,
  Other = 5
};

ExecutableKind ProbeExecutable(const std::filesystem::path& path);

// tagPATCHSETUP
struct PatchSetup {
  bool menus = true;
  bool dialogs = true;
  bool forms = true;
  bool strings = true;
  bool icons = true;
  std::string fontName = "宋体";  // UTF-8
  std::int32_t fontSize = 9;
};

// What the progress form shows while a module is translated.
class PatchProgress {
 public:
  virtual ~PatchProgress() = default;
  virtual void BeginModule(const std::filesystem::path& module, std::size_t lines) = 0;
  virtual void Line(std::size_t number, const std::string& source,
                    const std::string& translation) = 0;
};

// The chosen file, then the modules it imports that lie beside it, found whatever their letter
// case and each once.
std::vector<std::filesystem::path> BuildModuleList(const std::filesystem::path& chosen,
                                                   Reporter& reporter);

enum class Backup { Made, Kept, Failed };

// Copies the chosen file to its ".BAK" once; an existing backup is kept. Failed, after a message
// that names the cause, when the copy cannot be made whole.
Backup MakeBackup(const std::filesystem::path& chosen, Reporter& reporter);

enum class ModuleOutcome { Saved, PassedOver, Failed };

// Lists, translates and saves one module; one that does not exist or cannot be read is passed
// over. Failed, after its message, when the module was read but could not be saved.
ModuleOutcome PatchModule(const std::filesystem::path& module, pe::SaveType type,
                          const TranslationList& pack, const PatchSetup& setup, Reporter& reporter,
                          PatchProgress* progress);

// The whole run of the options form's Continue: the checks, the backup, every module, the
// completion message. False when it stopped before touching a module, or when a module could not
// be saved; the others are still patched, and no completion is announced. A run that changes no
// file says so, and leaves no backup of its own.
bool RunPatch(const std::filesystem::path& chosen, pe::SaveType type, const TranslationList& pack,
              const PatchSetup& setup, Reporter& reporter, PatchProgress* progress);

}  // namespace kavolt::patch
