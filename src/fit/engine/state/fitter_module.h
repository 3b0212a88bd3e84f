// The fitter's library, curvefit, as one object (fit/fit.h says what the fitter is and how its
// rooms stand): the fit objects and the table that ties them to threads, the count of the fitters
// that the core made, the status word of the script object, and the windows' services that the
// library was given. It is made on first use, by the entries in the library, and ends when the
// library is unloaded.
#pragma once

#include <array>
#include <list>
#include <memory>
#include <thread>

#include "abi/script_object.h"
#include "fit/engine/state/fit_object.h"
#include "fit/engine/state/fitter_ui.h"

namespace kavolt::fit {

inline constexpr int kMaxInstances = 100;

struct FitInstanceSlot {
  std::thread::id thread;
  FitObject* fit = nullptr;
};

class FitterModule {
 public:
  static FitterModule& Get();

  FitterModule(const FitterModule&) = delete;
  FitterModule& operator=(const FitterModule&) = delete;

  // The windows' services; none, the fitter is windowless, until the entries hand them over.
  FitterWindows* Windows() const { return windows_.get(); }
  void SetWindows(std::unique_ptr<FitterWindows> windows) { windows_ = std::move(windows); }

  std::list<FitObject>& Objects() { return objects_; }
  std::array<FitInstanceSlot, kMaxInstances>& Slots() { return slots_; }

  // The fitters that the core made through the instance entry and has not released.
  int Instances() const { return instances_; }
  void CountInstance(int change) { instances_ += change; }

  abi::StatusWord& Status() { return status_; }

 private:
  FitterModule() = default;
  ~FitterModule() = default;

  // The fits close their windows as they go, so the windows' services outlive them.
  std::unique_ptr<FitterWindows> windows_;
  std::list<FitObject> objects_;
  std::array<FitInstanceSlot, kMaxInstances> slots_{};
  int instances_ = 0;
  abi::StatusWord status_ = abi::StatusWord::Normal;
};

}  // namespace kavolt::fit
