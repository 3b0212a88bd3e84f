#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/core.h"
#include "coreutil/interface_language.h"
#include "support/sandbox.h"

namespace kavolt::core {
namespace {

// The interface language comes from the user's settings; anything but a language id means none.
TEST(Settings, GiveTheInterfaceLanguage) {
  struct Case {
    std::optional<std::string> file;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {std::nullopt, 0},
      {"[Interface]\nLanguage=1031\n", 1031},
      {"[interface]\nlanguage = 1041\n", 1041},
      {"[Interface]\nLanguage=German\n", 0},
      {"[Interface]\nLanguage=70000\n", 0},
      {"[Interface]\nLanguage=10.5\n", 0},
      {"[Other]\nLanguage=1031\n", 0},
  };
  for (const auto& c : cases) {
    test::Sandbox sandbox;
    if (c.file) test::WriteFile("user/kavolt.ini", *c.file);
    coreutil::SetInterfaceLanguage(1033);
    std::ostringstream log;
    Core core({.userFolder = "user", .log = &log});
    EXPECT_EQ(coreutil::InterfaceLanguage(), c.expected) << c.file.value_or("no file");
  }
}

}  // namespace
}  // namespace kavolt::core
