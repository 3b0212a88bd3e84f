// Long datasets are read in parts of a fixed size, shared out to several threads. A part's work
// must call nothing and only read the points, so that the threads share nothing but the memory
// the points lie in; each part's result goes to a place of its own.
#pragma once

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace kavolt::stat {

// A megabyte of points, long enough that handing it to another thread costs little beside it.
inline constexpr int kPart = 1 << 16;

inline int PartCount(int count) { return std::max(1, (count + kPart - 1) / kPart); }

// Calls work(part, first, count) for every part of `count` points, on several threads where
// there are several parts, and returns once all are done. Where no thread can be started, this
// one does the rest.
template <class Work>
void ForEachPart(int count, const Work& work) {
  // Beyond this the passes are bound by memory, which more threads do not widen.
  constexpr int kMostThreads = 8;
  static const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int parts = PartCount(count);
  std::atomic<int> next = 0;
  const auto takeParts = [&] {
    for (int part; (part = next.fetch_add(1)) < parts;) {
      const int first = part * kPart;
      work(part, first, std::min(kPart, count - first));
    }
  };
  const int threads = std::min({parts, kMostThreads, processors});
  std::vector<std::jthread> helpers;
  helpers.reserve(threads - 1);
  try {
    while (static_cast<int>(helpers.size()) < threads - 1) helpers.emplace_back(takeParts);
  } catch (const std::system_error&) {
    // Fewer helpers take the parts; the others are left to this thread.
  }
  takeParts();
}

}  // namespace kavolt::stat
