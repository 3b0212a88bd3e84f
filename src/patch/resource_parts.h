// What the resources of PE and NE files share but for their texts, which are bytes of the code
// page in NE files and UTF-16 in PE files: raw parts, zero-terminated texts, and the item list of
// a plain menu.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "patch/byte_sink.h"
#include "patch/texts.h"
#include "platform/byte_reader.h"

namespace kavolt::patch {

// The parts of a resource that are written as they were.
inline std::string Raw(platform::Bytes bytes) { return std::string(platform::AsText(bytes)); }

// Reads up to a zero unit, which it passes over: a byte for std::string, a 16-bit unit for
// std::u16string.
template <class Text>
Text ReadZeroTerminated(platform::ByteReader& reader) {
  using Char = typename Text::value_type;
  using Unit = std::conditional_t<sizeof(Char) == 1, char, std::uint16_t>;
  Text text;
  while (const auto unit = static_cast<Char>(reader.Read<Unit>())) text += unit;
  return text;
}

// Writes a text and its zero unit.
inline void PutText(ByteSink& out, std::string_view text) {
  out.Append(text);
  out.Put8(0);
}

inline void PutText(ByteSink& out, std::u16string_view text) {
  out.Append(text);
  out.Put16(0);
}

inline constexpr std::uint16_t kMenuPopup = 0x10;
inline constexpr std::uint16_t kMenuEnd = 0x80;

// Counts the open lists; a popup that ends its list closes with its own last item, so it opens
// nothing more. The walk ends when the last top-level popup's list or the top-level list closes.
struct MenuWalk {
  int open = 0;
  bool lastTopPopup = false;

  bool Ends(std::uint16_t flags) {
    const bool end = (flags & kMenuEnd) != 0;
    if (flags & kMenuPopup) {
      if (!end) {
        ++open;
      } else if (open == 0) {
        lastTopPopup = true;
        ++open;
      }
      return false;
    }
    if (!end) return false;
    --open;
    return (lastTopPopup && open == 0) || open < 0;
  }
};

template <class Text>
struct MenuItem {
  std::uint16_t flags;
  std::optional<std::uint16_t> id;  // popups have none
  Text text;
};

template <class Text>
struct Menu {
  std::string header;
  std::vector<MenuItem<Text>> items;
  std::size_t parsedLength = 0;
};

// Reads the items that follow `header`. Throws MalformedData.
template <class Text>
Menu<Text> ReadMenuItems(platform::ByteReader& reader, std::string header) {
  Menu<Text> menu{std::move(header), {}, 0};
  MenuWalk walk;
  for (bool ended = false; !ended;) {
    MenuItem<Text> item{reader.Read<std::uint16_t>(), std::nullopt, {}};
    if (!(item.flags & kMenuPopup)) item.id = reader.Read<std::uint16_t>();
    item.text = ReadZeroTerminated<Text>(reader);
    ended = walk.Ends(item.flags);
    menu.items.push_back(std::move(item));
  }
  menu.parsedLength = reader.Position();
  return menu;
}

// Writes the header and the items again, each text that is not empty as `choose` picks it from
// the saved one and the next line.
template <class Text, class Choose>
void WriteMenuItems(ByteSink& out, const Menu<Text>& menu, const std::vector<std::string>& lines,
                    Choose choose) {
  LineCursor cursor(lines, 0);
  out.Append(menu.header);
  for (const MenuItem<Text>& item : menu.items) {
    out.Put16(item.flags);
    if (item.id) out.Put16(*item.id);
    PutText(out, item.text.empty() ? item.text : choose(item.text, cursor.Next()));
  }
}

}  // namespace kavolt::patch
