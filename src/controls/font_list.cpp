#include "controls/font_list.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

#include "controls/localize.h"
#include "platform/text.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(CFontList, CObject);
PROPCTRLS_DEFINE_CLASS(CFontManager, CFontList);

std::vector<tagKFontFamily> CFontList::m_FontNames;
bool CFontList::m_bInAddDeviceFont = false;

namespace {

constexpr char kAutoText[] = "Auto";
// The three letters of the low word are offset so that "AAA" comes out small.
constexpr int kLetterCodeBias = 3169;
constexpr int kLetterFactor1 = 32;
constexpr int kLetterFactor2 = 1024;
constexpr std::uint16_t kByteLimit = 255;
constexpr int kByteSpan = 256;

std::string& LastAdded() {
  static std::string last;
  return last;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
int Signed(char c) { return static_cast<signed char>(c); }

// "TimesNewRoman" reads as "Times New Roman".
std::string SpacedName(std::string_view name) {
  std::string spaced;
  for (std::size_t i = 0; i < name.size(); ++i) {
    spaced += name[i];
    if (i + 1 < name.size() && IsLower(name[i]) && IsUpper(name[i + 1])) spaced += ' ';
  }
  return spaced;
}

// The core's token reader: a word ends at a blank. Answers the position after the word.
std::size_t ReadToken(std::string_view text, std::size_t from, std::string& token) {
  while (from < text.size() && platform::IsBlank(text[from])) ++from;
  std::size_t end = from;
  while (end < text.size() && !platform::IsBlank(text[end])) ++end;
  token.assign(text.substr(from, end - from));
  return end;
}

// The letter after a word: the character after it, or the next one when that is no letter.
char LetterAfter(std::string_view text, std::size_t position) {
  const char next = text[position];
  if (Signed(next) >= 'A') return next;
  return position + 1 < text.size() ? text[position + 1] : '\0';
}

std::uint16_t LetterCode(std::string_view spaced) {
  std::string token;
  std::size_t after = ReadToken(spaced, 0, token);
  token.resize(std::max<std::size_t>(token.size(), 3), '\0');
  char letters[3] = {token[0], token[1], token[2]};
  if (after < spaced.size()) {
    letters[2] = LetterAfter(spaced, after);
    after = ReadToken(spaced, after, token);
    if (after < spaced.size()) {
      letters[1] = letters[2];
      letters[2] = LetterAfter(spaced, after);
    }
  }
  int code = -kLetterCodeBias;
  constexpr int kFactors[] = {1, kLetterFactor1, kLetterFactor2};
  for (int i = 0; i < 3; ++i) code += kFactors[i] * Signed(platform::ToUpper(letters[i]));
  return static_cast<std::uint16_t>(code);
}

std::uint16_t ByteSum(std::string_view spaced) {
  std::uint16_t sum = 0;
  for (const char c : spaced) {
    sum = static_cast<std::uint16_t>(sum + Signed(c));
    if (sum > kByteLimit) sum = static_cast<std::uint16_t>(sum - kByteSpan);
  }
  const int last = spaced.empty() ? 0 : Signed(spaced.back());
  return static_cast<std::uint16_t>(sum + kByteSpan * last);
}

// The families fontconfig knows, each with whether it scales. A configuration of its own, let go
// afterwards, keeps fontconfig's process-wide one from being loaded and held for good.
void EnumerateFamilies() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SCALABLE, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    FcBool scalable = FcFalse;
    FcPatternGetBool(fonts->fonts[i], FC_SCALABLE, 0, &scalable);
    CFontList::Add(reinterpret_cast<const char*>(family),
                   scalable != FcFalse ? kTrueTypeFont : kRasterFont);
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
}

}  // namespace

std::string CutFaceName(std::string_view name) {
  if (name.size() <= kFaceNameLength) return std::string(name);
  std::size_t end = kFaceNameLength;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return std::string(name.substr(0, end));
}

