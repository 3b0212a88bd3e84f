// What the elements of one document share. Only this folder includes it.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/variant.h"
#include "platform/xml/element.h"

namespace kavolt::platform::xml {

inline constexpr char kDataTypeAttribute[] = "dt:dt";
inline constexpr std::string_view kBinaryDataType = "bin.base64";

bool IsBinary(pugi::xml_node element);

// The element's text without that of its descendants.
std::string OwnText(pugi::xml_node element);

// pugixml frees a node when it is removed. So elements without a parent are kept under a hidden
// holder instead, and freed from time to time once no Element leads into them.
class Document : public DispatchObject, public std::enable_shared_from_this<Document> {
 public:
  // Null unless the text is well-formed.
  static std::shared_ptr<Document> Parse(std::string text, pugi::xml_encoding encoding);

  pugi::xml_node Root() const;
  pugi::xml_node Holder() const { return holder_; }
  std::string Serialize() const;
  static void Print(pugi::xml_node node, std::string& out);

  // Where a new element without a parent goes. Elements that nothing refers to may be freed first.
  pugi::xml_node PrepareHolder();
  void Detach(pugi::xml_node element);

 private:
  friend class Element;

  void FreeUnreachable();

  std::string source_;  // The nodes point into it.
  pugi::xml_document nodes_;
  pugi::xml_node holder_;
  Element* references_ = nullptr;
  std::size_t referenceCount_ = 0;
  std::size_t heldSinceFreeing_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace kavolt::platform::xml
