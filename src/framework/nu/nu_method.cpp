#include "framework/nu/nu_method.h"

#include <fmt/core.h>

#include "coreutil/tokens.h"
#include "framework/nu/nu_dll.h"

namespace kavolt::nu {

bool NuMethod::ParseArguments(std::string_view text, NuDLL&) {
  ClearErrorLog();
  for (NuProperty* argument : arguments_) argument->ClearSetFlag();

  const std::string prepared =
      KeepRawArguments() ? std::string(text) : coreutil::PrepareArguments(text);
  const auto pieces = coreutil::SplitArguments(prepared);
  if (pieces.size() > arguments_.size()) {
    LogError(NuError::TooManyArguments,
             fmt::format("too many arguments; it takes {}", arguments_.size()));
    return false;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty() || arguments_[i]->SetFromText(pieces[i])) continue;
    LogError(NuError::BadArgument, fmt::format("argument {} cannot be {}", i + 1, pieces[i]));
    return false;
  }
  return true;
}

void NuMethod::AfterRun(NuDLL&) { Host().Send(abi::Request::AfterMethod); }

void NuMethod::DeclareSubMembers(const NuMemberTable& members) {
  subMembers_.insert(subMembers_.end(), members.begin(), members.end());
}

bool NuReset::Run(double& result, NuDLL& owner) {
  owner.SetDefaults();
  result = 0;
  return true;
}

bool NuListErr::Run(double&, NuDLL&) {
  for (const NuErrorEntry& entry : ErrorLog()) {
    Host().PrintLine(fmt::format("{}\t{}", entry.text, entry.code));
  }
  return true;
}

bool NuLastErrId::Run(double& result, NuDLL&) {
  result = LastErrorId();
  return true;
}

}  // namespace kavolt::nu
