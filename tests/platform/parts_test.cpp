#include "platform/parts.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

namespace kavolt {
namespace {

// Marks each item with the part that did it; every item must be done once, by the part that
// holds it, however the parts were shared out.
void ExpectEachItemOnce(int count, int size) {
  std::vector<std::atomic<int>> doneBy(static_cast<std::size_t>(count));
  for (auto& item : doneBy) item = -1;
  std::vector<std::atomic<int>> timesDone(static_cast<std::size_t>(count));
  platform::ForEachPart(count, size, [&](int part, int first, int items) {
    for (int i = first; i < first + items; ++i) {
      doneBy[static_cast<std::size_t>(i)] = part;
      ++timesDone[static_cast<std::size_t>(i)];
    }
  });
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(timesDone[static_cast<std::size_t>(i)], 1) << "item " << i << " of " << count;
    ASSERT_EQ(doneBy[static_cast<std::size_t>(i)], i / size) << "item " << i;
  }
}

// The helpers wait between calls and serve one call after another.
TEST(Parts, EveryItemIsDoneOnceInItsPartCallAfterCall) {
  for (int call = 0; call < 200; ++call) ExpectEachItemOnce(1000 + call, 37);
  ExpectEachItemOnce(5, 100);  // one part, on this thread
  ExpectEachItemOnce(0, 10);
}

// A call that comes while the helpers serve another does its parts itself.
TEST(Parts, CallsFromSeveralThreadsAtOnceAllFinish) {
  std::vector<std::jthread> callers;
  for (int caller = 0; caller < 4; ++caller) {
    callers.emplace_back([] {
      for (int call = 0; call < 50; ++call) ExpectEachItemOnce(4096, 64);
    });
  }
}

}  // namespace
}  // namespace kavolt
