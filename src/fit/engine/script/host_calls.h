// The members that have no name. The host calls them by their ids.
#pragma once

#include "fit/engine/script/member_call.h"

namespace kavolt::fit::member {

template <std::string FitFuncDef::*kScript>
FitError RunScriptOf(const MemberCall& call) {
  call.fit.RunEventScript(call.Function().*kScript);
  return FitError::None;
}

FitError CurvesByKind(const MemberCall& call);  // (CurveRecipe, name)
FitError SubtractFit(const MemberCall& call);   // (name of a dataset, -)
FitError NumberByCode(const MemberCall& call);  // (code, double)
FitError IterateLive(const MemberCall& call);   // (count, double for the iterations done)
FitError Publish(const MemberCall& call);
FitError CleanUp(const MemberCall& call);
FitError ProbeMessages(const MemberCall& call);  // fails if messages are off

// (dependent counted from 0, doubles). The row and the x values become the function's value.
FitError ValueAtX(const MemberCall& call);

// (dependent counted from 0, room for kMaxRoots doubles). The function's value becomes the x values
// that give it, and the result is their number.
FitError XForValue(const MemberCall& call);

// The code editor's side of the compile services.
FitError ResetCompiledCode(const MemberCall& call);
FitError EditorNotice(const MemberCall& call);    // (abi::EditorNotice, abi::EditedCode)
FitError CompileRequest(const MemberCall& call);  // (abi::EditorNotice, -)

}  // namespace kavolt::fit::member
