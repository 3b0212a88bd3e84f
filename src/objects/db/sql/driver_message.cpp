#include "objects/db/sql/driver_message.h"

#include "platform/text.h"

namespace kavolt::db {
namespace {

constexpr std::string_view kPasswordKey = "PWD=";
constexpr std::string_view kMask = "***";
constexpr std::string_view kPlainValueEnd = "; \t\r\n'\"";

// Where a value that starts at `start` ends: after its closing brace, in which a doubled brace
// stands for one, or at the end of a plain value.
std::size_t ValueEnd(std::string_view text, std::size_t start) {
  if (start < text.size() && text[start] == '{') {
    for (std::size_t at = start + 1; at < text.size(); ++at) {
      if (text[at] != '}') continue;
      if (at + 1 < text.size() && text[at + 1] == '}') {
        ++at;
      } else {
        return at + 1;
      }
    }
    return text.size();
  }
  return std::min(text.find_first_of(kPlainValueEnd, start), text.size());
}

std::size_t FindKey(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at + kPasswordKey.size() <= text.size(); ++at) {
    if (platform::EqualsNoCase(text.substr(at, kPasswordKey.size()), kPasswordKey)) return at;
  }
  return std::string_view::npos;
}

std::string MaskPasswordAttributes(std::string_view message) {
  std::string masked;
  std::size_t copied = 0;
  for (std::size_t key = FindKey(message, 0); key != message.npos; key = FindKey(message, copied)) {
    const std::size_t start = key + kPasswordKey.size();
    masked.append(message.substr(copied, start - copied)).append(kMask);
    copied = ValueEnd(message, start);
  }
  return masked.append(message.substr(copied));
}

}  // namespace

std::string WithoutPassword(std::string_view message, std::string_view password) {
  std::string masked = MaskPasswordAttributes(message);
  if (!password.empty() && masked.find(password) != std::string::npos) {
    return std::string(kWithheldMessage);
  }
  return masked;
}

}  // namespace kavolt::db
