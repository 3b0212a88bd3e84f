#include "patch/pe/templates.h"

#include <fmt/core.h>

#include <optional>

#include "patch/ansi_text.h"
#include "patch/byte_sink.h"
#include "patch/icon_badge.h"
#include "patch/resource_parts.h"
#include "patch/texts.h"

namespace kavolt::patch::pe {
namespace {

using platform::ByteReader;
using platform::Bytes;

constexpr std::uint16_t kPlainMenuVersion = 0;
constexpr std::size_t kMenuHeaderSize = 4;
constexpr int kStringsPerBlock = 16;
constexpr std::uint16_t kOrdinalMark = 0xFFFF;
constexpr std::uint16_t kExtendedSignature = 0xFFFF;
constexpr std::uint32_t kFontStyle = 0x40;
constexpr std::size_t kItemAlignment = 4;

// A field that holds an ordinal (0xFFFF and a word) or a zero-terminated text.
struct NameOrOrdinal {
  bool ordinal = false;
  std::string raw;  // the ordinal's four bytes
  std::u16string text;
};

NameOrOrdinal ReadNameOrOrdinal(ByteReader& reader) {
  NameOrOrdinal field;
  if (ByteReader(reader).Read<std::uint16_t>() == kOrdinalMark) {
    field.ordinal = true;
    field.raw = Raw(reader.Take(4));
  } else {
    field.text = ReadZeroTerminated<std::u16string>(reader);
  }
  return field;
}

void WriteNameOrOrdinal(ByteSink& out, const NameOrOrdinal& field, const std::u16string& text) {
  if (field.ordinal) {
    out.Append(field.raw);
  } else {
    PutText(out, text);
  }
}

void AlignReader(ByteReader& reader) { reader.Seek(RoundUp(reader.Position(), kItemAlignment)); }

// ---- menus

using Menu = patch::Menu<std::u16string>;

std::optional<Menu> ParseMenu(Bytes resource) {
  try {
    if (ByteReader(resource).Read<std::uint16_t>() != kPlainMenuVersion) return std::nullopt;
    ByteReader reader(resource);
    std::string header = Raw(reader.Take(kMenuHeaderSize));
    return ReadMenuItems<std::u16string>(reader, std::move(header));
  } catch (const platform::MalformedData&) {
    return std::nullopt;
  }
}

// ---- string tables

std::optional<std::vector<std::u16string>> ParseStrings(Bytes resource, std::size_t& length) {
  try {
    ByteReader reader(resource);
    std::vector<std::u16string> strings;
    for (int i = 0; i < kStringsPerBlock; ++i) {
      const std::uint16_t count = reader.Read<std::uint16_t>();
      const Bytes units = reader.Take(count, 2);
      std::u16string text(count, u'\0');
      for (std::uint16_t k = 0; k < count; ++k) text[k] = units[2 * k] | (units[2 * k + 1] << 8);
      strings.push_back(std::move(text));
    }
    length = reader.Position();
    return strings;
  } catch (const platform::MalformedData&) {
    return std::nullopt;
  }
}

// ---- dialogs

struct DialogLayout {
  std::size_t headerSize;
  std::size_t styleOffset;
  std::size_t countOffset;
  std::size_t cxOffset;
  std::size_t cyOffset;
  std::size_t itemHeaderSize;
};

constexpr DialogLayout kPlainDialog{18, 0, 8, 14, 16, 18};
constexpr DialogLayout kExtendedDialog{26, 12, 16, 22, 24, 24};

struct DialogItem {
  std::string header;
  NameOrOrdinal windowClass;
  NameOrOrdinal text;
  std::uint16_t creationWord = 0;
  std::string creationData;
};

struct Dialog {
  bool extended = false;
  std::string header;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::u16string caption;
  bool hasFont = false;
  std::uint16_t pointSize = 0;
  std::string fontAttributes;  // weight, italic and character set of the extended form
  std::u16string face;
  std::vector<DialogItem> items;
  std::size_t parsedLength = 0;

