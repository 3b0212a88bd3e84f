#include "framework/nu/nu_layer.h"

#include <utility>

namespace kavolt::nu {

using abi::LayerHandle;
using abi::Request;

NuMemoryObject::NuMemoryObject(LayerHandle layer, std::string name)
    : owner_{.value = abi::ToWord(layer), .kind = 0},
      name_(std::move(name)),
      handle_(Host().Send<LayerHandle>(Request::CreateMemoryObject, &owner_, name_.c_str())) {}

NuMemoryObject::~NuMemoryObject() {
  if (handle_ != LayerHandle::None)
    Host().Send(Request::ReleaseMemoryObject, &owner_, name_.c_str());
}

NuLayer::NuLayer(std::string_view name, abi::LayerQuery query, std::string label)
    : label_(std::move(label)) {
  if (name.empty()) return;
  handle_ = Host().Send<LayerHandle>(Request::OpenLayer, &query, std::string(name).c_str());
}

LayerHandle NuLayer::GetMemoryObject() {
  if (!memoryObject_ || memoryObject_->Handle() == LayerHandle::None) {
    memoryObject_ = std::make_unique<NuMemoryObject>(handle_, label_);
  }
  return memoryObject_->Handle();
}

int NuLayer::ColumnCount() const {
  return IsAttached() ? Host().Send<int>(Request::GetColumnCount, handle_) : 0;
}

bool NuLayer::AddColumn(const std::string& name, abi::ColumnType type, int index,
                        const std::string& label) {
  const abi::NewColumn column{index, name.c_str(), label.c_str(), type};
  return Host().Ask(Request::AddColumn, handle_, &column);
}

std::optional<std::string> NuLayer::ColumnName(int column) const {
  char buffer[abi::kTextCapacity];
  const abi::ColumnNameQuery query{column, buffer};
  if (!Host().Ask(Request::GetColumnName, handle_, &query)) return std::nullopt;
  return buffer;
}

bool NuLayer::SetColumnName(int column, const std::string& name) {
  const abi::ColumnText text{column, name.c_str()};
  return Host().Ask(Request::SetColumnName, handle_, &text);
}

bool NuLayer::SetColumnLabel(int column, const std::string& label) {
  const abi::ColumnText text{column, label.c_str()};
  return Host().Ask(Request::SetColumnLabel, handle_, &text);
}

bool NuLayer::SetColumnType(int column, abi::ColumnType type) {
  const abi::ColumnTypeSetting setting{.column = column, .type = type};
  return column != 0 && Host().Ask(Request::SetColumnType, handle_, &setting);
}

std::optional<abi::ColumnType> NuLayer::CheckColumn(int column) const {
  abi::ColumnTypeQuery query{.column = column};
  if (column != 0 && !Host().Ask(Request::GetColumnType, handle_, &query)) return std::nullopt;
  return query.type;
}

NuKavoltWks::NuKavoltWks(std::string_view name, std::string label)
    : NuLayer(name, {.value = 1}, std::move(label)), name_(name) {
  IsAttached();
}

bool NuKavoltWks::IsAttached() const {
  if (NuLayer::IsAttached()) return true;
  LogError(NuError::WorksheetUnbound, "there is no worksheet '" + name_ + "'");
  return false;
}

NuFrame::NuFrame(const char* name, abi::LayerQuery query)
    : handle_(Host().Send<LayerHandle>(Request::OpenLayer, &query, name)) {}

std::optional<std::string> NuFrame::ReadText(const std::string& key) const {
  abi::FrameBuffer out{.frame = handle_};
  Host().Send(Request::ReadFrameText, &out, key.c_str());  // Without room, it tells the length.
  std::string text(out.length, '\0');
  out.buffer = text.data();
  out.capacity = text.size() + 1;
  if (!Host().Ask(Request::ReadFrameText, &out, key.c_str())) return std::nullopt;
  return text;
}

bool NuFrame::WriteText(const std::string& text, const std::string& key, bool clearFirst) {
  const abi::FrameText entry{handle_, text.c_str()};
  if (clearFirst && !Host().Ask(Request::ClearFrameEntry, &entry, key.c_str())) return false;
  return Host().Ask(Request::WriteFrameText, &entry, key.c_str());
}

}  // namespace kavolt::nu
