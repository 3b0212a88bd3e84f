#include "patch/ne/templates.h"

#include <fmt/core.h>

#include "patch/ansi_text.h"
#include "patch/byte_sink.h"
#include "patch/icon_badge.h"
#include "patch/resource_parts.h"
#include "patch/texts.h"

namespace kavolt::patch::ne {
namespace {

using platform::ByteReader;
using platform::Bytes;

constexpr std::size_t kMenuHeaderSize = 4;
constexpr int kStringsPerBlock = 16;
constexpr std::size_t kLongestString = 255;
constexpr std::uint8_t kOrdinalMark = 0xFF;
constexpr std::uint32_t kFontStyle = 0x40;
constexpr std::size_t kDialogHeaderSize = 13;
constexpr std::size_t kCountOffset = 4;
constexpr std::size_t kCxOffset = 9;
constexpr std::size_t kCyOffset = 11;
constexpr std::size_t kItemHeaderSize = 14;
constexpr std::uint8_t kPredefinedClass = 0x80;
constexpr std::uint8_t kMostItems = 255;

std::string Finished(ByteSink& out, std::size_t unit) {
  out.Align(unit);
  return out.Take();
}

// ---- menus

using Menu = patch::Menu<std::string>;

std::optional<Menu> ParseMenu(Bytes resource) {
  try {
    ByteReader reader(resource);
    std::string header = Raw(reader.Take(kMenuHeaderSize));
    return ReadMenuItems<std::string>(reader, std::move(header));
  } catch (const platform::MalformedData&) {
    return std::nullopt;
  }
}

// ---- string tables

std::optional<std::vector<std::string>> ParseStrings(Bytes resource) {
  try {
    ByteReader reader(resource);
    std::vector<std::string> strings;
    for (int i = 0; i < kStringsPerBlock; ++i) {
      strings.push_back(Raw(reader.Take(reader.Read<std::uint8_t>())));
    }
    return strings;
  } catch (const platform::MalformedData&) {
    return std::nullopt;
  }
}

// At most 255 bytes, never half a double-byte character.
std::string CutToLength(const std::string& text) {
  std::string_view rest = text;
  std::size_t length = 0;
  while (!rest.empty()) {
    const std::size_t next = CharacterLength(rest);
    if (length + next > kLongestString) break;
    length += next;
    rest.remove_prefix(next);
  }
  return text.substr(0, length);
}

// ---- dialogs

struct Field {
  bool ordinal = false;
  std::string raw;   // an ordinal's three bytes, or a predefined class's one
  std::string text;  // without its terminator
};

Field ReadMenuField(ByteReader& reader) {
  if (ByteReader(reader).Read<std::uint8_t>() == kOrdinalMark) {
    return {true, Raw(reader.Take(3)), {}};
  }
  return {false, {}, ReadZeroTerminated<std::string>(reader)};
}

Field ReadClassField(ByteReader& reader) {
  if (ByteReader(reader).Read<std::uint8_t>() & kPredefinedClass) {
    return {true, Raw(reader.Take(1)), {}};
  }
  return {false, {}, ReadZeroTerminated<std::string>(reader)};
}

void WriteField(ByteSink& out, const Field& field, std::string_view text) {
  if (field.ordinal) {
    out.Append(field.raw);
  } else {
    PutText(out, text);
  }
}

struct DialogItem {
  std::string header;
  Field windowClass;
  Field text;
  std::string extra;  // the count byte's data
};

struct Dialog {
  std::string header;
  Field menu;
  std::string windowClass;
  std::string caption;
  bool hasFont = false;
  std::uint16_t pointSize = 0;
  std::string face;
  std::vector<DialogItem> items;
  std::size_t parsedLength = 0;
};

std::optional<Dialog> ParseDialog(Bytes resource) {
  try {
    ByteReader reader(resource);
    Dialog dialog;
    dialog.header = Raw(reader.Take(kDialogHeaderSize));
    const std::uint32_t style = Peek32(dialog.header, 0);
    const std::uint8_t count = static_cast<std::uint8_t>(dialog.header[kCountOffset]);
    dialog.menu = ReadMenuField(reader);
    dialog.windowClass = ReadZeroTerminated<std::string>(reader);
    dialog.caption = ReadZeroTerminated<std::string>(reader);
    dialog.hasFont = (style & kFontStyle) != 0;
    if (dialog.hasFont) {
      dialog.pointSize = reader.Read<std::uint16_t>();
      dialog.face = ReadZeroTerminated<std::string>(reader);
    }
    for (std::uint8_t i = 0; i < count; ++i) {
      DialogItem item;
      item.header = Raw(reader.Take(kItemHeaderSize));
      item.windowClass = ReadClassField(reader);
      item.text = ReadMenuField(reader);
      item.extra = Raw(reader.Take(reader.Read<std::uint8_t>()));
      dialog.items.push_back(std::move(item));
    }
    dialog.parsedLength = reader.Position();
    return dialog;
  } catch (const platform::MalformedData&) {
    return std::nullopt;
  }
}

bool IsListed(const Field& text) { return !text.ordinal && !text.text.empty(); }

void AddTextLine(Listing& listing, char marker, const std::string& text) {
  listing.push_back(marker + EscapeText(text));
}

constexpr std::uint16_t kAuthorHeight = 50;
constexpr std::uint16_t kAuthorId = 0xFFFF;
constexpr std::uint8_t kStaticClass = 0x82;

DialogItem AuthorItem(const Dialog& dialog, const AuthorControl& author) {
  ByteSink header;
  for (const std::uint16_t value : {std::uint16_t{0}, Peek16(dialog.header, kCyOffset),
                                    Peek16(dialog.header, kCxOffset), kAuthorHeight, kAuthorId}) {
    header.Put16(value);
  }
  header.Put32(AuthorStyle(author));
  DialogItem item;
  item.header = header.Take();
  item.windowClass = {true, std::string(1, static_cast<char>(kStaticClass)), {}};
  item.text = {false, {}, UnescapeText(author.text)};
  return item;
}

void WriteItem(ByteSink& out, const DialogItem& item, std::string_view text) {
  out.Append(item.header);
  WriteField(out, item.windowClass, item.windowClass.text);
  WriteField(out, item.text, text);
  out.Put8(static_cast<std::uint8_t>(item.extra.size()));
  out.Append(item.extra);
}

}  // namespace

void ReadMenu(Bytes resource, Listing& listing) {
  const auto menu = ParseMenu(resource);
  if (!menu) return;
  for (const auto& item : menu->items) {
    if (!item.text.empty()) AddTextLine(listing, kTextMarker, item.text);
  }
}

std::string WriteMenu(Bytes resource, const std::vector<std::string>& lines, std::size_t unit) {
  const auto menu = ParseMenu(resource);
  if (!menu) return Raw(resource);
  ByteSink out;
  WriteMenuItems(out, *menu, lines, ChooseAnsiText);
  out.Append(resource.subspan(menu->parsedLength));
  return Finished(out, unit);
}

void ReadString(Bytes resource, Listing& listing) {
  const auto strings = ParseStrings(resource);
  if (!strings) return;
  for (const std::string& text : *strings) {
    if (!text.empty()) AddTextLine(listing, kTextMarker, text);
  }
}

std::string WriteString(Bytes resource, const std::vector<std::string>& lines, std::size_t unit) {
  const auto strings = ParseStrings(resource);
  if (!strings) return Raw(resource);
  LineCursor cursor(lines, 0);
  ByteSink out;
  for (const std::string& saved : *strings) {
    const std::string text =
        saved.empty() ? saved : CutToLength(ChooseAnsiText(saved, cursor.Next()));
    out.Put8(static_cast<std::uint8_t>(text.size()));
    out.Append(text);
  }
  return Finished(out, unit);
}

void ReadDialog(Bytes resource, Listing& listing) {
  const auto dialog = ParseDialog(resource);
  if (!dialog) return;
  AddTextLine(listing, kCaptionMarker, dialog->caption);
  if (dialog->hasFont) {
    listing.push_back(fmt::format("{}{},{}", kFontMarker, dialog->face, dialog->pointSize));
  }
  for (const DialogItem& item : dialog->items) {
    if (IsListed(item.text)) AddTextLine(listing, kTextMarker, item.text.text);
  }
}

std::string WriteDialog(Bytes resource, const std::vector<std::string>& lines,
                        const DialogFont& font, const AuthorControl* author, std::size_t unit) {
  auto dialog = ParseDialog(resource);
  if (!dialog) return Raw(resource);
  std::string header = dialog->header;
  Poke32(header, 0, Peek32(header, 0) | kFontStyle);
  const std::uint8_t count = static_cast<std::uint8_t>(header[kCountOffset]);
  const bool addAuthor = author != nullptr && count < kMostItems;
  if (addAuthor) {
    header[kCountOffset] = static_cast<char>(count + 1);
    Poke16(header, kCyOffset, Peek16(header, kCyOffset) + kAuthorHeight);
  }
  LineCursor cursor(lines, 1);
  ByteSink out;
  out.Append(header);
  WriteField(out, dialog->menu, dialog->menu.text);
  PutText(out, dialog->windowClass);
  PutText(out, ChooseAnsiText(dialog->caption, cursor.At(0)));
  out.Put16(font.pointSize);
  PutText(out, font.face);
  for (const DialogItem& item : dialog->items) {
    WriteItem(out, item,
              IsListed(item.text) ? ChooseAnsiText(item.text.text, cursor.Next()) : item.text.text);
  }
  if (addAuthor) {
    const DialogItem item = AuthorItem(*dialog, *author);
    WriteItem(out, item, item.text.text);
  }
  const Bytes tail = resource.subspan(dialog->parsedLength);
  if (tail.size() >= unit) out.Append(tail);
  return Finished(out, unit);
}

std::string WriteIcon(Bytes resource) {
  std::string image = Raw(resource);
  StampBadge(image, BadgeSizes::LargeOnly);
  return image;
}

}  // namespace kavolt::patch::ne
