#include "fit/engine/run/instances.h"

#include <algorithm>
#include <thread>

#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/function_selection.h"
#include "fit/engine/run/session.h"
#include "platform/scoped_value.h"

namespace kavolt::fit {
namespace {

using abi::Request;

auto& Slots() { return FitterModule::Get().Slots(); }

// A thread has one slot, which holds the object it made last.
void RegisterFitInstance(FitObject& fit) {
  const std::thread::id thread = std::this_thread::get_id();
  const auto slot = std::ranges::find_if(Slots(), [&](const FitInstanceSlot& each) {
    return each.fit == nullptr || each.thread == thread;
  });
  if (slot != Slots().end()) *slot = {thread, &fit};
}

void UnregisterFitInstance(const FitObject& fit) {
  const auto slot = std::ranges::find(Slots(), &fit, &FitInstanceSlot::fit);
  if (slot != Slots().end()) *slot = {};
}

}  // namespace

FitObject* FindFitObject(const HostLink& host) {
  void* found = nullptr;
  return host.Ask(Request::FindFitObject, &found) ? static_cast<FitObject*>(found) : nullptr;
}

FitObject& FitObjectCreate(const HostLink& host) {
  if (FitObject* older = FindFitObject(host)) FitObjectRelease(*older, Release::ByScript);

  FitObject& fit = FitterModule::Get().Objects().emplace_back(host);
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
  FitterModule::Get().Objects().remove_if([&](const FitObject& each) { return &each == &fit; });
}

FitObject* GetCurrentFitObject() { return Slots().front().fit; }

bool AllInstanceSlotsTaken() {
  return std::ranges::all_of(Slots(),
                             [](const FitInstanceSlot& slot) { return slot.fit != nullptr; });
}

}  // namespace kavolt::fit
