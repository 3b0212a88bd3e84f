#include "editor/doc/core_services.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::editor {
namespace {

const abi::EditorHostTable* host = nullptr;
const abi::EditorServicesTable* services = nullptr;

void CollectHit(abi::Word sink, const char* text, std::int32_t line) {
  abi::FromWord<std::vector<FileHit>*>(sink)->push_back({text != nullptr ? text : "", line});
}

}  // namespace

void SetCoreHost(const abi::EditorHostTable* table) { host = table; }
const abi::EditorHostTable* CoreHost() { return host; }
void SetCoreServices(const abi::EditorServicesTable* table) { services = table; }
const abi::EditorServicesTable* CoreServices() { return services; }

std::filesystem::path CoreFolderOf(abi::CoreFolder kind) {
  if (services == nullptr) return {};
  std::string buffer(abi::kTextCapacity, '\0');
  if (services->folder(services->self, static_cast<std::int32_t>(kind), buffer.data()) == 0)
    return {};
  return platform::PathFromText(buffer.c_str());
}

bool CoreBusy() { return host != nullptr && host->busy != nullptr && host->busy[0] != 0; }
void RequestCoreStop() {
  if (host != nullptr && host->requestStop != nullptr) host->requestStop(host->self, 1);
}

std::int32_t AskElement(const abi::WorkspaceTable& table, abi::ElementHandle element,
                        std::int32_t command, abi::CommandMode mode, std::int32_t argument) {
  return table.handleCommand(table.self, element, command, static_cast<std::int32_t>(mode),
                             argument);
}

std::vector<std::string> CoreKeywords() {
  std::vector<std::string> words;
  if (services == nullptr) return words;
  for (const std::string_view word : platform::Split(services->keywords(services->self), ' ')) {
    if (!word.empty()) words.emplace_back(word);
  }
  return words;
}

AddOutcome AddToWorkspace(const std::filesystem::path& file) {
  if (services == nullptr || services->workspace == nullptr) return AddOutcome::NoWorkspace;
  const abi::WorkspaceTable& table = *services->workspace;
  std::error_code error;
  const std::string path = std::filesystem::absolute(file, error).string();
  if (error) return AddOutcome::Refused;
  if (table.findFile(table.self, path.c_str()) != 0) return AddOutcome::Listed;
  abi::ElementHandle folder = 0;
  table.children(table.self, table.root(table.self), &folder, 1);
  if (folder == 0 || table.addFile(table.self, folder, path.c_str()) == 0)
    return AddOutcome::Refused;
  return AddOutcome::Added;
}

void CoreFileSearcher::Search(const std::filesystem::path& file, std::string_view text,
                              std::int32_t flags, std::vector<FileHit>& hits) {
  if (host == nullptr) return;
  host->searchFile(host->self, file.string().c_str(), std::string(text).c_str(), flags, CollectHit,
                   abi::ToWord(&hits));
}

bool CoreFileSearcher::BreakRequested() {
  return host != nullptr && host->breakRequested(host->self) != 0;
}

}  // namespace kavolt::editor
