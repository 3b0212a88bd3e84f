// The properties of the script object. Each fetches or assigns, as the call says.
#pragma once

#include <algorithm>

#include "fit/engine/run/dataset_assignment.h"
#include "fit/engine/script/member_call.h"

namespace kavolt::fit::member {

// The controls and the results.

template <auto kField>
FitError Setting(const MemberCall& call) {
  return call.Exchange(call.fit.settings.*kField);
}

template <auto kField>
FitError OfIteration(const MemberCall& call) {
  return call.Exchange(call.fit.iteration.*kField);
}

template <auto kField>
FitError Statistic(const MemberCall& call) {
  return call.Give(call.fit.statistics.*kField);
}

template <auto kField>
FitError OfChiSquare(const MemberCall& call) {
  return call.Give(call.fit.statistics.chiSquare.*kField);
}

FitError DerivStep(const MemberCall& call);
FitError ErrorsWithChiSquare(const MemberCall& call);
FitError MessagePrompt(const MemberCall& call);
FitError LastError(const MemberCall& call);
FitError SessionStatus(const MemberCall& call);
FitError DegreesOfFreedom(const MemberCall& call);
FitError OpenPage(const MemberCall& call);

// The function.

template <auto kField>
FitError OfFunction(const MemberCall& call) {
  return call.Exchange(call.Function().*kField);
}

FitError ExchangeControl(const MemberCall& call, Keyword key);

template <Keyword kKey>
FitError FunctionControl(const MemberCall& call) {
  return ExchangeControl(call, kKey);
}

FitError FunctionName(const MemberCall& call);
FitError Formula(const MemberCall& call);
FitError CompileSwitch(const MemberCall& call);
FitError ReplicaCount(const MemberCall& call);
FitError IsBadFunction(const MemberCall& call);
FitError ConstraintText(const MemberCall& call);
FitError ConstraintSwitch(const MemberCall& call);
FitError ConstraintCount(const MemberCall& call);
FitError EffectiveConstraintCount(const MemberCall& call);

// The parameters.

template <auto kField>
FitError OfParameter(const MemberCall& call) {
  return call.Give(call.TheParameter().*kField);
}

// A bound that would cross the other one is ignored.
template <Bound Parameter::*kBound>
FitError BoundValue(const MemberCall& call) {
  if (call.fetches) return call.Give((call.TheParameter().*kBound).value);
  Parameter changed = call.TheParameter();
  (changed.*kBound).value = call.Number();
  const double lower = changed.lower.value;
  const double upper = changed.upper.value;
  if (IsMissing(lower) || IsMissing(upper) || lower <= upper) call.TheParameter() = changed;
  return FitError::None;
}

// Scripts read a set flag as `kSet`.
template <Bound Parameter::*kBound, int kSet>
FitError BoundExclusive(const MemberCall& call) {
  bool& exclusive = (call.TheParameter().*kBound).exclusive;
  if (call.fetches) return call.Give(exclusive ? kSet : 0);
  exclusive = call.Number() != 0;
  return FitError::None;
}

template <Bound Parameter::*kBound, int kSet>
FitError BoundToggle(const MemberCall& call) {
  bool& on = (call.TheParameter().*kBound).on;
  if (call.fetches) return call.Give(on ? kSet : 0);
  on = !on;
  return FitError::None;
}

FitError ParameterCount(const MemberCall& call);
FitError VaryingCount(const MemberCall& call);
FitError ParameterName(const MemberCall& call);
FitError ParameterValue(const MemberCall& call);
FitError ParameterVaries(const MemberCall& call);
FitError ParameterShared(const MemberCall& call);

// The data.

// By its name.
FitError ExchangeDataset(const MemberCall& call, DatasetHandle& dataset);

template <TakeX kTakeX>
FitError DependentDataset(const MemberCall& call) {
  if (call.fetches) return ExchangeDataset(call, call.TheDependent().dataset);
  return AssignFitDataset(call.fit, call.Index(), call.Text(), kTakeX);
}

template <std::int32_t RowRange::*kEnd>
FitError DataRow(const MemberCall& call) {
  if (!call.fetches) {
    call.fit.data.chosenRows.*kEnd = std::max(call.Integer(), 0);
    call.TheDependent().rows.*kEnd = call.fit.data.chosenRows.*kEnd;
    call.fit.statistics.stale = true;
    return FitError::None;
  }
  return call.Give(call.TheDependent().rows.*kEnd);
}

FitError IndependentDataset(const MemberCall& call);
FitError WeightDataset(const MemberCall& call);
FitError WeightingType(const MemberCall& call);
FitError DataStep(const MemberCall& call);
FitError DataSheetName(const MemberCall& call);
FitError DataColumnNumber(const MemberCall& call);
FitError DependentCount(const MemberCall& call);
FitError FitSetCount(const MemberCall& call);
FitError IsBadData(const MemberCall& call);

// The curves.

template <DatasetHandle Curves::*kCurve>
FitError OutputDataset(const MemberCall& call) {
  return ExchangeDataset(call, call.TheDependent().curves.*kCurve);
}

template <DatasetHandle CurveOptions::*kDataset>
FitError CurveDataset(const MemberCall& call) {
  return ExchangeDataset(call, call.fit.curves.*kDataset);
}

// The grid of the variable that the index names; null if there is no such variable.
Grid* IndexedGrid(const MemberCall& call);

template <double ValueRange::*kEnd>
FitError CurveLimit(const MemberCall& call) {
  if (call.fetches) return call.Give(call.fit.curves.range.*kEnd);
  if (Grid* grid = IndexedGrid(call))
    grid->range.*kEnd = call.fit.curves.range.*kEnd = call.Number();
  return FitError::None;
}

FitError CurveStep(const MemberCall& call);
FitError CurvePoints(const MemberCall& call);
FitError CurveXMode(const MemberCall& call);

}  // namespace kavolt::fit::member
