// The core's tables that the editor's library is handed as it loads: its editor host and its
// further services, and the file search of find in files over them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "abi/editor_services.h"
#include "abi/run_control.h"
#include "editor/find/find_in_files.h"

namespace kavolt::editor {

void SetCoreHost(const abi::EditorHostTable* host);
const abi::EditorHostTable* CoreHost();
void SetCoreServices(const abi::EditorServicesTable* services);
const abi::EditorServicesTable* CoreServices();

// The core's folder of a kind; empty without the core.
std::filesystem::path CoreFolderOf(abi::CoreFolder kind);
// Whether the core is busy running something.
bool CoreBusy();
// Asks the core to stop the script that it runs.
void RequestCoreStop();

// An element's answer about a workspace command.
std::int32_t AskElement(const abi::WorkspaceTable& table, abi::ElementHandle element,
                        std::int32_t command, abi::CommandMode mode, std::int32_t argument = 0);

// The core's Kavolt C keywords; none without the core.
std::vector<std::string> CoreKeywords();

enum class AddOutcome { Added, Listed, Refused, NoWorkspace };
// Adds the file, made absolute, to the workspace's first folder unless it is listed already.
AddOutcome AddToWorkspace(const std::filesystem::path& file);

// Searches through the core's host; without one, nothing is found.
class CoreFileSearcher final : public FileSearcher {
 public:
  void Search(const std::filesystem::path& file, std::string_view text, std::int32_t flags,
              std::vector<FileHit>& hits) override;
  bool BreakRequested() override;
};

}  // namespace kavolt::editor
