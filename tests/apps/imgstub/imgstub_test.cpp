#include <gtest/gtest.h>

#include "platform/library.h"
#include "support/sandbox.h"

namespace kavolt {
namespace {

// The entry's name as g++ gives `int imgstub()`.
constexpr char kEntry[] = "_Z7imgstubv";

TEST(ImgStub, LoadsAgainAndAgainAndAnswersOne) {
  for (int round = 0; round < 100; ++round) {
    const platform::Library library(test::PluginPath("imgstub"));
    const auto entry = library.Find<int()>(kEntry);
    ASSERT_NE(entry, nullptr) << round;
    EXPECT_EQ(entry(), 1);
    EXPECT_EQ(library.Find<int()>("imgstub"), nullptr);  // not under a C name
  }
}

}  // namespace
}  // namespace kavolt
