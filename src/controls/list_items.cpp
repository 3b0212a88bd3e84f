#include "controls/list_items.h"

#include <fmt/format.h>

#include "controls/localize.h"
#include "coreutil/tokens.h"
#include "platform/code_page.h"
#include "platform/text.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(CListProperty, CEditableProperty);
PROPCTRLS_DEFINE_CLASS(CStrListProperty, CListProperty);
PROPCTRLS_DEFINE_CLASS(CStrIndexedListProperty, CStrListProperty);
PROPCTRLS_DEFINE_CLASS(CStrCharacterListProperty, CStrIndexedListProperty);

namespace {

constexpr char kListSeparator = '|';

}  // namespace

bool CListProperty::SetValue(std::int32_t value) { return SetIndex(value); }
std::int32_t CListProperty::GetValue() const { return GetIndex(); }

bool CListProperty::GetItem(std::string& text, int index) const {
  if (index < 0) index = GetIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return false;
  text = items_[static_cast<std::size_t>(index)];
  return true;
}

unsigned CListProperty::GetSize() const { return static_cast<unsigned>(items_.size()); }

void CListProperty::AddItem(const char* text, int) {
  if (IsNoTranslate() != 0) {
    items_.emplace_back(platform::ViewOf(text));
    return;
  }
  std::string translated;
  kGetLocalized(text, translated, nullptr);
  items_.push_back(std::move(translated));
}

bool CListProperty::SetIndex(int index) {
  if (index < 0) return false;
  index_ = index;
  return true;
}

int CListProperty::GetIndex() const { return index_; }

int CListProperty::InitStrList(const char* text) {
  if (text == nullptr) return 0;
  const std::string_view view(text);
  const std::size_t bar = view.find(kListSeparator);
  // A "|" right after "(" belongs to a word, as in a formula, and does not separate items.
  if (bar == 0 || (bar != view.npos && view[bar - 1] != '(')) {
    init_str_list_simple_separator(view, kListSeparator);
  } else {
    init_str_list_by_tokens(view);
  }
  return static_cast<int>(GetSize());
}

void CListProperty::init_str_list_simple_separator(std::string_view text, char separator) {
  // Empty pieces between separators, and one before a leading separator, are skipped.
  for (const std::string_view piece : platform::Split(text, separator)) {
    if (!piece.empty()) AddItem(std::string(piece).c_str());
  }
}

void CListProperty::init_str_list_by_tokens(std::string_view text) {
  for (const std::string_view word : coreutil::SplitWords(text)) {
    AddItem(std::string(word).c_str());
  }
}

CStrListProperty::CStrListProperty(std::uint32_t nodeId, const char* items)
    : CListProperty(nodeId) {
  if (items != nullptr) InitStrList(items);
}

enEditType CStrListProperty::GetEditType(int*) const { return kEditChoice; }

const char* CStrListProperty::GetComboString() {
  if (listString_.empty() && GetSize() >= 2) {
    listString_ = fmt::format("{}", fmt::join(Items(), "|"));
  }
  return listString_.c_str();
}

bool CStrListProperty::SetValue(const char* text) {
  const std::string_view wanted = platform::ViewOf(text);
  for (std::size_t i = 0; i < Items().size(); ++i) {
    if (platform::EqualsNoCase(Items()[i], wanted)) return SetIndex(static_cast<int>(i));
  }
  return false;
}

CStrIndexedListProperty::CStrIndexedListProperty(std::uint32_t nodeId, const char*)
    : CStrListProperty(nodeId, nullptr) {}

CStrCharacterListProperty::CStrCharacterListProperty(std::uint32_t nodeId, const char* unused)
    : CStrIndexedListProperty(nodeId, unused) {
  InitIndexedStrList();
}

std::string CStrCharacterListProperty::CharacterText(int code) {
  const char byte = static_cast<char>(code);
  std::string_view text(&byte, 1);
  const char32_t character = platform::TakeCharacter(text, platform::kSystemCodePage);
  return platform::ToUtf8(std::u32string_view(&character, 1));
}

void CStrCharacterListProperty::InitIndexedStrList() {
  Items().resize(kEntryCount);
  for (int i = 0; i < kEntryCount; ++i) {
    const int code = i + kFirstCode;
    Items()[static_cast<std::size_t>(i)] = fmt::format("{} [{}]", CharacterText(code), code);
  }
}

}  // namespace kavolt::controls
