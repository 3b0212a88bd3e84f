// The methods that scripts call on zave (the session, the minimisers, constraints, the output and
// the function library), each a small function over one member call, which the member table
// names.
#pragma once

#include "fit/engine/run/iteration_driver.h"
#include "fit/engine/script/member_call.h"

namespace kavolt::fit::member {

FitError Nothing(const MemberCall& call);

// The session and the minimisers.

FitError RunMinimiser(const MemberCall& call, RunRequest request);
FitError RunMinimiser(const MemberCall& call, RunKind kind);  // The argument gives the count.

template <RunKind kKind>
FitError Minimise(const MemberCall& call) {
  return RunMinimiser(call, kKind);
}

FitError Begin(const MemberCall& call);
FitError End(const MemberCall& call);
FitError Execute(const MemberCall& call);
FitError ParaConf(const MemberCall& call);
FitError FuncVal(const MemberCall& call);
FitError VarCovar(const MemberCall& call);

// The constraints.

// Begins a session if there is none.
FitError PrepareSessionConstraints(FitObject& fit);

FitError Parse(const MemberCall& call);
FitError CheckConstraints(const MemberCall& call);
FitError ParaRange(const MemberCall& call);
FitError ConstraintMatrix(const MemberCall& call);

// The data.

FitError ClearDatasets(const MemberCall& call);
FitError SetVariableDataset(const MemberCall& call);
FitError SetWeight(const MemberCall& call);

// The output.

FitError Make(const MemberCall& call);
FitError MakeCurve(const MemberCall& call);
FitError CreateCurves(const MemberCall& call);
FitError Residuals(const MemberCall& call);
FitError Report(const MemberCall& call);
FitError PasteParams(const MemberCall& call);
FitError ParamWks(const MemberCall& call);
FitError Output(const MemberCall& call);

// The function library.

FitError Category(const MemberCall& call);
FitError AddFunc(const MemberCall& call);
FitError AddCategory(const MemberCall& call);
FitError DeleteCategory(const MemberCall& call);
FitError RenameCategory(const MemberCall& call);

// The windows.

template <void (FitterUi::*kNotice)(FitObject&)>
FitError Tell(const MemberCall& call) {
  (*call.fit.ui.*kNotice)(call.fit);
  return FitError::None;
}

FitError OpenControlPage(const MemberCall& call);
FitError OpenWizard(const MemberCall& call);
FitError UpdateChiSqr(const MemberCall& call);

}  // namespace kavolt::fit::member
