// The error of a failed statement, with the place it failed.
#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace kavolt::core {

// A statement that failed. The interpreter adds the place as the error passes.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // The innermost place in a named script counts.
  void Locate(const std::string& file, int line) {
    if (place_.empty() && !file.empty()) place_ = fmt::format("{}:{}: ", file, line);
  }

  // "FILE:LINE: message"
  std::string Describe() const { return place_ + what(); }

 private:
  std::string place_;
};

template <class... Arguments>
[[noreturn]] void Fail(fmt::format_string<Arguments...> format, Arguments&&... arguments) {
  throw ScriptError(fmt::format(format, std::forward<Arguments>(arguments)...));
}

// Counts a level of recursion, so that absurd nesting is an error and not a stack overflow.
class NestingGuard {
 public:
  static constexpr int kMaxDepth = 200;

  explicit NestingGuard(int& depth) : depth_(depth) {
    if (depth_ >= kMaxDepth) Fail("nested too deeply");
    ++depth_;
  }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  ~NestingGuard() { --depth_; }

 private:
  int& depth_;
};

}  // namespace kavolt::core
