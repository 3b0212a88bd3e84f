#include "platform/messages.h"

#include <iostream>
#include <utility>

namespace kavolt::platform {
namespace {

Messenger* installed = nullptr;

}  // namespace

Messenger* SetMessenger(Messenger* messenger) { return std::exchange(installed, messenger); }

void ShowMessage(std::string_view text) { AskUser(text, {}); }

void ShowNotice(Gravity gravity, std::string_view caption, std::string_view text) {
  if (installed != nullptr) return installed->Notify(gravity, caption, text);
  std::cerr << text << '\n';
}

std::optional<int> AskUser(std::string_view text, std::span<const std::string_view> answers) {
  if (installed != nullptr) return installed->Ask(text, answers);
  std::cerr << text << '\n';
  return std::nullopt;
}

std::optional<int> AskUser(std::string_view caption, std::string_view text,
                           std::span<const std::string_view> answers) {
  if (installed != nullptr) return installed->AskCaptioned(caption, text, answers);
  return AskUser(text, answers);
}

std::optional<int> AskUser(std::string_view caption, std::string_view text,
                           std::span<const std::string_view> answers, std::size_t defaultAnswer) {
  if (installed != nullptr) return installed->AskWithDefault(caption, text, answers, defaultAnswer);
  return AskUser(text, answers);
}

}  // namespace kavolt::platform
