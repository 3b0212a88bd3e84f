// Finding, making and removing the elements of a storage document, and the placeholders that a
// path of names leaves until something is stored at its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/element.h"

namespace kavolt::nubo::storage {

using platform::xml::Element;

Element FindChildByNodeId(const Element& parent, std::int32_t id);

// A new element of the parent's document, with a "NodeID" unless `nodeId` is negative and with
// `text` unless it is empty. CreateChild leaves it without a parent, AddChild appends it.
Element CreateChild(const Element& parent, std::string_view name, std::int32_t nodeId,
                    std::string_view text = {});
Element AddChild(const Element& parent, std::string_view name, std::int32_t nodeId,
                 std::string_view text = {});

// With `reuse`, an existing leaf of that name takes the id and the text; a child that is no leaf
// is left alone and gives an invalid element.
Element SetChildText(const Element& parent, std::string_view name, std::int32_t nodeId,
                     std::string_view text, bool reuse);

// Child positions count elements only, from 0.
bool RemoveChildAt(const Element& parent, std::int32_t index);
bool RemoveChildNamed(const Element& parent, std::string_view name);
bool RemoveChildNode(const Element& parent, const Element& child);
std::int32_t RemoveChildrenWithPrefix(const Element& parent, std::string_view prefix,
                                      bool caseSensitive);
// Removes all content and all attributes.
bool Reset(const Element& element);

struct PrefixedChild {
  std::string suffix;  // the rest of the tag name after the prefix
  Element element;
};

std::vector<PrefixedChild> CollectChildren(const Element& parent, std::string_view prefix,
                                           bool caseSensitive);

struct NumberedChild {
  std::int32_t number = 0;
  Element element;
};

// Without a prefix every child element in document order. With one, the children whose name is
// the prefix and then decimal digits only, by their number; no digits count as 0.
std::vector<NumberedChild> SelectChildren(const Element& parent, std::string_view prefix,
                                          bool caseSensitive);

// Merges the children of `other` into `into` by "NodeID": children with the same id merge in turn,
// the others are appended as copies. Fails at the first child of `other` that has no id.
bool Combine(const Element& into, const Element& other);

// The element that `names` lead to, from `start` on. With `create` the missing ones are made,
// and marked as placeholders when `mark`. Invalid when the path cannot be followed.
Element WalkPath(const Element& from, std::span<const std::string> names, bool create,
                 bool caseSensitive, bool mark, std::size_t start = 0);

bool SetMarker(const Element& element, bool on);
// Strictly: marked, without child elements or text, and with no attribute but the marker.
bool IsMarked(const Element& element, bool strict);

// Drops a chain of placeholders from its end: the highest marked ancestor whose only content is
// the chain goes, with everything below it.
bool RemoveMarkedChain(const Element& element);
// Confirms a chain of placeholders: the element and its marked ancestors lose their markers.
bool ClearMarkerChain(const Element& element);

}  // namespace kavolt::nubo::storage
