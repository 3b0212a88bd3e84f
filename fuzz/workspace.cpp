// Any bytes as the editor's workspace file: refused with a reason and the workspace kept, or
// loaded and saved to a file that loads back to the same saved bytes.

#include "core/project/workspace.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "fuzz_target.h"
#include "support/sandbox.h"

namespace {

using kavolt::core::Workspace;
using kavolt::core::WorkspaceElement;

// Walks the tree as the editor does, through the workspace's table.
std::size_t CountThroughTable(const Workspace& workspace) {
  const kavolt::abi::WorkspaceTable& table = workspace.Table();
  const auto root = table.root(table.self);
  const std::int32_t folders = table.children(table.self, root, nullptr, 0);
  std::vector<kavolt::abi::ElementHandle> handles(folders);
  table.children(table.self, root, handles.data(), folders);
  std::size_t count = 0;
  char text[kavolt::abi::kTextCapacity];
  for (const auto folder : handles) {
    table.nameAndKind(table.self, folder, text);
    count += 1 + table.children(table.self, folder, nullptr, 0);
  }
  return count;
}

std::size_t CountElements(Workspace& workspace) {
  std::size_t count = 0;
  for (const WorkspaceElement& folder : workspace.Root().children)
    count += 1 + folder.children.size();
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("input.kws", std::string_view(reinterpret_cast<const char*>(data), size));
  Workspace workspace;
  workspace.AddFolder("Kept");
  try {
    workspace.Load("input.kws");
  } catch (const std::runtime_error&) {
    // A refused file leaves the workspace as it was.
    if (workspace.Root().children.size() != 1 || workspace.Root().children.front().name != "Kept")
      std::abort();
    return 0;
  }
  if (CountThroughTable(workspace) != CountElements(workspace)) std::abort();
  kavolt::fuzz::Accepted();
  workspace.Save("first.kws");
  Workspace again;
  again.Load("first.kws");
  again.Save("second.kws");
  if (kavolt::test::ReadFile("first.kws") != kavolt::test::ReadFile("second.kws")) std::abort();
  return 0;
}
