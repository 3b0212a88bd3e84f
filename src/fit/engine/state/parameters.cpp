#include "fit/engine/state/parameters.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

namespace kavolt::fit {
namespace {

int CountShared(const Parameters::Sharing& shared, int first, int end) {
  int count = 0;
  for (int i = first; i < std::min(end, kMaxParameters); ++i) count += shared[i];
  return count;
}

double PulledInside(const Bound& bound, double previous) {
  return bound.exclusive ? 0.99 * bound.value + 0.01 * previous : bound.value;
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
  for (int k = 0; k < VaryingCount(); ++k) {
    const Parameter& parameter = attributes_[varying_[k]];
    double& value = values_[varying_[k]];
    if (parameter.lower.IsInForce() && value <= parameter.lower.value) {
      value = PulledInside(parameter.lower, previous[k]);
    }
    if (parameter.upper.IsInForce() && value >= parameter.upper.value) {
      value = PulledInside(parameter.upper, previous[k]);
    }
  }
}

}  // namespace kavolt::fit
