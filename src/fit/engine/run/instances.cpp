#include "fit/engine/run/instances.h"

#include <algorithm>
#include <array>
#include <list>
#include <thread>

#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/function_selection.h"
#include "fit/engine/run/session.h"
#include "platform/scoped_value.h"

namespace kavolt::fit {
namespace {

using abi::Request;

struct Slot {
  std::thread::id thread;
  FitObject* fit = nullptr;
};

std::list<FitObject> objects;
std::array<Slot, kMaxInstances> slots;

// A thread has one slot, which holds the object it made last.
void RegisterFitInstance(FitObject& fit) {
  const std::thread::id thread = std::this_thread::get_id();
  const auto slot = std::ranges::find_if(
      slots, [&](const Slot& each) { return each.fit == nullptr || each.thread == thread; });
  if (slot != slots.end()) *slot = {thread, &fit};
}

void UnregisterFitInstance(const FitObject& fit) {
  const auto slot = std::ranges::find(slots, &fit, &Slot::fit);
  if (slot != slots.end()) *slot = {};
}

}  // namespace

FitObject* FindFitObject(const HostLink& host) {
  void* found = nullptr;
  return host.Ask(Request::FindFitObject, &found) ? static_cast<FitObject*>(found) : nullptr;
}

FitObject& FitObjectCreate(const HostLink& host) {
  if (FitObject* older = FindFitObject(host)) FitObjectRelease(*older, Release::ByScript);

  FitObject& fit = objects.emplace_back(host);
  const platform::ScopedValue busy(fit.activity, Activity::Computing);
  host.Send(Request::RegisterFitObject, &fit);
  RegisterFitInstance(fit);
  fit.settings.Load(fit.library);
  fit.library.ImportOldFunctionLists();
  SelectFitCategory(fit, std::string(fit.library.funcGroup));
  return fit;
}

void FitObjectRelease(FitObject& fit, Release how) {
  fit.activity = Activity::Computing;
  EndFitSession(fit, kNoActions);
  fit.ui->Close(fit);
  if (how == Release::ByCore) {
    // No statement is left to fail, so the user hears of a change that was lost here.
    if (const auto failure = fit.settings.Save(fit.library)) fit.ui->Inform(*failure);
  } else {
    SetParameterVariables(fit);
  }
  UnregisterFitInstance(fit);
  fit.host.Send(Request::UnregisterFitObject);
  objects.remove_if([&](const FitObject& each) { return &each == &fit; });
}

FitObject* GetCurrentFitObject() { return slots.front().fit; }

bool AllInstanceSlotsTaken() {
  return std::ranges::all_of(slots, [](const Slot& slot) { return slot.fit != nullptr; });
}

}  // namespace kavolt::fit
