// The file object's tests' fixture, and the bytes of numbers as they lie in memory.
#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>

#include "abi/missing.h"
#include "support/session_test.h"

namespace kavolt::file {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The bytes of numbers as they lie in memory.
template <class... T>
std::string Pack(T... values) {
  return (std::string(reinterpret_cast<const char*>(&values), sizeof values) + ...);
}

// The processor's own extended form.
inline std::string Extended(long double value) { return Pack(value).substr(0, 10); }

class FileTest : public test::SessionTest {
 protected:
  // Starts afresh on a file "in" with this content, open for reading and writing.
  void Open(std::string_view content, std::string_view settings = "") {
    Run("file.reset(); file.closeall()");
    test::WriteFile("in", content);
    Run("file.open(in,2)");
    Run(settings);
  }

  std::string Variable(char letter) { return core.Script().TextVariable(letter - 'A'); }

  // ERROR after a statement that must fail.
  int FailureOf(std::string_view statement) {
    return ErrorOf(statement).empty() ? -1 : static_cast<int>(Number("file.error"));
  }
};

}  // namespace kavolt::file
