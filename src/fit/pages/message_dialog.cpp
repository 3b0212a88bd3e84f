#include "fit/pages/message_dialog.h"

#include <charconv>

namespace kavolt::fit {
namespace {

constexpr std::array kTemplates{MessageTemplate::OneButton, MessageTemplate::TwoButtons,
                                MessageTemplate::ThreeButtons};

std::size_t GivenCount(const std::array<const char*, 3>& arguments) {
  for (std::size_t count = arguments.size(); count > 0; --count) {
    if (arguments[count - 1] != nullptr) return count;
  }
  return 0;
}

// One conversion of FormatMessage; `text` is its argument, or null.
void AppendConversion(std::string& out, char conversion, const char* text) {
  const std::string_view value = text == nullptr ? "" : text;
  switch (conversion) {
    case 's':
      out += value;
      break;
    case 'd':
    case 'i':
    case 'u': {
      long long number = 0;
      std::from_chars(value.data(), value.data() + value.size(), number);
      out += std::to_string(number);
      break;
    }
    case 'c':
      if (!value.empty()) out += value.front();
      break;
    default:
      out.append("%").append(1, conversion);
  }
}

}  // namespace

std::optional<MessageTemplate> MessageDialog::Template() const {
  if (buttons.empty() || buttons.size() > kTemplates.size()) return std::nullopt;
  return kTemplates[buttons.size() - 1];
}

std::string FormatMessage(std::string_view format, const std::array<const char*, 3>& arguments) {
  const std::size_t given = GivenCount(arguments);
  std::size_t next = 0;
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    // Flags, widths and the size letters of a conversion are read past.
    std::size_t end = i + 1;
    while (end < format.size() &&
           std::string_view("-+ #0123456789.lh").find(format[end]) != std::string_view::npos) {
      ++end;
    }
    if (end == format.size()) {
      out += format.substr(i);
      break;
    }
    const char conversion = format[end];
    if (conversion == '%') {
      out += '%';
    } else if (next < given) {
      AppendConversion(out, conversion, arguments[next++]);
    } else {
      out += format.substr(i, end + 1 - i);  // more conversions than arguments: shown as they are
    }
    i = end;
  }
  return out;
}

MessageDialog Question(std::string text, const std::vector<std::string_view>& buttons) {
  MessageDialog dialog{std::move(text), {}};
  for (const std::string_view button : buttons) dialog.buttons.emplace_back(button);
  dialog.buttons.emplace_back(kCancelText);
  return dialog;
}

MessageDialog Notice(std::string text) { return {std::move(text), {kOkText}}; }

std::optional<int> AnswerOf(const MessageDialog& question, int pressed) {
  const int given = static_cast<int>(question.buttons.size()) - 1;
  if (pressed < 1 || pressed > given) return std::nullopt;
  return pressed - 1;
}

}  // namespace kavolt::fit
