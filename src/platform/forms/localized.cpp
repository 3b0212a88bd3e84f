#include "platform/forms/localized.h"

#include <array>
#include <cstdio>
#include <vector>

#include "platform/messages.h"

namespace kavolt::platform::forms {
namespace {

struct BoxButtons {
  BoxType type;
  std::array<BoxResult, 3> results;
  int count;
};

constexpr BoxButtons kBoxes[] = {
    {BoxType::Ok, {BoxResult::Ok}, 1},
    {BoxType::OkCancel, {BoxResult::Ok, BoxResult::Cancel}, 2},
    {BoxType::AbortRetryIgnore, {BoxResult::Abort, BoxResult::Retry, BoxResult::Ignore}, 3},
    {BoxType::YesNoCancel, {BoxResult::Yes, BoxResult::No, BoxResult::Cancel}, 3},
    {BoxType::YesNo, {BoxResult::Yes, BoxResult::No}, 2},
    {BoxType::RetryCancel, {BoxResult::Retry, BoxResult::Cancel}, 2},
};

constexpr std::pair<BoxResult, std::string_view> kButtonTexts[] = {
    {BoxResult::Ok, "OK"},       {BoxResult::Cancel, "Cancel"}, {BoxResult::Abort, "Abort"},
    {BoxResult::Retry, "Retry"}, {BoxResult::Ignore, "Ignore"}, {BoxResult::Yes, "Yes"},
    {BoxResult::No, "No"},
};

std::string_view ButtonText(BoxResult result) {
  for (const auto& [button, text] : kButtonTexts) {
    if (button == result) return text;
  }
  return {};
}

const BoxButtons& ButtonsOf(BoxType type) {
  for (const BoxButtons& box : kBoxes) {
    if (box.type == type) return box;
  }
  return kBoxes[0];
}

constexpr std::string_view kFlags = "-+ #0123456789.";
constexpr std::string_view kSizes = "hlLqjzt";

// One conversion of FormatPrintf, through the C library: the conversion text holds only flags,
// width and precision, and the argument has the kind that the conversion reads.
bool AppendConversion(std::string& out, std::string_view flags, char conversion,
                      const FormatArgument& argument) {
  std::string spec = "%" + std::string(flags);
  std::vector<char> buffer(64);
  const auto print = [&](auto value) {
    for (;;) {
      const int length = std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
      if (length < 0) return false;
      if (static_cast<std::size_t>(length) < buffer.size()) {
        out.append(buffer.data(), static_cast<std::size_t>(length));
        return true;
      }
      buffer.resize(static_cast<std::size_t>(length) + 1);
    }
  };
  switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'c':
      if (!std::holds_alternative<std::int64_t>(argument)) return false;
      spec += conversion == 'c' ? "c" : std::string("ll") + conversion;
      return conversion == 'c' ? print(static_cast<int>(std::get<std::int64_t>(argument)))
                               : print(static_cast<long long>(std::get<std::int64_t>(argument)));
    case 'f':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
      if (!std::holds_alternative<double>(argument)) return false;
      spec += conversion;
      return print(std::get<double>(argument));
    case 's': {
      if (!std::holds_alternative<std::string_view>(argument)) return false;
      const std::string text(std::get<std::string_view>(argument));
      spec += 's';
      return print(text.c_str());
    }
    default:
      return false;
  }
}

}  // namespace

bool LoadLocalizedString(std::string* out, const StringTable& strings, int id,
                         LanguageId language) {
  if (out == nullptr) return false;
  const std::optional<std::string_view> text = LoadString(strings, id, language);
  out->assign(text.value_or(""));
  return text.has_value();
}

BoxResult MessageBoxFromStringId(const StringTable& strings, int id, LanguageId language,
                                 BoxType type, int helpContext) {
  static_cast<void>(HelpContextOf(id, helpContext));  // there is no help viewer to give it to
  std::string text;
  LoadLocalizedString(&text, strings, id, language);
  const BoxButtons& box = ButtonsOf(type);
  std::vector<std::string_view> answers;
  for (int i = 0; i < box.count; ++i) answers.push_back(ButtonText(box.results[i]));
  if (const std::optional<int> answer = AskUser(text, answers);
      answer && *answer >= 0 && *answer < box.count) {
    return box.results[static_cast<std::size_t>(*answer)];
  }
  for (int i = 0; i < box.count; ++i) {
    if (box.results[i] == BoxResult::Cancel) return BoxResult::Cancel;
  }
  return box.results[static_cast<std::size_t>(box.count - 1)];
}

std::string FormatPrintf(std::string_view format, std::span<const FormatArgument> arguments) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    std::size_t end = i + 1;
    while (end < format.size() && kFlags.find(format[end]) != std::string_view::npos) ++end;
    const std::string_view flags = format.substr(i + 1, end - i - 1);
    while (end < format.size() && kSizes.find(format[end]) != std::string_view::npos) ++end;
    if (end == format.size()) {
      out += format.substr(i);
      break;
    }
    const char conversion = format[end];
    if (conversion == '%') {
      out += '%';
    } else if (next >= arguments.size() ||
               !AppendConversion(out, flags, conversion, arguments[next])) {
      out += format.substr(i, end + 1 - i);
    } else {
      ++next;
    }
    i = end;
  }
  return out;
}

void FormatFromStringId(std::string* out, const StringTable& strings, int id, LanguageId language,
                        std::span<const FormatArgument> arguments) {
  if (out == nullptr) return;
  std::string format;
  LoadLocalizedString(&format, strings, id, language);
  *out = FormatPrintf(format, arguments);
}

}  // namespace kavolt::platform::forms
