#include "fit_fixture.h"
#include "platform/text.h"

namespace kavolt::test {
namespace {

// The manual names every member that the fitter lists, in the form in which scripts write it.
TEST_F(FitTest, TheManualNamesEveryMember) {
  const std::string manual = platform::ToUpper(ReadFile(KAVOLT_FITTER_REFERENCE));
  std::istringstream listing(Run("zave.="));
  int members = 0;
  for (std::string line; std::getline(listing, line); ++members) {
    const std::string name = line.substr(0, line.find_first_of("$("));
    EXPECT_THAT(manual, testing::ContainsRegex(fmt::format("`{}[`($ ]", name))) << line;
  }
  EXPECT_EQ(members, 127);
}

}  // namespace
}  // namespace kavolt::test
