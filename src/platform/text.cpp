#include "platform/text.h"

#include <algorithm>

#include "abi/host.h"

namespace kavolt::platform {

std::string ToUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToUpper(c);
  return result;
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ToLower(c);
  return result;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int difference =
        static_cast<unsigned char>(ToLower(a[i])) - static_cast<unsigned char>(ToLower(b[i]));
    if (difference != 0) return difference;
  }
  return (a.size() > common) - (b.size() > common);
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::string_view Unquote(std::string_view text) {
  const bool enclosed = text.starts_with('"') && text.find('"', 1) == text.size() - 1;
  return enclosed ? text.substr(1, text.size() - 2) : text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t end = text.find(separator);
    pieces.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

bool CopyText(std::string_view text, std::span<char> buffer) {
  if (buffer.empty()) return false;
  const std::size_t copied = text.copy(buffer.data(), buffer.size() - 1);
  buffer[copied] = '\0';
  return copied == text.size();
}

bool CopyToTextBuffer(std::string_view text, char* buffer) {
  return buffer != nullptr && CopyText(text, {buffer, abi::kTextCapacity});
}

}  // namespace kavolt::platform
