#include "platform/parts.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <vector>

namespace kavolt::platform {
namespace {

// Threads that wait for a share of some work, each woken for a call that wants it.
class Helpers {
 public:
  static Helpers& Instance() {
    static Helpers helpers;
    return helpers;
  }

  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;

  ~Helpers() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
  }

  bool Share(int wanted, void (*take)(void*, int), void* context) {
    const std::unique_lock busy(busy_, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    {
      const std::lock_guard lock(mutex_);
      Grow(wanted);
      job_ = {take, context};
      invited_ = std::min(wanted, static_cast<int>(threads_.size()));
      running_ = invited_;
      ++generation_;
    }
    wake_.notify_all();
    take(context, 0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0; });
    return true;
  }

 private:
  struct Job {
    void (*take)(void*, int) = nullptr;
    void* context = nullptr;
  };

  Helpers() = default;

  // Where a thread cannot be started, fewer take the work.
  void Grow(int wanted) {
    try {
      while (static_cast<int>(threads_.size()) < wanted) {
        const int index = static_cast<int>(threads_.size());
        threads_.emplace_back([this, index] { Serve(index); });
      }
    } catch (const std::system_error&) {
    }
  }

  // A helper takes a share of each call that wants as many helpers as its place.
  void Serve(int index) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      if (index >= invited_) continue;
      const Job job = job_;
      lock.unlock();
      job.take(job.context, index + 1);
      lock.lock();
      if (--running_ == 0) done_.notify_one();
    }
  }

  std::mutex busy_;  // held by the call that the helpers serve
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  bool stopping_ = false;
  std::uint64_t generation_ = 0;
  Job job_;
  int invited_ = 0;
  int running_ = 0;
  std::vector<std::jthread> threads_;  // declared last, so that they end before the rest goes
};

}  // namespace

bool ShareWork(int helpers, void (*take)(void*, int), void* context) {
  return Helpers::Instance().Share(helpers, take, context);
}

}  // namespace kavolt::platform
