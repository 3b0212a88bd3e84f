#include "fit/engine/state/parameters.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kavolt::fit {
namespace {

int CountShared(const Parameters::Sharing& shared, int first, int end) {
  int count = 0;
  for (int i = first; i < std::min(end, kMaxParameters); ++i) count += shared[i];
  return count;
}

// An exclusive bound gives way by a hundredth of the distance to where the value came from. Where
// that lay beyond the bound too (a start outside it), its mirror image inside stands in for it, and
// where it lay on the bound, the nearest number inside.
double PulledInside(const Bound& bound, double previous, double inward) {
  if (!bound.exclusive) return bound.value;
  const bool cameFromInside = (previous - bound.value) * inward > 0;
  const double from = cameFromInside ? previous : 2 * bound.value - previous;
  const double value = 0.99 * bound.value + 0.01 * from;
  const bool isInside = (value - bound.value) * inward > 0;
  return isInside ? value : std::nextafter(bound.value, inward * HUGE_VAL);
}

bool Crosses(const Bound& bound, double value, double inward) {
  return bound.IsInForce() && (value - bound.value) * inward <= 0;
}

}  // namespace

void Parameters::ClearSharing() {
  sharedAcrossSets.reset();
  sharedAcrossPeaks.reset();
}

int Parameters::WorkingCountFor(const ParameterShape& shape) const {
  const int shared =
      CountShared(sharedAcrossPeaks, shape.blockStart, shape.blockStart + shape.blockSize);
  return shape.declared + shape.copies * (shape.blockSize - shared);
}

int Parameters::TotalCountFor(const ParameterShape& shape) const {
  const int working = WorkingCountFor(shape);
  return working + (shape.sets - 1) * (working - CountShared(sharedAcrossSets, 0, working));
}

void Parameters::Arrange(const ParameterShape& shape, std::span<const std::string> names,
                         Carry carry) {
  const Parameters old = *this;
  shape_ = shape;
  values_.fill(kMissingValue);
  attributes_.clear();
  varying_.clear();
  maps_.assign(shape.sets, {});

  MapFirstSet(names);
  workingCount_ = Count();
  for (int set = 1; set < shape.sets; ++set) MapFurtherSet(set);

  if (carry == Carry::BySlot) CarryBySlot(old);
  if (carry == Carry::ByIndex) {
    for (int i = 0; i < std::min(Count(), old.Count()); ++i) Copy(i, old, i);
  }
}

int Parameters::Add(std::string name) {
  attributes_.push_back({.name = std::move(name)});
  return Count() - 1;
}

// The copies of xc are named xc1, xc2, ...; a parameter that the peaks share keeps its name.
void Parameters::MapFirstSet(std::span<const std::string> names) {
  for (int slot = 0; slot < shape_.SlotCount(); ++slot) {
    const int origin = shape_.OriginOf(slot);
    const bool repeated =
        shape_.copies > 0 && shape_.IsInBlock(origin) && !sharedAcrossPeaks[origin];
    if (repeated) {
      const int peak = slot == origin ? 1 : 2 + (slot - shape_.declared) / shape_.blockSize;
      maps_[0].push_back(Add(fmt::format("{}{}", names[origin], peak)));
    } else {
      maps_[0].push_back(slot == origin ? Add(names[origin]) : origin);
    }
  }
}

void Parameters::MapFurtherSet(int set) {
  std::vector<int> counterpart(workingCount_);
  for (int i = 0; i < workingCount_; ++i) {
    counterpart[i] =
        sharedAcrossSets[i] ? i : Add(fmt::format("{}_{}", attributes_[i].name, set + 1));
  }
  for (int index : maps_[0]) maps_[set].push_back(counterpart[index]);
}

// New fit sets start as the last old one, and new peaks as the last old peak. Where several slots
// lead to one parameter, the first that brings a value wins.
void Parameters::CarryBySlot(const Parameters& old) {
  const ParameterShape& was = old.shape_;
  if (was.declared != shape_.declared) return;
  for (int set = 0; set < shape_.sets; ++set) {
    const std::span<const int> oldMap = old.MapOf(std::min(set, was.sets - 1));
    for (int slot = 0; slot < shape_.SlotCount(); ++slot) {
      int source = slot;
      if (slot >= was.SlotCount()) {
        source = shape_.OriginOf(slot);
        if (was.copies > 0) source += was.SlotCount() - was.blockSize - was.blockStart;
      }
      const int target = maps_[set][slot];
      if (IsMissing(values_[target])) Copy(target, old, oldMap[source]);
    }
  }
}

void Parameters::CopyToReplicaParameters() {
  for (const std::vector<int>& map : maps_) {
    for (int slot = 0; slot < shape_.SlotCount(); ++slot) {
      const int origin = shape_.OriginOf(slot);
      if (map[slot] != origin) Copy(map[slot], *this, origin);
    }
  }
}

void Parameters::Copy(int target, const Parameters& from, int source) {
  Parameter copy = from.attributes_[source];
  copy.name = std::move(attributes_[target].name);
  attributes_[target] = std::move(copy);
  values_[target] = from.values_[source];
}

std::vector<std::string> Parameters::Names() const {
  std::vector<std::string> names;
  for (const Parameter& parameter : attributes_) names.push_back(parameter.name);
  return names;
}

bool Parameters::BuildVaryIndex() {
  varying_.clear();
  for (int i = 0; i < Count(); ++i) {
    if (attributes_[i].varies) varying_.push_back(i);
  }
  return !varying_.empty();
}

std::vector<double> Parameters::VaryingValues() const {
  std::vector<double> values;
  for (int index : varying_) values.push_back(values_[index]);
  return values;
}

void Parameters::SetVaryingValues(std::span<const double> values) {
  for (int k = 0; k < VaryingCount(); ++k) values_[varying_[k]] = values[k];
}

void Parameters::ClampToBounds(std::span<const double> previous) {
  std::vector<double> values = VaryingValues();
  ClampToBounds(previous, values);
  SetVaryingValues(values);
}

void Parameters::ClampToBounds(std::span<const double> previous, std::span<double> values) const {
  for (int k = 0; k < VaryingCount(); ++k) {
    const Parameter& parameter = attributes_[varying_[k]];
    double& value = values[k];
    const Bound& lower = parameter.lower;
    const Bound& upper = parameter.upper;
    if (Crosses(lower, value, +1)) value = PulledInside(lower, previous[k], +1);
    if (Crosses(upper, value, -1)) value = PulledInside(upper, previous[k], -1);
    // Pulled back from far outside a narrow range, the value can overshoot the other bound.
    const bool isOutside = (lower.exclusive ? Crosses(lower, value, +1) : value < lower.value) ||
                           (upper.exclusive ? Crosses(upper, value, -1) : value > upper.value);
    if (lower.IsInForce() && upper.IsInForce() && isOutside) {
      value = (lower.value + upper.value) / 2;
    }
  }
}

}  // namespace kavolt::fit