  const DialogLayout& Layout() const { return extended ? kExtendedDialog : kPlainDialog; }
};

// Extended items count their creation data, which follow the count word directly; plain ones
// give 0 or the size of the data with the word itself.
void ReadCreationData(ByteReader& reader, bool extended, DialogItem& item) {
  item.creationWord = reader.Read<std::uint16_t>();
  if (extended) {
    item.creationData = Raw(reader.Take(item.creationWord));
  } else if (item.creationWord > 2) {
    item.creationData = Raw(reader.Take(item.creationWord - 2u));
  }
}

void WriteCreationData(ByteSink& out, const DialogItem& item) {
  out.Put16(item.creationWord);
  out.Append(item.creationData);
}

std::optional<Dialog> ParseDialog(Bytes resource) {
  try {
    ByteReader reader(resource);
    Dialog dialog;
    dialog.extended = ByteReader(resource).Slice(2, 2).Read<std::uint16_t>() == kExtendedSignature;
    const DialogLayout& layout = dialog.Layout();
    dialog.header = Raw(reader.Take(layout.headerSize));
    const std::uint32_t style = Peek32(dialog.header, layout.styleOffset);
    const std::uint16_t count = Peek16(dialog.header, layout.countOffset);
    dialog.menu = ReadNameOrOrdinal(reader);
    dialog.windowClass = ReadNameOrOrdinal(reader);
    dialog.caption = ReadZeroTerminated<std::u16string>(reader);
    dialog.hasFont = (style & kFontStyle) != 0;
    if (dialog.hasFont) {
      dialog.pointSize = reader.Read<std::uint16_t>();
      if (dialog.extended) dialog.fontAttributes = Raw(reader.Take(4));
      dialog.face = ReadZeroTerminated<std::u16string>(reader);
    }
    for (std::uint16_t i = 0; i < count; ++i) {
      AlignReader(reader);
      DialogItem item;
      item.header = Raw(reader.Take(layout.itemHeaderSize));
      item.windowClass = ReadNameOrOrdinal(reader);
      item.text = ReadNameOrOrdinal(reader);
      ReadCreationData(reader, dialog.extended, item);
      dialog.items.push_back(std::move(item));
    }
    dialog.parsedLength = reader.Position();
    return dialog;
  } catch (const platform::MalformedData&) {
    return std::nullopt;
  }
}

void WriteItem(ByteSink& out, const DialogItem& item, const std::u16string& text) {
  out.Align(kItemAlignment);
  out.Append(item.header);
  WriteNameOrOrdinal(out, item.windowClass, item.windowClass.text);
  WriteNameOrOrdinal(out, item.text, text);
  WriteCreationData(out, item);
}

// The template with the given caption and item texts; the item texts are those of the saved
// template where `texts` has none.
std::string SerializeDialog(const Dialog& dialog, std::string header, const std::u16string& caption,
                            const DialogFont* font, const std::vector<std::u16string>& texts) {
  ByteSink out;
  out.Append(header);
  WriteNameOrOrdinal(out, dialog.menu, dialog.menu.text);
  WriteNameOrOrdinal(out, dialog.windowClass, dialog.windowClass.text);
  PutText(out, caption);
  if (dialog.hasFont) {
    out.Put16(font ? font->pointSize : dialog.pointSize);
    out.Append(dialog.fontAttributes);
    PutText(out, font ? font->face : dialog.face);
  }
  for (std::size_t i = 0; i < dialog.items.size(); ++i) {
    WriteItem(out, dialog.items[i], texts[i]);
  }
  return out.Take();
}

std::vector<std::u16string> SavedTexts(const Dialog& dialog) {
  std::vector<std::u16string> texts;
  for (const DialogItem& item : dialog.items) texts.push_back(item.text.text);
  return texts;
}

// A writer's result: the new template, then what lay behind the parsed one.
std::string WithTail(std::string written, Bytes resource, std::size_t parsedLength) {
  written.append(platform::AsText(resource.subspan(parsedLength)));
  return written;
}

void AddTextLine(Listing& listing, char marker, const std::u16string& text) {
  listing.push_back(marker + EscapeText(AnsiFromUtf16(text)));
}

// Author controls are static texts.
constexpr std::uint16_t kStaticClass = 0x0082;
constexpr std::uint32_t kClientEdge = 0x200;
constexpr std::uint16_t kAuthorHeight = 50;
constexpr std::uint16_t kAuthorId = 0xFFFF;

DialogItem AuthorItem(const Dialog& dialog, const AuthorControl& author) {
  const DialogLayout& layout = dialog.Layout();
  const std::uint16_t cx = Peek16(dialog.header, layout.cxOffset);
  const std::uint16_t y = Peek16(dialog.header, layout.cyOffset);
  const std::uint32_t exStyle = author.border == AuthorControl::kSingleBorder ? kClientEdge : 0;
  ByteSink header;
  if (dialog.extended) {
    header.Put32(0);
    header.Put32(exStyle);
    header.Put32(AuthorStyle(author));
  } else {
    header.Put32(AuthorStyle(author));
    header.Put32(exStyle);
  }
  for (const std::uint16_t value : {std::uint16_t{0}, y, cx, kAuthorHeight}) header.Put16(value);
  if (dialog.extended) {
    header.Put32(kAuthorId);
  } else {
    header.Put16(kAuthorId);
  }
  DialogItem item;
  item.header = header.Take();
  ByteSink ordinal;
  ordinal.Put16(kOrdinalMark);
  ordinal.Put16(kStaticClass);
  item.windowClass = {true, ordinal.Take(), {}};
  item.text.text = Utf16FromAnsi(UnescapeText(author.text));
  return item;
}

}  // namespace

void ReadMenu(Bytes resource, Listing& listing) {
  const auto menu = ParseMenu(resource);
  if (!menu) return;
  for (const auto& item : menu->items) {
    if (!item.text.empty()) AddTextLine(listing, kTextMarker, item.text);
  }
}

std::string WriteMenu(Bytes resource, const std::vector<std::string>& lines) {
  const auto menu = ParseMenu(resource);
  if (!menu) return Raw(resource);
  ByteSink out;
  WriteMenuItems(out, *menu, lines, ChooseText);
  return WithTail(out.Take(), resource, menu->parsedLength);
}

void ReadString(Bytes resource, Listing& listing) {
  std::size_t length = 0;
  const auto strings = ParseStrings(resource, length);
  if (!strings) return;
  for (const std::u16string& text : *strings) {
    if (!text.empty()) AddTextLine(listing, kTextMarker, text);
  }
}

std::string WriteString(Bytes resource, const std::vector<std::string>& lines) {
  std::size_t length = 0;
  const auto strings = ParseStrings(resource, length);
  if (!strings) return Raw(resource);
  LineCursor cursor(lines, 0);
  ByteSink out;
  for (const std::u16string& saved : *strings) {
    std::u16string text = saved.empty() ? saved : ChooseText(saved, cursor.Next());
    if (text.size() > 0xFFFF) text = saved;  // a length word holds no more
    out.Put16(static_cast<std::uint16_t>(text.size()));
    out.Append(text);
  }
  return WithTail(out.Take(), resource, length);
}

void ReadDialog(Bytes resource, Listing& listing) {
  const auto dialog = ParseDialog(resource);
  if (!dialog) return;
  AddTextLine(listing, kCaptionMarker, dialog->caption);
  if (dialog->hasFont) {
    listing.push_back(
        fmt::format("{}{},{}", kFontMarker, AnsiFromUtf16(dialog->face), dialog->pointSize));
  }
  for (const DialogItem& item : dialog->items) {
    if (!item.text.ordinal && !item.text.text.empty()) {
      AddTextLine(listing, kTextMarker, item.text.text);
    }
  }
}

std::string WriteDialog(Bytes resource, const std::vector<std::string>& lines,
                        const DialogFont& font) {
  const auto dialog = ParseDialog(resource);
  if (!dialog) return Raw(resource);
  LineCursor cursor(lines, 1);
  std::vector<std::u16string> texts;
  for (const DialogItem& item : dialog->items) {
    const bool listed = !item.text.ordinal && !item.text.text.empty();
    texts.push_back(listed ? ChooseText(item.text.text, cursor.Next()) : item.text.text);
  }
  const std::u16string caption = ChooseText(dialog->caption, cursor.At(0));
  return WithTail(SerializeDialog(*dialog, dialog->header, caption, &font, texts), resource,
                  dialog->parsedLength);
}

std::string AddAuthorIntoDialog(const std::string& written, const AuthorControl& author) {
  const Bytes bytes = platform::AsBytes(written);
  auto dialog = ParseDialog(bytes);
  if (!dialog) return written;
  const DialogLayout& layout = dialog->Layout();
  const std::uint16_t count = Peek16(dialog->header, layout.countOffset);
  if (count == 0xFFFF) return written;
  DialogItem item = AuthorItem(*dialog, author);
  std::string header = dialog->header;
  Poke16(header, layout.countOffset, count + 1);
  Poke16(header, layout.cyOffset, Peek16(header, layout.cyOffset) + kAuthorHeight);
  std::vector<std::u16string> texts = SavedTexts(*dialog);
  texts.push_back(item.text.text);
  dialog->items.push_back(std::move(item));
  return WithTail(SerializeDialog(*dialog, header, dialog->caption, nullptr, texts), bytes,
                  dialog->parsedLength);
}

std::string WriteIcon(Bytes resource) {
  std::string image = Raw(resource);
  StampBadge(image, BadgeSizes::LargeAndSmall);
  return image;
}

}  // namespace kavolt::patch::pe
