#include "framework/nubo/storage/node_access.h"

#include <algorithm>

#include "framework/nubo/storage/element_tree.h"
#include "framework/nubo/storage/element_values.h"
#include "framework/nubo/storage/storage_names.h"

namespace kavolt::nubo {
namespace {

using platform::xml::Element;

constexpr TypeCode kIntArray = type::kLocalSeries | type::kInt;
constexpr TypeCode kDoubleArray = type::kLocalSeries | type::kDouble;

struct NodeKind {
  TypeCode type;
  std::int32_t nodeId;
};

// What each kind of value is written as.
constexpr NodeKind kWritten[] = {
    {type::kInt, 16},        {type::kDouble, 14},        {type::kString, 11},
    {kIntArray, 0x2000000A}, {kDoubleArray, 0x2000000E},
};

// What the kind codes that stored documents hold are read as; any other is a text.
constexpr std::int32_t kIntArrayIds[] = {0x2000000A, 0x20000012, 0x20000014, 0x20000016};
constexpr std::int32_t kIntRuns[][2] = {{10, 10}, {13, 13}, {15, 23}, {25, 27}};
constexpr std::int32_t kDoubleArrayId = 0x2000000E;
constexpr std::int32_t kDoubleId = 14;

bool Succeeded(Error error) { return !Failed(error); }

}  // namespace

std::int32_t TypeToNodeID(TypeCode code) {
  const auto* kind = std::ranges::find(kWritten, code, &NodeKind::type);
  return kind != std::end(kWritten) ? kind->nodeId : 0;
}

TypeCode NodeIDToType(std::int32_t nodeId) {
  if (std::ranges::find(kIntArrayIds, nodeId) != std::end(kIntArrayIds)) return kIntArray;
  if (nodeId == kDoubleArrayId) return kDoubleArray;
  if (nodeId == kDoubleId) return type::kDouble;
  for (const auto& [first, last] : kIntRuns) {
    if (nodeId >= first && nodeId <= last) return type::kInt;
  }
  return type::kString;
}

bool CTreeNodeAccess::CopyFrom(CTreeNodeAccess& from) {
  if (!IsValid()) return false;
  if (!from.HasChildren()) return CopyValue(from, {});
  std::string name;
  for (CTreeNodeAccess* child = from.FirstChild(name); child != nullptr;
       child = child->NextSibling(name)) {
    if (child->HasChildren()) {
      CTreeNodeAccess* target = Child(name);
      if (target == nullptr || !target->CopyFrom(*child)) return false;
    } else if (!CopyValue(*child, name)) {
      return false;
    }
  }
  return true;
}

bool CTreeNodeAccess::CopyValue(CTreeNodeAccess& from, std::string_view name) {
  if (!IsValid()) return false;
  const std::int32_t kind =
      from.GetKind() == Kind::Xml ? NodeIDToType(from.GetNodeID()) : from.GetNodeID();
  auto copy = [&](auto value, auto access) {
    return (from.*access)(value, true, {}, false) && (this->*access)(value, false, name, true);
  };
  switch (kind) {
    case type::kInt:
      return copy(std::int32_t{}, &CTreeNodeAccess::AccessInt);
    case type::kDouble:
      return copy(double{}, &CTreeNodeAccess::AccessDouble);
    case type::kString:
      return copy(std::string(), &CTreeNodeAccess::AccessString);
    case kIntArray:
      return copy(std::vector<std::int32_t>(), &CTreeNodeAccess::AccessIntArray);
    case kDoubleArray:
      return copy(std::vector<double>(), &CTreeNodeAccess::AccessDoubleArray);
    default:
      return false;
  }
}

// The kind of the element is checked before anything is removed, so a refused write changes
// nothing.
Element CXmlNodeSet::LocateValue(TypeCode code, bool read, std::string_view name, bool create) {
  if (!IsValid()) return {};
  Element out = node_;
  bool made = false;
  if (!name.empty()) {
    out = node_.FindChild(name, false);
    if (!out && create && !read) {
      out = storage::AddChild(node_, name, storage::kNoNodeId);
      made = typed_;
    }
  }
  if (!out) return {};
  const std::int32_t id = storage::NodeId(out).value_or(storage::kNoNodeId);
  if (!made && id != storage::kNoNodeId && NodeIDToType(id) != code) return {};
  if (out.HasChildElement()) {
    if (read || !create || !out.RemoveAllChildren()) return {};
  }
  if (!read && (made || id == storage::kNoNodeId)) {
    storage::SetNodeId(out, TypeToNodeID(code), false);
  }
  return out;
}

template <class T, class Transfer>
bool CXmlNodeSet::Access(TypeCode code, T& value, bool read, std::string_view name, bool create,
                         Transfer transfer) {
  const Element at = LocateValue(code, read, name, create);
  return at && transfer(at, value);
}

bool CXmlNodeSet::AccessInt(std::int32_t& value, bool read, std::string_view name, bool create) {
  return Access(type::kInt, value, read, name, create, [read](const Element& at, auto& v) {
    return Succeeded(read ? storage::ReadInt(at, v) : storage::WriteInt(at, v));
  });
}

bool CXmlNodeSet::AccessDouble(double& value, bool read, std::string_view name, bool create) {
  return Access(type::kDouble, value, read, name, create, [read](const Element& at, auto& v) {
    return Succeeded(read ? storage::ReadDouble(at, v) : storage::WriteDouble(at, v));
  });
}

bool CXmlNodeSet::AccessString(std::string& value, bool read, std::string_view name, bool create) {
  return Access(type::kString, value, read, name, create, [read](const Element& at, auto& v) {
    return Succeeded(read ? storage::ReadValueText(at, v) : storage::WriteValueText(at, v));
  });
}

bool CXmlNodeSet::AccessIntArray(std::vector<std::int32_t>& values, bool read,
                                 std::string_view name, bool create) {
  return Access(kIntArray, values, read, name, create, [read](const Element& at, auto& v) {
    return read ? storage::ReadTyped(at, v) > 0
                : storage::WriteTyped(at, std::span<const std::int32_t>(v));
  });
}

bool CXmlNodeSet::AccessDoubleArray(std::vector<double>& values, bool read, std::string_view name,
                                    bool create) {
  return Access(kDoubleArray, values, read, name, create, [read](const Element& at, auto& v) {
    return read ? storage::ReadTyped(at, v) > 0
                : storage::WriteTyped(at, std::span<const double>(v));
  });
}

std::int32_t CXmlNodeSet::GetNodeID() const { return storage::NodeId(node_).value_or(0); }

CTreeNodeAccess* CXmlNodeSet::Neighbour(std::unique_ptr<CXmlNodeSet>& kept,
                                        Element (Element::*step)() const, std::string& name) {
  if (!IsValid()) return nullptr;
  if (kept == nullptr) {
    Element found = (node_.*step)();
    if (!found) return nullptr;
    kept = std::make_unique<CXmlNodeSet>(std::move(found));
  }
  name = kept->node_.GetTagName();
  return kept.get();
}

CTreeNodeAccess* CXmlNodeSet::FirstChild(std::string& name) {
  return Neighbour(firstChild_, &Element::FirstChildElement, name);
}

CTreeNodeAccess* CXmlNodeSet::NextSibling(std::string& name) {
  return Neighbour(nextSibling_, &Element::NextSiblingElement, name);
}

CTreeNodeAccess* CXmlNodeSet::Child(std::string_view name) {
  if (!IsValid()) return nullptr;
  Element child = node_.FindChild(name, false);
  if (!child) child = storage::AddChild(node_, name, storage::kNoNodeId);
  if (!child) return nullptr;
  return children_.emplace_back(std::make_unique<CXmlNodeSet>(std::move(child))).get();
}

}  // namespace kavolt::nubo
