// Layers, and the frames in which components store texts with the project.

#include "core/project/project.h"
#include "core/requests/request_table.h"

namespace kavolt::core {
namespace {

using abi::LayerHandle;

int WindowExists(Core& core, std::string_view name) {
  return core.GetProject().FindWindow(name) != nullptr;
}

LayerHandle OpenLayer(Core& core, const abi::LayerQuery&, const char* name) {
  if (name == nullptr) return Project::kOwnFrame;
  const Worksheet* sheet = core.GetProject().FindWorksheet(name);
  return sheet != nullptr ? core.GetProject().HandleOf(*sheet) : LayerHandle::None;
}

LayerHandle CreateMemoryObject(Core& core, const abi::LayerQuery& owner, std::string_view name) {
  return core.GetProject().CreateMemoryObject(LayerHandle{owner.value}, name);
}

bool ReleaseMemoryObject(Core& core, const abi::LayerQuery& owner, std::string_view name) {
  return core.GetProject().ReleaseMemoryObject(LayerHandle{owner.value}, name);
}

bool WriteFrameText(Core& core, const abi::FrameText& entry, std::string_view key) {
  Project::Frame* frame = core.GetProject().FindFrame(entry.frame);
  if (frame == nullptr || key.empty()) return false;
  (*frame)[std::string(key)] = platform::ViewOf(entry.text);
  return true;
}

bool ClearFrameEntry(Core& core, const abi::FrameText& entry, std::string_view key) {
  return WriteFrameText(core, {.frame = entry.frame}, key);
}

bool ReadFrameText(Core& core, abi::FrameBuffer& out, std::string_view key) {
  const Project::Frame* frame = core.GetProject().FindFrame(out.frame);
  if (frame == nullptr || !frame->contains(key)) return false;
  const std::string& text = frame->find(key)->second;
  out.length = text.size();
  return text.size() < out.capacity && platform::CopyText(text, {out.buffer, out.capacity});
}

}  // namespace

void AddFrameRequests(RequestTable& table) {
  using abi::Request;
  table.Add<WindowExists>(Request::WindowExists);
  table.Add<OpenLayer>(Request::OpenLayer);
  table.Add<CreateMemoryObject>(Request::CreateMemoryObject);
  table.Add<ReleaseMemoryObject>(Request::ReleaseMemoryObject);
  table.Add<WriteFrameText>(Request::WriteFrameText);
  table.Add<ClearFrameEntry>(Request::ClearFrameEntry);
  table.Add<ReadFrameText>(Request::ReadFrameText);
}

}  // namespace kavolt::core