std::uint32_t MakeFontId(std::string_view faceName) {
  const std::string spaced = SpacedName(faceName);
  return static_cast<std::uint32_t>(ByteSum(spaced)) << 16 | LetterCode(spaced);
}

int CFontList::GetFonts(const void*, bool force) {
  if (!force && m_FontNames.size() > 1) return GetSize();
  Clear();
  m_bInAddDeviceFont = false;
  EnumerateFamilies();
  Add(nullptr, 0);
  SortByFontName();
  return GetSize();
}

int CFontList::FindFontByName(std::string_view name) const {
  for (std::size_t i = 0; i < m_FontNames.size(); ++i) {
    if (platform::EqualsNoCase(m_FontNames[i].faceName, name)) return static_cast<int>(i);
  }
  return -1;
}

int CFontList::FindFontByID(std::uint32_t id) const {
  for (std::size_t i = 0; i < m_FontNames.size(); ++i) {
    if (m_FontNames[i].fontId == id) return static_cast<int>(i);
  }
  return -1;
}

int CFontList::GetName(int index, std::string& text) const {
  if (index < 0 || index >= GetSize()) return -1;
  text = m_FontNames[static_cast<std::size_t>(index)].faceName;
  return static_cast<int>(m_FontNames[static_cast<std::size_t>(index)].fontType);
}

int CFontList::GetType(int index) const {
  if (index < 0 || index >= GetSize()) return -1;
  return static_cast<int>(m_FontNames[static_cast<std::size_t>(index)].fontType);
}

std::uint32_t CFontList::GetID(int index) const {
  if (index < 0 || index >= GetSize()) return 0xFFFFFFFF;
  return m_FontNames[static_cast<std::size_t>(index)].fontId;
}

int CFontList::GetSize() const { return static_cast<int>(m_FontNames.size()); }

bool CFontList::Add(const char* name, std::uint32_t fontType) {
  if (name == nullptr) {
    LastAdded().clear();
    return true;
  }
  const std::string cut = CutFaceName(name);
  if (platform::EqualsNoCase(LastAdded(), name) || CFontList().FindFontByName(cut) >= 0) {
    return false;
  }
  LastAdded() = name;
  m_FontNames.push_back(
      {cut, fontType | (m_bInAddDeviceFont ? kPrinterFontBit : 0), MakeFontId(name)});
  return true;
}

int CFontList::FontNameCompare(const tagKFontFamily& a, const tagKFontFamily& b) {
  return platform::CompareNoCase(a.faceName, b.faceName);
}

void CFontList::SortByFontName() {
  if (m_FontNames.size() <= 2) return;
  std::stable_sort(
      m_FontNames.begin(), m_FontNames.end(),
      [](const tagKFontFamily& a, const tagKFontFamily& b) { return FontNameCompare(a, b) < 0; });
}

void CFontList::Clear() {
  m_FontNames.clear();
  LastAdded().clear();
}

int CFontManager::GetEntryCount() const { return autoEntries_ + GetSize(); }

int CFontManager::GetEntryName(int index, std::string& text, int) const {
  if (index < 0 || index >= GetEntryCount()) return -1;
  if (index < autoEntries_) {
    kGetLocalized(kAutoText, text, nullptr);
    return 0;
  }
  return GetName(index - autoEntries_, text);
}

int CFontManager::GetEntryType(int index) const {
  if (index < 0 || index >= GetEntryCount()) return -1;
  return index < autoEntries_ ? 0 : GetType(index - autoEntries_);
}

std::int64_t CFontManager::GetEntryID(int index) const {
  if (index < 0 || index >= GetEntryCount()) return -1;
  return index < autoEntries_ ? 0 : GetID(index - autoEntries_);
}

int CFontManager::FindEntryByID(std::uint32_t id) const {
  const int found = id != 0 ? FindFontByID(id) : -1;
  if (found >= 0) return found + autoEntries_;
  return autoEntries_ > 0 ? 0 : -1;
}

CFontList* GetPropctrlsFontList() {
  static CFontList list;
  return &list;
}

}  // namespace kavolt::controls
