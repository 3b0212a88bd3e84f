#include "platform/xml/document.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "platform/xml/base64.h"
#include "platform/xml/syntax.h"

namespace kavolt::platform::xml {
namespace {

// As a fragment, so that text beside the root is seen and not dropped. References are left alone,
// because pugixml lets the unknown ones pass.
constexpr unsigned kParseOptions = pugi::parse_fragment | pugi::parse_cdata | pugi::parse_comments |
                                   pugi::parse_pi | pugi::parse_eol | pugi::parse_wconv_attribute |
                                   pugi::parse_ws_pcdata_single;

// Nearly all names and values are made of characters that need no second look.
bool IsPlain(const char* text) {
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (char c = ' '; c <= '~'; ++c) plain[c] = c != '&' && c != '<';
    return plain;
  }();
  while (kPlain[static_cast<std::uint8_t>(*text)]) ++text;
  return *text == '\0';
}

// Checks what pugixml does not, and expands the references.
class Checker : public pugi::xml_tree_walker {
 public:
  bool for_each(pugi::xml_node& node) override {
    switch (node.type()) {
      case pugi::node_element:
        if (depth() == 0) ++roots_;
        return depth() < kMaxDepth && CheckName(node.name()) && CheckAttributes(node);
      case pugi::node_pcdata:
        return depth() > 0 ? CheckValue(node) : Trim(node.value()).empty();
      case pugi::node_cdata:
        return depth() > 0 && IsCharacterData(node.value());
      case pugi::node_comment:
        return IsCharacterData(node.value()) && !ContainsDoubleHyphen(node.value());
      default:
        return IsName(node.name()) && IsCharacterData(node.value());
    }
  }

  bool end(pugi::xml_node&) override {
    return roots_ == 1 && std::ranges::all_of(binaries_, [](pugi::xml_node element) {
             return DecodeBase64(OwnText(element)).has_value();
           });
  }

 private:
  static bool CheckName(const char* name) { return IsPlain(name) || IsName(name); }

  static bool ContainsDoubleHyphen(std::string_view comment) {
    return comment.find("--") != comment.npos || comment.ends_with('-');
  }

  static bool CheckValue(auto holder) {
    const char* value = holder.value();
    if (IsPlain(value)) return true;
    const std::string_view raw = value;
    if (!IsCharacterData(raw) || raw.find('<') != raw.npos) return false;
    const std::optional<std::string> expanded = ExpandReferences(raw);
    return expanded && holder.set_value(expanded->c_str());
  }

  bool CheckAttributes(pugi::xml_node element) {
    names_.clear();
    for (auto attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
      const char* name = attribute.name();
      if (!CheckName(name) || !CheckValue(attribute)) return false;
      names_.emplace_back(name);
    }
    if (std::ranges::count(names_, std::string_view(kDataTypeAttribute)) > 0 && IsBinary(element)) {
      binaries_.push_back(element);
    }
    if (names_.size() < 2) return true;
    std::ranges::sort(names_);
    return std::ranges::adjacent_find(names_) == names_.end();
  }

  int roots_ = 0;
  std::vector<std::string_view> names_;
  std::vector<pugi::xml_node> binaries_;
};

class TextWriter : public pugi::xml_writer {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}

  // A carriage return that is written as it is would be read back as a line feed.
  void write(const void* data, std::size_t size) override {
    std::string_view text(static_cast<const char*>(data), size);
    for (std::size_t at; (at = text.find('\r')) != text.npos; text.remove_prefix(at + 1)) {
      out_.append(text.substr(0, at)).append("&#13;");
    }
    out_ += text;
  }

 private:
  std::string& out_;
};

}  // namespace

bool IsBinary(pugi::xml_node element) {
  return EqualsNoCase(element.attribute(kDataTypeAttribute).value(), kBinaryDataType);
}

std::string OwnText(pugi::xml_node element) {
  std::string text;
  for (const pugi::xml_node child : element) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    }
  }
  return text;
}

std::shared_ptr<Document> Document::Parse(std::string text, pugi::xml_encoding encoding) {
  auto document = std::make_shared<Document>();
  std::string& source = document->source_ = std::move(text);
  // The terminator goes in too: parsing in place overwrites the last character.
  Checker checker;
  if (!document->nodes_.load_buffer_inplace(source.data(), source.size() + 1, kParseOptions,
                                            encoding) ||
      !document->nodes_.traverse(checker)) {
    return nullptr;
  }
  document->holder_ = document->nodes_.append_child(pugi::node_element);
  return document;
}

pugi::xml_node Document::Root() const {
  return nodes_.find_child(
      [this](pugi::xml_node node) { return node.type() == pugi::node_element && node != holder_; });
}

std::string Document::Serialize() const {
  std::string text = "<?xml version=\"1.0\"?>\n";
  for (const pugi::xml_node node : nodes_) {
    if (node == holder_ || node.type() == pugi::node_pcdata) continue;
    Print(node, text);
    text += '\n';
  }
  return text;
}

void Document::Print(pugi::xml_node node, std::string& out) {
  TextWriter writer(out);
  node.print(writer, "", pugi::format_raw | pugi::format_no_empty_element_tags,
             pugi::encoding_utf8);
}

pugi::xml_node Document::PrepareHolder() {
  // Freeing looks at every reference, so it waits for as many candidates.
  if (++heldSinceFreeing_ > referenceCount_) FreeUnreachable();
  return holder_;
}

void Document::Detach(pugi::xml_node element) {
  PrepareHolder().append_move(element);
  ++revision_;
}

void Document::FreeUnreachable() {
  heldSinceFreeing_ = 0;
  if (!holder_.first_child()) return;
  std::unordered_set<pugi::xml_node_struct*> reachable;
  for (const Element* reference = references_; reference != nullptr; reference = reference->next_) {
    pugi::xml_node top = reference->Node();
    while (top && top.parent() != holder_) top = top.parent();
    if (top) reachable.insert(top.internal_object());
  }
  for (pugi::xml_node next = holder_.first_child(); next;) {
    const pugi::xml_node held = std::exchange(next, next.next_sibling());
    if (!reachable.contains(held.internal_object())) holder_.remove_child(held);
  }
}

}  // namespace kavolt::platform::xml
