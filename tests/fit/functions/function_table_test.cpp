#include "fit/functions/function_table.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kavolt::fitfuncs {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Functions that are never called: the table knows them by their addresses alone.
template <int kWhich>
std::int32_t Function(std::int32_t, abi::HostCallback, std::int16_t, std::int32_t, std::int32_t,
                      const double*, const double*, const double*, double*, double*) {
  return kWhich;
}
template <int kWhich>
void Block(std::int32_t, std::int16_t, const double*, std::int32_t, const double*, double*, double*,
           std::uint8_t*) {}

abi::FitFunction* const kLine = Function<1>;
abi::FitFunction* const kPeak = Function<2>;
abi::FitFunction* const kStray = Function<3>;
abi::FitBlockFunction* const kLineBlock = Block<1>;
abi::FitBlockFunction* const kPeakBlock = Block<2>;

const FitFuncEntry kRows[] = {
    {"Line", kLine, Family::Polynomial, "A,B"},
    {"Straight", kLine, Family::Polynomial, "A,B"},  // a second name of the same function
    {"Peak", kPeak, Family::Peak, "y0,xc,w,A"},
};

TEST(FunctionTable, FindsRowsByNameAndEachFunctionsOneBlockForm) {
  const BlockForm lineForm[] = {{kLine, kLineBlock}};
  const FunctionTable table(kRows, {lineForm, {}});
  EXPECT_EQ(table.Find("LINE"), &kRows[0]);
  EXPECT_EQ(table.Find("straight"), &kRows[1]);
  EXPECT_EQ(table.Find("Lin"), nullptr);
  EXPECT_EQ(table.BlockFormOf(kRows[1]), kLineBlock);
  EXPECT_EQ(table.BlockFormOf(kRows[2]), nullptr);
}

// Each would leave a row or a block form that the library can never serve, or serve the wrong one.
TEST(FunctionTable, RefusesANameTwiceASecondBlockFormAndAFormOfNoRow) {
  const FitFuncEntry twice[] = {kRows[0], kRows[2], {"LINE", kPeak, Family::Peak, "y0"}};
  EXPECT_THAT([&] { FunctionTable(twice, {}); },
              ThrowsMessage<std::invalid_argument>(HasSubstr("LINE of row 2 is that of row 0")));

  const BlockForm first[] = {{kPeak, kPeakBlock}, {kLine, kLineBlock}};
  const BlockForm later[] = {{kLine, kPeakBlock}};
  EXPECT_THAT(
      [&] {
        FunctionTable(kRows, {first, later});
      },
      ThrowsMessage<std::invalid_argument>(HasSubstr("Line is given a second block form")));

  const BlockForm stray[] = {{kStray, kLineBlock}};
  EXPECT_THAT([&] { FunctionTable(kRows, {stray}); },
              ThrowsMessage<std::invalid_argument>(HasSubstr("no row has")));
}

// The library's own table is built without a fault, and hands out the forms of its files.
TEST(FunctionTable, OfTheLibraryHasEveryNameOnceAndEachFormOnce) {
  ASSERT_NO_THROW(Functions());
  const FitFuncEntry* gauss = FindFunction("gauss");
  ASSERT_NE(gauss, nullptr);
  EXPECT_EQ(Functions().BlockFormOf(*gauss), PeakBlockForms().front().block);
  EXPECT_EQ(Functions().BlockFormOf(*FindFunction("Cole")), nullptr);
}

}  // namespace
}  // namespace kavolt::fitfuncs
