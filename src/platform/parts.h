// Long work cut into parts of a fixed size and shared out to several threads. A part's work must
// call nothing and only read what the parts share, so that the threads share nothing but that
// memory; each part's result goes to a place of its own.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>

namespace kavolt::platform {

inline int PartCount(int count, int size) { return std::max(1, (count + size - 1) / size); }

// Runs take(context) on this thread and on `helpers` other threads at once, and returns once all
// have returned. The helpers are started once and wait for work between calls, so that a call
// pays for waking them, not for starting threads. False, with nothing run, where they serve
// another call.
bool ShareWork(int helpers, void (*take)(void*), void* context);

// Calls work(part, first, count) for every part of `size` of `count` items, on several threads
// where there are several parts, and returns once all are done. Where no helper can be had, this
// thread does them all.
template <class Work>
void ForEachPart(int count, int size, const Work& work) {
  // Beyond this the work is bound by memory, which more threads do not widen.
  constexpr int kMostThreads = 8;
  static const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int parts = PartCount(count, size);
  std::atomic<int> next = 0;
  auto takeParts = [&] {
    for (int part; (part = next.fetch_add(1)) < parts;) {
      const int first = part * size;
      work(part, first, std::min(size, count - first));
    }
  };
  const int threads = std::min({parts, kMostThreads, processors});
  const auto take = [](void* context) { (*static_cast<decltype(takeParts)*>(context))(); };
  if (threads < 2 || !ShareWork(threads - 1, take, &takeParts)) takeParts();
}

}  // namespace kavolt::platform
