#include "platform/forms/localized.h"

#include <array>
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

void FormatFromStringId(std::string* out, const StringTable& strings, int id, LanguageId language,
                        std::span<const FormatArgument> arguments) {
  if (out == nullptr) return;
  std::string format;
  LoadLocalizedString(&format, strings, id, language);
  *out = FormatPrintf(format, arguments);
}

}  // namespace kavolt::platform::forms
