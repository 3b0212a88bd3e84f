// Items that hold an index into a list of texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/property.h"

namespace kavolt::controls {

class PROPCTRLS_API CListProperty : public CEditableProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  explicit CListProperty(std::uint32_t nodeId) : CEditableProperty(nodeId) {}
  using CEditableProperty::GetValue;
  using CEditableProperty::SetValue;

  bool SetValue(std::int32_t value) override;
  std::int32_t GetValue() const override;
  bool GetItem(std::string& text, int index) const override;

  virtual unsigned GetSize() const;
  // Localised unless the no-translate bit is set.
  virtual void AddItem(const char* text, int unused = 0);
  virtual bool SetIndex(int index);
  virtual int GetIndex() const;

  // Fills the list from "a|b|c" or from the words of a text; answers the number of items.
  int InitStrList(const char* text);

 protected:
  // For the lists whose entries are set directly.
  std::vector<std::string>& Items() { return items_; }
  const std::vector<std::string>& Items() const { return items_; }

 private:
  void init_str_list_simple_separator(std::string_view text, char separator);
  void init_str_list_by_tokens(std::string_view text);

  std::int32_t index_ = 0;
  std::vector<std::string> items_;
};

class PROPCTRLS_API CStrListProperty : public CListProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CStrListProperty(std::uint32_t nodeId, const char* items);
  using CListProperty::GetValue;
  using CListProperty::SetValue;

  enEditType GetEditType(int* word) const override;
  const char* GetComboString() override;
  // Selects the first item equal to the text without regard to case.
  bool SetValue(const char* text) override;

 private:
  std::string listString_;
};

class PROPCTRLS_API CStrIndexedListProperty : public CStrListProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  CStrIndexedListProperty(std::uint32_t nodeId, const char* unused);
};

// Entry i stands for the character code i + 33, up to 255.
class PROPCTRLS_API CStrCharacterListProperty : public CStrIndexedListProperty {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static constexpr int kFirstCode = 33;
  static constexpr int kEntryCount = 223;

  CStrCharacterListProperty(std::uint32_t nodeId, const char* unused);

  // The character of a code, as the interface shows it.
  static std::string CharacterText(int code);

 protected:
  void InitIndexedStrList();
};

}  // namespace kavolt::controls
