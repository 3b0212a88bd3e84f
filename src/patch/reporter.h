// Where the patcher's messages go. The program shows them as boxes; tests record them.
#pragma once

#include <string>
#include <string_view>

namespace kavolt::patch {

class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void Error(std::string_view text) = 0;
  virtual void Warning(std::string_view text) = 0;
};

// Without windows the messages go to stderr, after their caption.
class StderrReporter : public Reporter {
 public:
  void Error(std::string_view text) override;
  void Warning(std::string_view text) override;
};

}  // namespace kavolt::patch
