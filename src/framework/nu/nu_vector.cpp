#include "framework/nu/nu_vector.h"

#include <algorithm>

#include "platform/text.h"

namespace kavolt::nu {

const std::string* NuStringVector::GetAt(int index) const {
  return index >= 0 && index < Count() ? &elements_[index] : nullptr;
}

bool NuStringVector::SetAt(std::string_view text, int index) {
  if (index < 0 || index >= kMaxSize) return false;
  std::string element(text.substr(0, width_ - 1));
  if (index >= Count()) elements_.resize(index + 1);
  elements_[index] = std::move(element);
  return true;
}

bool NuStringVector::InsertSorted(std::string_view text, bool descending) {
  if (!Append(text)) return false;
  const auto last = elements_.end() - 1;
  const auto precedes = [&](const std::string& element) {
    const int order = platform::CompareNoCase(element, *last);
    return descending ? order >= 0 : order <= 0;
  };
  const auto place = std::find_if(elements_.rbegin() + 1, elements_.rend(), precedes).base();
  std::rotate(place, last, elements_.end());
  return true;
}

void NuStringVector::SetWidth(std::size_t width) {
  Reset();
  width_ = width == 0 ? kDefaultWidth : width;
}

std::optional<std::string> NuStringVector::GetElementText(int index) const {
  const std::string* element = GetAt(index);
  if (element == nullptr) return std::nullopt;
  return *element;
}

bool NuStringVector::SetSize(int count) {
  if (count < 0 || count > kMaxSize) return false;
  elements_.assign(count, {});
  return true;
}

}  // namespace kavolt::nu
