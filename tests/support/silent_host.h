// A form's host that answers no question, and keeps the last status line and the result the form
// closed with.
#pragma once

#include <optional>
#include <string>

#include "platform/forms/presenter.h"

namespace kavolt::test {

class SilentHost : public platform::forms::FormHost {
 public:
  void ShowStatus(std::string_view text) override { status = text; }
  std::optional<int> Ask(std::string_view, std::string_view,
                         std::span<const std::string_view>) override {
    return std::nullopt;
  }
  void Close(int result) override { closed = result; }
  void Focus(int) override {}
  void Beep() override {}
  std::string status;
  std::optional<int> closed;
};

}  // namespace kavolt::test
