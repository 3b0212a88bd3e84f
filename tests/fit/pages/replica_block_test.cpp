#include <gtest/gtest.h>

#include "fit/engine/library/definition.h"
#include "fit/pages/replicas_page.h"

namespace kavolt::fit {
namespace {

TEST(ReplicaBlock, StaysWithinTheFunctionsParameters) {
  struct Case {
    std::int16_t offset, unit;
    int first, size;
  };
  const Case cases[] = {
      {2, 3, 1, 3},    // the last three of four
      {3, 9, 2, 2},    // a size beyond the end is cut
      {9, 2, 4, 0},    // an offset beyond the end gives none
      {0, 2, 0, 0},    // no offset, no block
      {-1, -1, 0, 0},  // a function without replicas
      {1, -5, 0, 0},
  };
  for (const Case& c : cases) {
    FitFuncDef function;
    function.nParaDef = 4;
    function.dupOffset = c.offset;
    function.dupUnit = c.unit;
    const ReplicaBlock block = ReplicaBlockOf(function);
    EXPECT_EQ(block.first, c.first) << c.offset << "," << c.unit;
    EXPECT_EQ(block.size, c.size) << c.offset << "," << c.unit;
  }
}

}  // namespace
}  // namespace kavolt::fit
