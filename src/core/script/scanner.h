// The scanner that takes a statement apart from its front.
#pragma once

#include <string_view>

#include "core/script/script_error.h"
#include "coreutil/tokens.h"
#include "platform/text.h"

namespace kavolt::core {

// Takes the pieces of a statement from its front, passing over blanks.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(platform::Trim(text)) {}

  std::string_view Rest() const { return text_; }
  bool AtEnd() const { return text_.empty(); }
  void Skip(std::size_t count) { text_ = platform::TrimLeft(text_.substr(count)); }

  bool Take(std::string_view symbol) {
    if (!text_.starts_with(symbol)) return false;
    Skip(symbol.size());
    return true;
  }

  // Dots lead to an object's members, and y'a names a derivative. Empty if no name follows.
  std::string_view TakeName() {
    const auto isInitial = [](char c) { return platform::IsLetter(c) || c == '_'; };
    if (AtEnd() || !isInitial(text_.front())) return {};
    std::size_t length = 1;
    for (; length < text_.size(); ++length) {
      const char c = text_[length];
      if (!isInitial(c) && !platform::IsDigit(c) && c != '.' && c != '\'') break;
    }
    const std::string_view name = text_.substr(0, length);
    Skip(length);
    return name;
  }

  // After an opening bracket: the text up to the one that closes it.
  std::string_view TakeUpTo(char close) {
    const std::size_t end = coreutil::FindSeparator(text_, close);
    if (end == std::string_view::npos) Fail("syntax error: '{}' is missing", close);
    const std::string_view inside = platform::TrimRight(text_.substr(0, end));
    Skip(end + 1);
    return inside;
  }

  void Expect(std::string_view symbol) {
    if (!Take(symbol)) Fail("syntax error: '{}' is missing", symbol);
  }

  void ExpectEnd() const {
    if (!AtEnd()) FailHere();
  }

  [[noreturn]] void FailHere() const {
    constexpr std::size_t kShown = 30;
    if (AtEnd()) Fail("syntax error: a value is missing");
    Fail("syntax error at '{}'", text_.substr(0, kShown));
  }

 private:
  std::string_view text_;
};

inline bool IsMemberName(std::string_view name) { return name.find('.') != std::string_view::npos; }

}  // namespace kavolt::core
