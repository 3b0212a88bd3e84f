#include "platform/forms/text_utilities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "platform/text.h"

namespace kavolt::platform::forms {
namespace {

constexpr WindowRect kDefaultWindowRect{40, 40, 476, 346};
constexpr std::int32_t kScreenMargin = 20;
// A window's top may sit this far above the screen's top edge, less its caption.
constexpr std::int32_t kTopAllowance = 3;

struct BracketPair {
  char open;
  char close;
};

// The double quote opens and closes its own pair.
constexpr std::array<BracketPair, 4> kPairs{{{'(', ')'}, {'{', '}'}, {'"', '"'}, {'[', ']'}}};

constexpr bool IsTokenBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Follows the nesting of one kind of bracket at a time; brackets of other kinds inside it are text.
class BracketMatcher {
 public:
  enum class Event { None, Opened, Closed };

  Event Feed(char c) {
    // Closing is tested first, so that the second double quote closes the first.
    if (depth_ > 0 && c == kPairs[current_].close) {
      if (--depth_ == 0) return Event::Closed;
      return Event::None;
    }
    for (std::size_t i = 0; i < kPairs.size(); ++i) {
      if (c != kPairs[i].open) continue;
      if (depth_ == 0) {
        current_ = i;
        depth_ = 1;
        return Event::Opened;
      }
      if (i == current_) ++depth_;
      return Event::None;
    }
    return Event::None;
  }

  std::size_t Current() const { return current_; }
  bool Inside() const { return depth_ > 0; }

 private:
  std::size_t current_ = 0;
  int depth_ = 0;
};

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsTokenBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The length of the token at the start of `text`, and the pair that encloses it, if one does.
std::size_t TokenLength(std::string_view text, const BracketPair*& enclosing) {
  BracketMatcher matcher;
  enclosing = nullptr;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (!matcher.Inside() && (IsTokenBlank(c) || c == ';')) break;
    const bool wasInside = matcher.Inside();
    if (matcher.Feed(c) != BracketMatcher::Event::Opened || wasInside) continue;
    if (i == 0) {
      enclosing = &kPairs[matcher.Current()];
    } else if (c != '[' && c != '(') {
      break;
    }
  }
  return i;
}

bool Intersects(const WindowRect& a, const WindowRect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

WindowRect Intersection(const WindowRect& a, const WindowRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool TooSmall(const WindowRect& rect, const ScreenMetrics& screen) {
  return rect.Width() < screen.minWindowWidth || rect.Height() < screen.minWindowHeight;
}

bool TooBig(const WindowRect& rect, const ScreenMetrics& screen) {
  return rect.Width() > screen.width || rect.Height() > screen.height;
}

bool WhollyOnScreen(const WindowRect& rect, const ScreenMetrics& screen) {
  return rect.left >= 0 && rect.right <= screen.width && rect.bottom <= screen.height &&
         rect.top >= kTopAllowance - screen.captionHeight;
}

}  // namespace

std::string NextBracketedToken(std::string& source) {
  const std::string_view text = SkipBlanks(source);
  const BracketPair* enclosing = nullptr;
  const std::size_t length = TokenLength(text, enclosing);
  std::string_view token = text.substr(0, length);
  if (enclosing != nullptr && token.size() > 1 && token.back() == enclosing->close) {
    token = token.substr(1, token.size() - 2);
  }
  std::string result(token);
  source = std::string(SkipBlanks(text.substr(length)));
  return result;
}

void ParseIntList(std::string_view text, std::vector<std::int32_t>& values) {
  std::string rest(text);
  while (!rest.empty()) {
    const std::string token = NextBracketedToken(rest);
    if (!token.empty()) {
      values.push_back(LeadingInt(token));
    } else if (!rest.empty()) {
      rest.erase(0, 1);  // a `;`, which belongs to no token
    }
  }
}

std::string FormatIntList(std::span<const std::int32_t> values) {
  std::string text;
  for (const std::int32_t value : values) text += std::to_string(value) + ' ';
  return text;
}

std::string FormatRect(const WindowRect& rect) {
  return std::to_string(rect.left) + ' ' + std::to_string(rect.top) + ' ' +
         std::to_string(rect.right) + ' ' + std::to_string(rect.bottom);
}

WindowRect ParseRect(std::string& text) {
  for (char& c : text) {
    if (!platform::IsDigit(c) && c != ' ' && c != '\t') c = ' ';
  }
  std::vector<std::int32_t> values;
  ParseIntList(text, values);
  values.resize(std::max<std::size_t>(values.size(), 4), 0);
  const WindowRect rect{values[0], values[1], values[2], values[3]};
  return rect.Width() <= 0 || rect.Height() <= 0 ? kDefaultWindowRect : rect;
}

bool FitRectToScreen(WindowRect& rect, bool allowPartial, const ScreenMetrics& screen) {
  const WindowRect whole{0, 0, screen.width, screen.height};
  const WindowRect visible = Intersection(rect, whole);
  const bool visibleTooSmall = !Intersects(rect, whole) || TooSmall(visible, screen);
  if (WhollyOnScreen(rect, screen) && !TooSmall(rect, screen) && !visibleTooSmall &&
      !TooBig(rect, screen)) {
    return true;
  }
  if (!allowPartial || visibleTooSmall || TooBig(rect, screen)) {
    rect = {kScreenMargin, kScreenMargin, screen.width - kScreenMargin,
            screen.height - kScreenMargin};
  } else {
    rect = visible;
  }
  return false;
}

std::string JoinWithTabs(std::span<const std::string> items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text.append(i == 0 ? "" : "\t").append(items[i]);
  return text;
}

bool SplitFirstToken(std::string& source, std::string& head, char separator) {
  const std::size_t at = source.find(separator);
  if (at == std::string::npos) {
    head = std::move(source);
    source.clear();
    return false;
  }
  head = source.substr(0, at);
  source.erase(0, at + 1);
  return true;
}

std::int32_t LeadingInt(std::string_view text) {
  text = platform::TrimLeft(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  for (; !text.empty() && platform::IsDigit(text.front()); text.remove_prefix(1)) {
    value = std::min(value * 10 + (text.front() - '0'), kLimit + 1);
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -kLimit - 1, kLimit));
}

double LeadingReal(std::string_view text) {
  text = platform::TrimLeft(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} ? value : 0.0;
}

}  // namespace kavolt::platform::forms
