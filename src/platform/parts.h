// Long work cut into parts of a fixed size and shared out to several threads. A part's work must
// call nothing and only read what the parts share, so that the threads share nothing but that
// memory; each part's result goes to a place of its own.
#pragma once

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace kavolt::platform {

inline int PartCount(int count, int size) { return std::max(1, (count + size - 1) / size); }

// Calls work(part, first, count) for every part of `size` of `count` items, on several threads
// where there are several parts, and returns once all are done. Where no thread can be started,
// this one does the rest.
template <class Work>
void ForEachPart(int count, int size, const Work& work) {
  // Beyond this the work is bound by memory, which more threads do not widen.
  constexpr int kMostThreads = 8;
  static const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int parts = PartCount(count, size);
  std::atomic<int> next = 0;
  const auto takeParts = [&] {
    for (int part; (part = next.fetch_add(1)) < parts;) {
      const int first = part * size;
      work(part, first, std::min(size, count - first));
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

}  // namespace kavolt::platform
