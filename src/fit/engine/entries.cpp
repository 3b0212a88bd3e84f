// The exports of curvefit. Their first call makes the library's module and hands it the windows'
// services.

#include <exception>
#include <new>

#include "abi/fit_records.h"
#include "abi/script_object.h"
#include "fit/engine/run/instances.h"
#include "fit/engine/script/dispatcher.h"
#include "fit/engine/script/members.h"
#include "fit/engine/state/fitter_module.h"

namespace kavolt::fit {
namespace {

using abi::Action;
using abi::Outcome;

FitterModule& Module() {
  static FitterModule& module = []() -> FitterModule& {
    FitterModule& made = FitterModule::Get();
    made.SetWindows(MakeFitterWindows());
    return made;
  }();
  return module;
}

// Nothing that is thrown, by a user's fitting function either, may reach the core.
template <class Result>
Result Guarded(const HostLink& host, Result failure, auto work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    host.Send(abi::Request::ShowFitError, FitError::OutOfMemory);
  } catch (const std::exception& error) {
    host.Send(abi::Request::ReportFailure, error.what(), FitError::Failed);
  } catch (...) {
    host.Send(abi::Request::ShowFitError, FitError::GeneralFailure);
  }
  return failure;
}

bool ManageInstance(const HostLink& host, Action action) {
  FitterModule& module = Module();
  switch (action) {
    case Action::MayCreate:
      return module.Instances() < kMaxInstances && !AllInstanceSlotsTaken();
    case Action::Create:
      if (PerformMember(host, kInitId, 1, nullptr) != FitError::None) return false;
      module.CountInstance(1);
      return true;
    case Action::Release:
      if (GetCurrentFitObject() == nullptr) return false;
      FitObjectRelease(*GetCurrentFitObject(), Release::ByCore);
      module.CountInstance(-1);
      return true;
    default:
      return true;
  }
}

}  // namespace

KAVOLT_EXPORT Outcome ZAVEModuleInit(abi::Word context, std::int32_t action, abi::Word,
                                     abi::HostCallback callback, abi::Word) {
  const HostLink host(context, callback);
  return Guarded(host, Outcome::Refused, [&] {
    return ManageInstance(host, Action{action & abi::kActionMask}) ? Outcome::Handled
                                                                   : Outcome::Refused;
  });
}

KAVOLT_EXPORT Outcome NonLinearFit(abi::Word context, const char* method, const char* text,
                                   void* value, abi::HostCallback callback, std::int32_t action) {
  const HostLink host(context, callback);
  return Guarded(host, Outcome::Refused, [&] {
    Module();
    return ServeScript(host, method, text, value, action);
  });
}

KAVOLT_EXPORT std::int32_t ScrivelFit(abi::Word context, std::int32_t member, abi::Word argument,
                                      void* value, abi::HostCallback callback) {
  const HostLink host(context, callback);
  return static_cast<std::int32_t>(Guarded(host, FitError::Failed, [&] {
    Module();
    return PerformMember(host, member, argument, value);
  }));
}

}  // namespace kavolt::fit
