#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace kavolt::test {
namespace {

TEST(ValuesExample, PrintsItsThreeResults) {
  const Sandbox sandbox;
  const CommandResult result =
      RunCommand("XDG_CONFIG_HOME=\"$PWD\" '" + ProgramPath("example-values").string() + "'");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "run 7 at 293.1 K\ncolumn 10 20 30\ninverse 2 -0.5\ninverse -3 1\n");
}

}  // namespace
}  // namespace kavolt::test
