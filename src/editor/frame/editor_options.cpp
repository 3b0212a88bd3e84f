#include "editor/frame/editor_options.h"

#include <fmt/core.h>

#include <cstdlib>

#include "editor/view/text_view_core.h"
#include "platform/settings_file.h"

namespace kavolt::editor {

namespace {

constexpr std::size_t kLongestColourText = 199;
constexpr std::uint8_t kDefaultCharset = 1;

struct Switch {
  std::string_view name;
  std::int32_t EditorOptions::*member;
  std::int32_t fallback;  // when the section exists without the value
};

constexpr Switch kSwitches[] = {
    {"Autoindent", &EditorOptions::autoIndent, 0},
    {"KeywordCase", &EditorOptions::keywordCase, 0},
    {"SyntaxColoring", &EditorOptions::syntaxColoring, 1},
    {"SemicolonMarking", &EditorOptions::semicolonMarking, 1},
};

// The view colour that each slot from 0 to 8 sets.
constexpr OptionColour kSlotColours[] = {
    OptionColour::Keyword, OptionColour::Comment, OptionColour::String,
    OptionColour::Number,  OptionColour::A,       OptionColour::B,
    OptionColour::C,       OptionColour::D,       OptionColour::E,
};

// A number that is the whole text, a sign and digits; beyond the range it stops at the limits, as
// settings do.
std::optional<std::int32_t> WholeInteger(std::string_view text) {
  const std::string_view digits =
      text.starts_with('+') || text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != digits.npos) return std::nullopt;
  return platform::SettingInteger(text);
}

std::int32_t ReadInteger(const platform::IniFile& file, std::string_view key,
                         std::int32_t fallback) {
  const auto text = file.Value(kOptionsSection, key);
  if (!text) return fallback;
  return WholeInteger(*text).value_or(fallback);
}

// Decimal, hexadecimal after 0x, or octal after a leading 0.
std::optional<std::uint32_t> ParseColour(std::string_view text) {
  const std::string copy(text.substr(0, kLongestColourText));
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  const unsigned long value = std::strtoul(copy.c_str(), &end, 0);
  if (end == copy.c_str()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::string ColourKey(int slot) { return fmt::format("Color{}", slot); }

}  // namespace

void EditorOptions::Load(const platform::IniFile& file) {
  if (file.Entries(kOptionsSection).empty()) return;
  std::int32_t tabRead = ReadInteger(file, "TabSize", TextViewCore::kDefaultTabSize);
  // A width that no view takes falls back as a missing one does.
  if (tabRead < 1 || tabRead > TextViewCore::kMaximumTabSize) {
    tabRead = TextViewCore::kDefaultTabSize;
  }
  for (const Switch& s : kSwitches) this->*s.member = ReadInteger(file, s.name, s.fallback);
  for (int slot = 0; slot < kColourSlotCount; ++slot) {
    if (const auto text = file.Value(kOptionsSection, ColourKey(slot))) {
      if (const auto colour = ParseColour(*text)) colours[slot] = *colour;
    }
  }
  tabSize = tabRead;
  // A font text without a face, or without a height that reads as a number, keeps the font; it
  // costs no other option, so that a stored tab size holds whatever the font line says.
  const std::string_view fontText = file.Value(kOptionsSection, "Font").value_or("");
  const std::size_t comma = fontText.find(',');
  if (comma == std::string_view::npos || comma == 0) return;
  const auto height = WholeInteger(fontText.substr(comma + 1));
  if (!height) return;
  font = {std::string(fontText.substr(0, comma)), *height, kDefaultCharset};
}

void EditorOptions::Save(platform::IniFile& file) const {
  file.SetValue(kOptionsSection, "TabSize", std::to_string(tabSize));
  for (const Switch& s : kSwitches)
    file.SetValue(kOptionsSection, s.name, std::to_string(this->*s.member));
  for (int slot = 0; slot < kColourSlotCount; ++slot) {
    file.SetValue(kOptionsSection, ColourKey(slot), std::to_string(colours[slot]));
  }
  // An empty face stands for the core's font, which is not the user's to store.
  if (font.face.empty()) {
    file.RemoveKey(kOptionsSection, "Font");
  } else {
    file.SetValue(kOptionsSection, "Font", fmt::format("{},{}", font.face, font.height));
  }
}

void EditorOptions::RestoreDefaults(const EditorFont& coreFont) {
  tabSize = TextViewCore::kDefaultTabSize;
  colours = DefaultColours();
  font = coreFont;
}

void EditorOptions::ApplyTo(TextViewCore& view) const {
  view.SetTabSize(tabSize);
  view.SetOptionColour(OptionColour::Text, colours[kTextColourSlot]);
  for (int slot = 0; slot < kColourSlotCount - 1; ++slot) {
    view.SetOptionColour(kSlotColours[slot], colours[slot]);
  }
}

}  // namespace kavolt::editor
