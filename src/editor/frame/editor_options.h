// The editor options that every source view takes its tab size, indentation, colours and font
// from, and their values in the settings file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

namespace kavolt::editor {

class TextViewCore;

inline constexpr std::string_view kOptionsSection = "EditorOptions";
inline constexpr int kColourSlotCount = 10;
inline constexpr int kTextColourSlot = 9;

struct EditorFont {
  std::string face;
  std::int32_t height = 0;  // negative: the character height in pixels
  std::uint8_t charset = 0;
  friend bool operator==(const EditorFont&, const EditorFont&) = default;
};

struct EditorOptions {
  std::int32_t tabSize = 4;
  std::int32_t autoIndent = 1;
  std::int32_t keywordCase = 1;
  std::int32_t syntaxColoring = 1;
  std::int32_t semicolonMarking = 1;
  // Slots 0 to 8 are the token colours (keyword, comment, string, number and five more), slot 9
  // the text colour; 0x00BBGGRR.
  std::array<std::uint32_t, kColourSlotCount> colours = DefaultColours();
  EditorFont font;

  static constexpr std::array<std::uint32_t, kColourSlotCount> DefaultColours() {
    return {0xFF0000, 0x008000, 0xFF00FF, 0xFF0000, 0x000000,
            0x0000FF, 0x000080, 0x808080, 0x800000, 0x000000};
  }

  // A missing or empty section changes nothing.
  void Load(const platform::IniFile& file);
  void Save(platform::IniFile& file) const;
  // Tab size, colours and font; the switches stay.
  void RestoreDefaults(const EditorFont& coreFont);
  // What a view takes of the options.
  void ApplyTo(TextViewCore& view) const;
};

}  // namespace kavolt::editor
