#include "framework/nubo/storage/element_tree.h"

#include <algorithm>
#include <utility>

#include "coreutil/number_text.h"
#include "framework/nubo/storage/element_values.h"
#include "framework/nubo/storage/storage_names.h"
#include "platform/text.h"

namespace kavolt::nubo::storage {
namespace {

bool HasPrefix(std::string_view name, std::string_view prefix, bool caseSensitive) {
  return caseSensitive ? name.starts_with(prefix) : platform::StartsWithNoCase(name, prefix);
}

bool IsDigits(std::string_view text) { return std::ranges::all_of(text, platform::IsDigit); }

// Swaps every later entry with a smaller number into place, which orders equal numbers as the
// stored documents have always been read.
void ExchangeSort(std::vector<NumberedChild>& children) {
  for (std::size_t j = 0; j + 1 < children.size(); ++j) {
    for (std::size_t i = j + 1; i < children.size(); ++i) {
      if (children[i].number < children[j].number) std::swap(children[i], children[j]);
    }
  }
}

}  // namespace

Element FindChildByNodeId(const Element& parent, std::int32_t id) {
  for (Element child = parent.FirstChildElement(); child; child = child.NextSiblingElement()) {
    if (NodeId(child) == id) return child;
  }
  return {};
}

Element CreateChild(const Element& parent, std::string_view name, std::int32_t nodeId,
                    std::string_view text) {
  const Element child = parent.CreateElement(name);
  if (!child) return {};
  SetNodeId(child, nodeId, true);
  if (!text.empty() && !child.SetText(text)) return {};
  return child;
}

Element AddChild(const Element& parent, std::string_view name, std::int32_t nodeId,
                 std::string_view text) {
  const Element child = CreateChild(parent, name, nodeId, text);
  return child && parent.AppendChild(child) ? child : Element();
}

Element SetChildText(const Element& parent, std::string_view name, std::int32_t nodeId,
                     std::string_view text, bool reuse) {
  if (const Element child = reuse ? parent.FindChild(name) : Element()) {
    if (Failed(WriteValueText(child, text))) return {};
    SetNodeId(child, nodeId, true);
    return child;
  }
  return AddChild(parent, name, nodeId, text);
}

bool RemoveChildAt(const Element& parent, std::int32_t index) {
  if (index < 0) return false;
  const std::vector<Element> children = parent.Children();
  return static_cast<std::size_t>(index) < children.size() && children[index].Remove();
}

bool RemoveChildNamed(const Element& parent, std::string_view name) {
  const Element child = parent.FindChild(name);
  return child && child.Remove();
}

bool RemoveChildNode(const Element& parent, const Element& child) {
  return child && parent && child.GetParent() == parent && child.Remove();
}

std::int32_t RemoveChildrenWithPrefix(const Element& parent, std::string_view prefix,
                                      bool caseSensitive) {
  std::int32_t removed = 0;
  for (const Element& child : parent.Children()) {
    if (HasPrefix(child.GetTagName(), prefix, caseSensitive) && child.Remove()) ++removed;
  }
  return removed;
}

bool Reset(const Element& element) {
  return element.RemoveAllChildren() && element.RemoveAllAttributes();
}

std::vector<PrefixedChild> CollectChildren(const Element& parent, std::string_view prefix,
                                           bool caseSensitive) {
  std::vector<PrefixedChild> found;
  for (const Element& child : parent.Children()) {
    const std::string_view name = child.GetTagName();
    if (HasPrefix(name, prefix, caseSensitive)) {
      found.push_back({std::string(name.substr(prefix.size())), child});
    }
  }
  return found;
}

std::vector<NumberedChild> SelectChildren(const Element& parent, std::string_view prefix,
                                          bool caseSensitive) {
  std::vector<NumberedChild> selected;
  if (prefix.empty()) {
    for (const Element& child : parent.Children()) selected.push_back({0, child});
    return selected;
  }
  for (const PrefixedChild& child : CollectChildren(parent, prefix, caseSensitive)) {
    if (IsDigits(child.suffix)) {
      selected.push_back({coreutil::LeadingInteger(child.suffix), child.element});
    }
  }
  ExchangeSort(selected);
  return selected;
}

bool Combine(const Element& into, const Element& other) {
  if (!into || !other) return false;
  for (Element theirs = other.FirstChildElement(); theirs; theirs = theirs.NextSiblingElement()) {
    const std::optional<std::int32_t> id = NodeId(theirs);
    if (!id) return false;
    const Element ours = FindChildByNodeId(into, *id);
    if (ours ? !Combine(ours, theirs) : !into.AppendCopy(theirs, true)) return false;
  }
  return true;
}

Element WalkPath(const Element& from, std::span<const std::string> names, bool create,
                 bool caseSensitive, bool mark, std::size_t start) {
  Element at = from;
  for (std::size_t i = start; at && i < names.size(); ++i) {
    Element child = at.FindChild(names[i], caseSensitive);
    if (!child && create) {
      child = AddChild(at, names[i], kNoNodeId);
      if (child && mark && !SetMarker(child, true)) return {};
    }
    at = child;
  }
  return at;
}

bool SetMarker(const Element& element, bool on) {
  return on ? SetIntAttribute(element, kMarkerAttribute, 1)
            : element.RemoveAttribute(kMarkerAttribute);
}

bool IsMarked(const Element& element, bool strict) {
  if (IntAttribute(element, kMarkerAttribute).value_or(0) == 0) return false;
  return !strict ||
         (!element.HasChildElement() && element.Text().empty() && element.GetAttributeCount() < 2);
}

bool RemoveMarkedChain(const Element& element) {
  if (!element) return false;
  if (!IsMarked(element, false)) return true;
  Element top = element;
  // A marked ancestor that holds anything besides the chain (another child, a text, an attribute
  // besides the marker) stays, or its content would go too; so does the root of the document.
  const auto holdsOnlyTheChain = [](const Element& parent) {
    return !parent.IsRoot() && IsMarked(parent, false) && parent.GetChildCount() == 1 &&
           parent.Text().empty() && parent.GetAttributeCount() < 2;
  };
  for (Element parent = top.GetParent(); parent && holdsOnlyTheChain(parent);
       parent = parent.GetParent()) {
    top = parent;
  }
  return top.Remove();
}

bool ClearMarkerChain(const Element& element) {
  if (!element) return false;
  for (Element at = element; at && IsMarked(at, false); at = at.GetParent()) SetMarker(at, false);
  return true;
}

}  // namespace kavolt::nubo::storage
