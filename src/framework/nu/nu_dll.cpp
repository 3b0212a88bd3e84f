#include "framework/nu/nu_dll.h"

#include <fmt/core.h>

#include <algorithm>

#include "coreutil/number_text.h"
#include "coreutil/tokens.h"
#include "platform/text.h"

namespace kavolt::nu {
namespace {

using abi::Action;
using abi::Outcome;
using abi::StatusWord;
using Kind = NuScript::Kind;

std::optional<NuAccessKind> MapHostCode(Action action) {
  switch (action) {
    case Action::AssignNumber:
      return NuAccessKind::AssignNumber;
    case Action::FetchNumber:
      return NuAccessKind::FetchNumber;
    case Action::AssignText:
      return NuAccessKind::AssignText;
    case Action::FetchText:
      return NuAccessKind::FetchText;
    case Action::AssignCount:
      return NuAccessKind::AssignCount;
    case Action::FetchCount:
      return NuAccessKind::FetchCount;
    default:
      return std::nullopt;
  }
}

// A number and a text may share a keyword; a count is asked of an indexed member of either kind.
NuScript* FindProperty(const NuMemberTable& table, std::string_view keyword, NuAccess access,
                       bool indexed) {
  const Kind kind = access.IsText() ? Kind::Text : Kind::Number;
  for (const auto& [member, name] : table) {
    const bool fits = member->GetKind() == kind || (indexed && access.IsCount());
    if (member->IsIndexed() == indexed && fits && platform::EqualsNoCase(name, keyword)) {
      return member;
    }
  }
  return nullptr;
}

Outcome Perform(NuScript& member, NuAccess access, int index, NuMethod* notify) {
  const bool notifies = notify != nullptr && member.WantsAccessNotice();
  if (notifies) notify->OnMemberAccess(access.Kind(), true);
  const bool done = member.Access(access, index);
  if (notifies) notify->OnMemberAccess(access.Kind(), false);
  return done ? Outcome::Handled : Outcome::Refused;
}

// What follows the keyword in a listing.
std::string DescribeValue(const NuScript& member, int index) {
  if (member.GetKind() == Kind::Text) {
    return fmt::format("$\t\"{}\"", member.GetElementText(index).value_or(""));
  }
  const auto value = member.GetElementValue(index);
  return '\t' + (value ? Host().FormatNumber(*value) : std::string(coreutil::kMissingText));
}

}  // namespace

NuDLL::NuDLL() {
  DeclareMembers({{&error, "ERROR"}, {&warnMsg, "WARNMSG"}, {&msg, "MSG"}},
                 {{&listErr_, "LISTERR"}, {&lastErrId_, "LASTERRID"}});
}

void NuDLL::DeclareMembers(NuMemberTable properties, NuMemberTable methods) {
  levels_.insert(levels_.begin(), {std::move(properties), std::move(methods)});
}

void NuDLL::SetDefaults() {
  error.SetValue(0);
  for (auto tables = levels_.rbegin() + 1; tables != levels_.rend(); ++tables) {
    ResetMembers(tables->properties);
    ResetMembers(tables->methods);
  }
}

Outcome NuDLL::Dispatch(abi::Word context, const char* methodName, const char* name, void* value,
                        abi::HostCallback callback, std::int32_t code) noexcept {
  detail::hostLink = {context, callback};
  code &= abi::kActionMask;
  if (Action{code} == Action::QueryStatus) {
    if (value == nullptr) return Outcome::Refused;
    *static_cast<std::int32_t*>(value) = static_cast<std::int32_t>(status_);
    return Outcome::Handled;
  }
  status_ = (code & abi::kQuietFlag) != 0 ? StatusWord::Quiet : StatusWord::Normal;
  TakeExplanation();
  try {
    return Serve(Action{code & ~abi::kQuietFlag}, methodName, platform::ViewOf(name), value);
  } catch (const std::exception& problem) {
    ExplainFailure(0, problem.what());
    return Conclude(Outcome::Refused);
  } catch (...) {
    ExplainFailure(0, "an unexpected failure");
    return Conclude(Outcome::Refused);
  }
}

Outcome NuDLL::Serve(Action action, const char* methodName, std::string_view name, void* value) {
  if (action != Action::RunMethod && name.empty()) {
    if (IsQuiet()) return Outcome::Refused;
    ListAll();
    return Outcome::Handled;
  }
  if (value == nullptr) return Conclude(Outcome::Refused);
  if (action == Action::RunMethod) {
    return Conclude(Run(platform::ViewOf(methodName), name, *static_cast<double*>(value)));
  }
  const auto kind = MapHostCode(action);
  if (!kind) return Outcome::Refused;
  const NuAccess access(*kind, value);
  return Conclude(methodName != nullptr ? AccessSub(methodName, name, access)
                                        : Access(name, access));
}

// A quiet call keeps its failure to itself; any other tells the host why.
Outcome NuDLL::Conclude(Outcome outcome) {
  if (outcome == Outcome::Handled) return outcome;
  if (IsQuiet()) {
    if (status_ == StatusWord::Quiet) status_ = StatusWord::QuietFailure;
    return Outcome::Refused;
  }
  if (const auto why = TakeExplanation()) Host().ReportFailure(why->code, why->text);
  return outcome;
}

Outcome NuDLL::Access(std::string_view name, NuAccess access) {
  for (const Tables& tables : levels_) {
    const Outcome outcome = AccessMember(name, access, tables.properties);
    if (outcome != Outcome::Unknown) return outcome;
  }
  return Outcome::Unknown;
}

Outcome NuDLL::Run(std::string_view methodName, std::string_view arguments, double& result) {
  NuMethod* method = FindMethod(methodName);
  return method != nullptr ? RunMethod(*method, arguments, result) : Outcome::Unknown;
}

Outcome NuDLL::AccessSub(std::string_view methodName, std::string_view name, NuAccess access) {
  NuMethod* method = FindMethod(methodName);
  if (method == nullptr) return UnknownMember(methodName, name, access);
  const NuMemberTable& table = method->GetSubMemberTable();
  const Outcome outcome =
      table.empty() ? Outcome::Refused : AccessMember(name, access, table, method);
  if (outcome != Outcome::Handled && IsQuiet()) status_ = StatusWord::QuietSubMemberFailure;
  return outcome;
}

void NuDLL::ListAll() {
  for (const Tables& tables : levels_) {
    ListMembers(tables.methods);
    ListMembers(tables.properties);
  }
}

Outcome NuDLL::UnknownMember(std::string_view, std::string_view, NuAccess) {
  return Outcome::Unknown;
}

Outcome NuDLL::AccessMember(std::string_view name, NuAccess access, const NuMemberTable& table,
                            NuMethod* notify) {
  if (NuScript* member = FindProperty(table, name, access, false)) {
    return Perform(*member, access, 0, notify);
  }
  if (const Outcome outcome = UnknownMember({}, name, access); outcome != Outcome::Unknown) {
    return outcome;
  }
  const auto [keyword, number] = coreutil::SplitIndexedName(name);
  NuScript* member = FindProperty(table, keyword, access, true);
  if (member == nullptr || (number < 1 && !access.IsCount())) return Outcome::Unknown;
  return Perform(*member, access, number - 1, access.IsCount() ? nullptr : notify);
}

Outcome NuDLL::RunMethod(NuMethod& method, std::string_view arguments, double& result) {
  if (IsQuiet()) return Outcome::Handled;
  if (!method.ParseArguments(arguments, *this)) return Outcome::Refused;
  result = -1;
  bool succeeded = false;
  try {
    succeeded = method.Run(result, *this);
  } catch (...) {
    method.AfterRun(*this);
    throw;
  }
  method.AfterRun(*this);
  return succeeded ? Outcome::Handled : Outcome::Refused;
}

NuMethod* NuDLL::FindMethod(std::string_view name) const {
  for (const Tables& tables : levels_) {
    for (const auto& [member, keyword] : tables.methods) {
      if (platform::EqualsNoCase(keyword, name)) return dynamic_cast<NuMethod*>(member);
    }
  }
  return nullptr;
}

void NuDLL::ListMembers(const NuMemberTable& table, std::string_view prefix) {
  const std::string indent = prefix.empty() ? "" : fmt::format("  {}.", prefix);
  for (const auto& [member, keyword] : table) {
    const std::string head = indent + std::string(keyword);
    if (const auto* method = dynamic_cast<const NuMethod*>(member)) {
      Host().PrintLine(head + "()");
      ListMembers(method->GetSubMemberTable(), keyword);
    } else if (!member->IsIndexed()) {
      Host().PrintLine(head + DescribeValue(*member, 0));
    } else if (const auto count = member->GetSize()) {
      // An empty list still shows its first element, so that the user sees that it exists.
      for (int i = 0; i < std::max(*count, 1); ++i) {
        Host().PrintLine(head + std::to_string(i + 1) + DescribeValue(*member, i));
      }
    }
  }
}

void NuDLL::ResetMembers(const NuMemberTable& table) {
  for (const NuMemberEntry& entry : table) {
    if (const auto* method = dynamic_cast<const NuMethod*>(entry.member)) {
      ResetMembers(method->GetSubMemberTable());
    }
    entry.member->Reset();
  }
}

}  // namespace kavolt::nu
