// NuVector, a property whose elements are numbered keywords.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/nu/nu_property.h"

namespace kavolt::nu {

// A property whose elements are reached as KEYWORD1, KEYWORD2 and so on.
class NuVector : public NuProperty {
 public:
  static constexpr int kMaxSize = 1 << 20;

  bool IsIndexed() const override { return true; }

 private:
  bool Parse(std::string_view) override { return true; }
};

// A list of texts, each cut to one character less than the width.
class NuStringVector : public NuVector {
 public:
  explicit NuStringVector(std::size_t width = 0) { SetWidth(width); }

  const std::vector<std::string>& Elements() const { return elements_; }
  int Count() const { return static_cast<int>(elements_.size()); }

  // Null outside the list.
  const std::string* GetAt(int index) const;

  // Grows the list as needed.
  bool SetAt(std::string_view text, int index);
  bool Append(std::string_view text) { return SetAt(text, Count()); }

  // Keeps a sorted list sorted, without regard to case; equal texts stay in the order they came.
  bool InsertSorted(std::string_view text, bool descending = false);

  // Empties the list. A width of 0 means the default.
  void SetWidth(std::size_t width);

  Kind GetKind() const override { return Kind::Text; }
  bool SetElementText(std::string_view text, int index) override { return SetAt(text, index); }
  std::optional<std::string> GetElementText(int index) const override;
  bool SetSize(int count) override;  // Discards the texts.
  std::optional<int> GetSize() const override { return Count(); }
  void Reset() override { elements_.clear(); }

 private:
  static constexpr std::size_t kDefaultWidth = 8;

  std::size_t width_ = kDefaultWidth;
  std::vector<std::string> elements_;
};

}  // namespace kavolt::nu
