#include "platform/parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <set>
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

// A call's sharing bounds its threads: too few parts for two threads stay on this one.
TEST(Parts, TheSharingBoundsTheThreadsThatTakeParts) {
  struct Case {
    int parts;
    platform::Sharing sharing;
    std::size_t mostThreads;
  };
  for (const Case& c : {Case{7, {.threads = 4, .partsEach = 4}, 1}, Case{64, {.threads = 1}, 1},
                        Case{64, {.threads = 2}, 2}, Case{9, {.threads = 8, .partsEach = 3}, 3}}) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<int> done(static_cast<std::size_t>(c.parts));
    platform::ForEachPart(
        c.parts * 10, 10,
        [&](int part, int, int) {
          const std::lock_guard lock(mutex);
          threads.insert(std::this_thread::get_id());
          ++done[static_cast<std::size_t>(part)];
        },
        c.sharing);
    EXPECT_LE(threads.size(), c.mostThreads) << c.parts << " parts";
    if (c.mostThreads == 1) {
      EXPECT_TRUE(threads.contains(std::this_thread::get_id()));
    }
    EXPECT_EQ(std::ranges::count(done, 1), c.parts);
  }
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
