#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>

#include "fit/engine/state/fit_object.h"
#include "fit/pages/session_page.h"

namespace kavolt::fit {
namespace {

// A fit's session record goes with the fit: one made afterwards, even at the same address, starts
// with a fresh log, counter and history.
TEST(SessionRecord, GoesWithItsFit) {
  alignas(FitObject) std::byte storage[sizeof(FitObject)];
  auto* first = new (storage) FitObject(HostLink{});
  SessionRecord& old = SessionRecordOf(*first);
  old.savedLog = "(1)-------- the first fit's run";
  old.runCounter = 3;
  old.modeSwitch = true;
  const double values[] = {1.0, 2.0};
  ASSERT_TRUE(old.history.Begin(0.5, values));
  std::destroy_at(first);

  auto* second = new (storage) FitObject(HostLink{});
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(storage));
  const SessionRecord& record = SessionRecordOf(*second);
  EXPECT_FALSE(record.savedLog.has_value());
  EXPECT_EQ(record.runCounter, 0U);
  EXPECT_FALSE(record.modeSwitch);
  EXPECT_FALSE(record.history.Active());
  std::destroy_at(second);
}

// Two fits alive at once keep records of their own.
TEST(SessionRecord, EachFitHasItsOwn) {
  FitObject one(HostLink{}), other(HostLink{});
  SessionRecordOf(one).runCounter = 5;
  EXPECT_EQ(SessionRecordOf(other).runCounter, 0U);
  EXPECT_EQ(SessionRecordOf(one).runCounter, 5U);
}

}  // namespace
}  // namespace kavolt::fit
