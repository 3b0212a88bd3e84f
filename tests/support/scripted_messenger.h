// Answers the questions of the code under test from a list, and keeps what was asked.
#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"

namespace kavolt::test {

class ScriptedMessenger : public platform::Messenger {
 public:
  struct Question {
    std::string caption;
    std::string text;
    std::vector<std::string> answers;
  };

  // Installed for the life of the object; answers are taken in order, and Cancel once they run
  // out.
  explicit ScriptedMessenger(std::vector<std::optional<int>> answers = {})
      : answers_(answers.begin(), answers.end()), previous_(platform::SetMessenger(this)) {}
  ~ScriptedMessenger() override { platform::SetMessenger(previous_); }
  ScriptedMessenger(const ScriptedMessenger&) = delete;
  ScriptedMessenger& operator=(const ScriptedMessenger&) = delete;

  void Answer(std::optional<int> answer) { answers_.push_back(answer); }

  std::optional<int> Ask(std::string_view text,
                         std::span<const std::string_view> answers) override {
    return AskCaptioned({}, text, answers);
  }

  std::optional<int> AskCaptioned(std::string_view caption, std::string_view text,
                                  std::span<const std::string_view> answers) override {
    asked.push_back({std::string(caption), std::string(text), {answers.begin(), answers.end()}});
    if (answers_.empty()) return std::nullopt;
    const auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  std::vector<Question> asked;

 private:
  std::deque<std::optional<int>> answers_;
  platform::Messenger* previous_;
};

}  // namespace kavolt::test
