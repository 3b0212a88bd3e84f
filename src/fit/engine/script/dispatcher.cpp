#include "fit/engine/script/dispatcher.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "fit/engine/run/instances.h"
#include "fit/engine/script/members.h"
#include "fit/engine/state/fitter_module.h"
#include "platform/scoped_value.h"

namespace kavolt::fit {
namespace {

using abi::Action;
using abi::Outcome;
using abi::StatusWord;

StatusWord& Status() { return FitterModule::Get().Status(); }

bool MayInterrupt(const Member& member, bool fetches, Activity activity) {
  if (activity == Activity::Idle || member.Has(kAlwaysSafe)) return true;
  if (activity == Activity::EventScript) return fetches || !member.Has(kRestructures);
  return fetches && !member.Has(kComputesOnFetch);
}

struct IndexRange {
  std::string_view what;
  int count;
};

std::optional<IndexRange> IndexRangeOf(const Member& member, const FitObject& fit) {
  if (member.Has(kOfParameter)) return IndexRange{"parameter", fit.parameters.Count()};
  if (member.Has(kOfDependent)) return IndexRange{"dependent dataset", fit.data.DependentCount()};
  if (!member.Has(kOfVariable)) return std::nullopt;
  return IndexRange{"independent variable", static_cast<int>(fit.data.variables.size())};
}

FitError CheckAndPerform(const Member& member, const MemberCall& call) {
  FitObject& fit = call.fit;
  if (!member.Has(kNoFunction) && fit.Function() == nullptr) {
    return fit.errors.Fail("No fitting function is selected.");
  }
  if (member.Has(kReadOnly) && !call.fetches) return fit.errors.Fail("It cannot be assigned.");

  if (const auto range = IndexRangeOf(member, fit)) {
    const bool pastEnd = call.argument > range->count;
    if (pastEnd && call.fetches && member.Has(kMissingPastEnd)) return call.Give(kMissingValue);
    if (pastEnd || call.argument < 1) {
      return fit.errors.Fail(fmt::format("There is no {} {}.", range->what, call.argument));
    }
  }
  if (member.id == kVaryId && call.value == nullptr) return FitError{call.TheParameter().varies};
  if (call.value != nullptr) return member.perform(call);

  // The host may give no place for a value that it does not want.
  if (member.kind != MemberKind::Method || call.fetches) return FitError::Failed;
  std::array<double, 1 + kMaxVariables> unwanted{};
  return member.perform({fit, false, call.argument, unwanted.data()});
}

// A script that gave the fit another function, layout or dataset changed what an open page shows.
bool ChangesWhatPagesShow(const Member& member, const MemberCall& call) {
  if (call.fetches) return false;
  if (member.Has(kRestructures)) return true;
  return member.kind == MemberKind::Text && (member.Has(kOfDependent) || member.Has(kOfVariable));
}

FitError PerformAndReport(const Member& member, const MemberCall& call) {
  FitObject& fit = call.fit;
  const platform::ScopedValue busy(fit.activity, Activity::Computing);
  // Without a function such a member fails at once, and ERR keeps the code that it had.
  const bool lacksFunction = !member.Has(kNoFunction) && fit.Function() == nullptr;
  const FitError result = CheckAndPerform(member, call);
  const bool direct = member.Has(kDirect) || (call.fetches && member.Has(kDirectFetch));
  if (!direct && !lacksFunction) return fit.errors.ReportFitError(fit.host, result);
  fit.errors.Show(fit.host, result);
  return result;
}

FitError Perform(const Member& member, const MemberCall& call) {
  const FitError result = PerformAndReport(member, call);
  if (ChangesWhatPagesShow(member, call)) call.fit.ui->ShowDatasets(call.fit);
  return result;
}

struct NamedMember {
  const Member* member = nullptr;
  int index = 1;
};

// What follows the letters of the name is an expression for the index.
NamedMember ParseIndexedMember(const HostLink& host, std::string_view name) {
  const std::size_t letters = std::ranges::find_if_not(name, platform::IsLetter) - name.begin();
  const Member* member = FindZaveMember(name.substr(0, letters));
  if (member == nullptr || letters == name.size()) return {member};
  const std::optional<double> index = host.Evaluate(name.substr(letters));
  if (!index) return {};
  return {member, platform::SaturateTo<int>(*index)};
}

void ListZaveMembers(const HostLink& host) {
  using enum MemberKind;
  for (const auto& [kind, suffix] : {std::pair(Number, ""), {Text, "$"}, {Method, "()"}}) {
    for (const Member& member : ZaveMembers()) {
      if (member.kind == kind) host.RunScript(fmt::format("type {}{}", member.name, suffix));
    }
  }
}

std::optional<MemberKind> KindFor(Action action) {
  if (action == Action::AssignNumber || action == Action::FetchNumber) return MemberKind::Number;
  if (action == Action::AssignText || action == Action::FetchText) return MemberKind::Text;
  if (action == Action::RunMethod) return MemberKind::Method;
  return std::nullopt;
}

Outcome RefuseKind(const HostLink& host, const Member& member) {
  Fail(host, member.kind == MemberKind::Number ? "It is a number."
             : member.kind == MemberKind::Text ? "It is a text; write its name with a $."
                                               : "It is a method; write its name with ().");
  return Outcome::Refused;
}

void AccessProperty(const HostLink& host, NamedMember named, bool fetches, void* value) {
  const std::int32_t id = named.member->id | (fetches ? abi::kFitFetchFlag : 0);
  if ((id & kRowFlag) == 0 || value == nullptr) {
    PerformMember(host, id, named.index, value);
    return;
  }
  double& scriptRow = *static_cast<double*>(value);
  double row = fetches ? 0 : std::trunc(scriptRow) - 1;
  if (PerformMember(host, id, named.index, &row) == FitError::None && fetches) scriptRow = row + 1;
}

}  // namespace

FitError PerformMember(const HostLink& host, std::int32_t id, abi::Word argument, void* value) {
  const bool fetches = (id & abi::kFitFetchFlag) != 0;
  const Member* member = FindZaveMember(id & ~abi::kFitFetchFlag);
  FitObject* fit = FindFitObject(host);
  if (fit != nullptr && member != nullptr && !MayInterrupt(*member, fetches, fit->activity)) {
    Fail(host, "It cannot be used in a script that the fitter is running.");
    return FitError::Failed;
  }

  if (id == kUninitId) {
    if (fit != nullptr) FitObjectRelease(*fit, Release::ByScript);
    return FitError::None;
  }
  if (id == kInitId || fit == nullptr) fit = &FitObjectCreate(host);
  if (member == nullptr) return fit->errors.ReportFitError(host, FitError::None);
  return Perform(*member, {*fit, fetches, argument, value});
}

Outcome ServeScript(const HostLink& host, const char* method, const char* text, void* value,
                    std::int32_t code) {
  code &= abi::kActionMask;
  if (Action{code} == Action::QueryStatus) {
    if (value != nullptr) *static_cast<StatusWord*>(value) = Status();
    return Outcome::Handled;
  }
  const bool quiet = (code & abi::kQuietFlag) != 0;
  Status() = quiet ? StatusWord::Quiet : StatusWord::Normal;

  const Action action{code & ~abi::kQuietFlag};
  const std::optional<MemberKind> kind = KindFor(action);
  const char* name = action == Action::RunMethod ? method : text;
  if (action == Action::FetchNumber && platform::ViewOf(name).empty()) {
    ListZaveMembers(host);
    if (value != nullptr) *static_cast<double*>(value) = 0;
    return Outcome::Handled;
  }
  if (!kind || name == nullptr) return Outcome::Refused;

  const NamedMember named = ParseIndexedMember(host, name);
  const Member* member = named.member;
  const bool assigns = action == Action::AssignNumber || action == Action::AssignText;
  if (quiet) {
    if (member != nullptr && (assigns || member->kind == kind)) return Outcome::Handled;
    Status() = StatusWord::QuietFailure;
    return Outcome::Refused;
  }
  if (member == nullptr) return Outcome::Unknown;
  const bool asksForSession = member->id == kBeginId && action == Action::FetchNumber;
  if (member->kind != kind && !asksForSession) return RefuseKind(host, *member);

  if (action == Action::RunMethod) {
    PerformMember(host, member->id, abi::ToWord(text != nullptr ? text : ""), value);
  } else {
    AccessProperty(host, named, !assigns, value);
  }
  return Outcome::Handled;
}

}  // namespace kavolt::fit
