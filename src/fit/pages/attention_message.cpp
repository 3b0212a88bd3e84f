#include "fit/pages/attention_message.h"

#include "platform/forms/localized.h"
#include "platform/text.h"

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

}  // namespace

std::optional<MessageTemplate> MessageDialog::Template() const {
  if (buttons.empty() || buttons.size() > kTemplates.size()) return std::nullopt;
  return kTemplates[buttons.size() - 1];
}

std::string FormatMessage(std::string_view format, const std::array<const char*, 3>& arguments) {
  std::vector<platform::forms::FormatArgument> given;
  for (std::size_t i = 0; i < GivenCount(arguments); ++i) {
    given.emplace_back(platform::ViewOf(arguments[i]));
  }
  return platform::forms::FormatPrintf(format, given);
}

std::optional<MessageDialog> FitterMessage(int count, std::string_view format,
                                           const std::array<const char*, 3>& arguments,
                                           const std::array<const char*, 3>& captions) {
  if (count < 1 || count > static_cast<int>(captions.size())) return std::nullopt;
  MessageDialog dialog{FormatMessage(format, arguments), {}, false};
  for (int i = 0; i < count; ++i) {
    const char* caption = captions[static_cast<std::size_t>(i)];
    dialog.buttons.emplace_back(caption == nullptr ? "" : caption);
  }
  return dialog;
}

MessageDialog Question(std::string text, const std::vector<std::string_view>& buttons) {
  MessageDialog dialog{std::move(text), {}, true};
  for (const std::string_view button : buttons) dialog.buttons.emplace_back(button);
  dialog.buttons.emplace_back(kCancelText);
  return dialog;
}

MessageDialog Notice(std::string text) { return {std::move(text), {kOkText}, true}; }

std::optional<int> AnswerOf(const MessageDialog& question, int pressed) {
  const int given = static_cast<int>(question.buttons.size()) - 1;
  if (pressed < 1 || pressed > given) return std::nullopt;
  return pressed - 1;
}

}  // namespace kavolt::fit
