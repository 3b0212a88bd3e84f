#include "fit/pages/parameter_history.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavolt::fit {
namespace {

TEST(ParameterHistory, KeepsCapacityPlusOneSetsAndDropsTheOldest) {
  // Three parameters: a set is 32 bytes, so 5000 / 32 = 156 further sets fit after the first.
  ParameterHistory history;
  ASSERT_TRUE(history.Begin(0, std::vector<double>{0, 0, 0}));
  EXPECT_EQ(history.Capacity(), 156);
  for (int i = 1; i <= 156; ++i) history.Push(i, std::vector<double>{double(i), 0, 0});
  EXPECT_EQ(history.Size(), 157);
  history.Push(157, std::vector<double>{157, 0, 0});
  EXPECT_EQ(history.Size(), 157);

  // Walking back to the start finds set 1: set 0 was dropped.
  std::optional<ParameterSet> oldest;
  while (auto set = history.Back(3)) oldest = set;
  ASSERT_TRUE(oldest.has_value());
  EXPECT_EQ(oldest->values[0], 1);
  EXPECT_FALSE(history.CanGoBack());
  EXPECT_TRUE(history.CanGoForward());
}

TEST(ParameterHistory, APushAfterSteppingBackDropsTheNewerSets) {
  ParameterHistory history;
  history.Begin(10, std::vector<double>{1});
  history.Push(20, std::vector<double>{2});
  history.Push(30, std::vector<double>{3});
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_EQ(history.Back(1)->values[0], 2);
  const std::optional<ParameterSet> first = history.Back(1);
  EXPECT_EQ(first->values[0], 1);
  EXPECT_EQ(first->reducedChiSquare, 10);
  EXPECT_FALSE(history.Back(1).has_value());  // at the start nothing changes

  history.Push(40, std::vector<double>{4});
  EXPECT_EQ(history.Size(), 2);
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_EQ(history.Back(1)->values[0], 1);
  EXPECT_EQ(history.Forward(1)->values[0], 4);
}

TEST(ParameterHistory, TooManyParametersOrARebindLeaveNoHistory) {
  ParameterHistory history;
  EXPECT_FALSE(history.Begin(0, std::vector<double>(625)));  // 8 x 626 bytes exceed the budget
  EXPECT_FALSE(history.Active());
  EXPECT_TRUE(history.Begin(0, std::vector<double>(624)));
  EXPECT_EQ(history.Capacity(), 1);

  history.Begin(0, std::vector<double>{1, 2});
  history.Push(0, std::vector<double>{3, 4});
  // A script bound a function with three parameters while the page was open.
  EXPECT_FALSE(history.Back(3).has_value());
  EXPECT_FALSE(history.Active());
  EXPECT_FALSE(history.CanGoBack());

  history.Begin(0, std::vector<double>{1, 2});
  history.Push(0, std::vector<double>{1, 2, 3});
  EXPECT_FALSE(history.Active());
}

}  // namespace
}  // namespace kavolt::fit
