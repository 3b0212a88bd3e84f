// Long work cut into parts of a fixed size and shared out to several threads. A part's work must
// call nothing and only read what the parts share, so that the threads share nothing but that
// memory; each part's result goes to a place of its own.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace kavolt::platform {

inline int PartCount(int count, int size) { return std::max(1, (count + size - 1) / size); }

// Beyond this many threads a long run of work is bound by memory, which more threads do not widen.
inline constexpr int kMostThreads = 8;

// Runs take(context, share) on this thread with share 0 and on `helpers` other threads at once,
// each with a share from 1 on, and returns once all have returned. The helpers are started once
// and wait for work between calls, so that a call pays for waking them, not for starting threads;
// a helper always comes with the same share. False, with nothing run, where they serve another
// call.
bool ShareWork(int helpers, void (*take)(void*, int), void* context);

// The parts of a call dealt out as runs of neighbouring parts, one run to each share. A thread
// takes the parts of its own run first and then what is left of the others', so that one that
// comes late holds up nobody. Where all come in time, each thread does the same parts in each
// call of the same size, and finds what they read still in its own cache.
class PartDeal {
 public:
  PartDeal(int parts, int shares) : shares_(shares) {
    for (int share = 0; share < shares; ++share) {
      runs_[share].next = static_cast<int>(static_cast<long>(parts) * share / shares);
      runs_[share].end = static_cast<int>(static_cast<long>(parts) * (share + 1) / shares);
    }
  }

  // The next part for the thread of `share`, or -1 where none is left.
  int Next(int share) {
    for (int k = 0; k < shares_; ++k) {
      Run& run = runs_[(share + k) % shares_];
      if (run.next.load(std::memory_order_relaxed) >= run.end) continue;
      const int part = run.next.fetch_add(1, std::memory_order_relaxed);
      if (part < run.end) return part;
    }
    return -1;
  }

 private:
  // Each on a cache line of its own, which only its owner touches until it has done its run.
  struct alignas(64) Run {
    std::atomic<int> next = 0;
    int end = 0;
  };
  std::array<Run, kMostThreads> runs_;
  const int shares_;
};

// How far a call shares its parts out: to at most `threads` threads, each given at least
// `partsEach` parts, so that waking a thread costs little beside its work.
struct Sharing {
  int threads = kMostThreads;
  int partsEach = 1;
};

// Calls work(part, first, count) for every part of `size` of `count` items, on several threads
// where there are several parts, and returns once all are done. Where no helper can be had, this
// thread does them all.
template <class Work>
void ForEachPart(int count, int size, const Work& work, Sharing sharing = {}) {
  static const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int parts = PartCount(count, size);
  const int threads =
      std::min({parts / std::max(1, sharing.partsEach), sharing.threads, kMostThreads, processors});
  PartDeal deal(parts, std::max(1, threads));
  auto takeParts = [&](int share) {
    for (int part; (part = deal.Next(share)) >= 0;) {
      const int first = part * size;
      work(part, first, std::min(size, count - first));
    }
  };
  const auto take = [](void* context, int share) {
    (*static_cast<decltype(takeParts)*>(context))(share);
  };
  // Alone, this thread takes every run in turn.
  if (threads < 2 || !ShareWork(threads - 1, take, &takeParts)) takeParts(0);
}

}  // namespace kavolt::platform
