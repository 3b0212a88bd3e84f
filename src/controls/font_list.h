// The process-wide table of installed font families, each with a type and an id made from its name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/runtime_class.h"

namespace kavolt::controls {

inline constexpr std::uint32_t kRasterFont = 1;
inline constexpr std::uint32_t kDeviceFont = 2;
inline constexpr std::uint32_t kTrueTypeFont = 4;
inline constexpr std::uint32_t kPrinterFontBit = 0x10000000;
inline constexpr std::size_t kFaceNameLength = 31;

struct tagKFontFamily {
  std::string faceName;  // at most kFaceNameLength bytes, cut at a character
  std::uint32_t fontType = 0;
  std::uint32_t fontId = 0;
};

// A face name cut to at most kFaceNameLength bytes without splitting a character.
std::string CutFaceName(std::string_view name);

// The id by which stored settings name a font.
PROPCTRLS_API std::uint32_t MakeFontId(std::string_view faceName);

class PROPCTRLS_API CFontList : public CObject {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  // There are no printer fonts here, so `printer` is never used; force refills the table.
  int GetFonts(const void* printer, bool force);
  static bool IsUseAuto() { return false; }
  int FindFontByName(std::string_view name) const;
  int FindFontByID(std::uint32_t id) const;
  // The font type, or -1 outside the table.
  int GetName(int index, std::string& text) const;
  int GetType(int index) const;
  std::uint32_t GetID(int index) const;
  int GetSize() const;

  // False when the name is in the table already; a null name forgets the last one added.
  static bool Add(const char* name, std::uint32_t fontType);
  static int FontNameCompare(const tagKFontFamily& a, const tagKFontFamily& b);
  static void SortByFontName();
  static void Clear();

 private:
  static std::vector<tagKFontFamily> m_FontNames;
  static bool m_bInAddDeviceFont;
};

// The fonts with a number of "Auto" entries in front, as a font drop-down shows them.
class PROPCTRLS_API CFontManager : public CFontList {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CFontManager(int autoEntries) : autoEntries_(autoEntries) {}

  int GetEntryCount() const;
  int GetEntryName(int index, std::string& text, int unused = 0) const;
  int GetEntryType(int index) const;
  std::int64_t GetEntryID(int index) const;
  int FindEntryByID(std::uint32_t id) const;

 private:
  int autoEntries_;
};

// The library's one font list.
PROPCTRLS_API CFontList* GetPropctrlsFontList();

}  // namespace kavolt::controls
