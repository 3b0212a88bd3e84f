// The parameters of a fit. A function's own parameters are multiplied twice: a block of them may be
// repeated (the peaks of a spectrum), and the whole list once more for each fit set.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "abi/missing.h"
#include "fit/engine/library/definition.h"

namespace kavolt::fit {

struct Bound {
  double value = kMissingValue;
  bool exclusive = true;
  bool on = false;

  bool IsInForce() const { return on && !IsMissing(value); }
};

// All about a parameter but its value.
struct Parameter {
  std::string name;
  bool varies = true;
  Bound lower;
  Bound upper;
  int digits = 0;  // significant digits for display; 0 shows all

  double error = kMissingValue;
  double dependency = kMissingValue;
  double halfWidth = kMissingValue;
  double lowerLimit = kMissingValue;
  double upperLimit = kMissingValue;
};

// A slot is a position in the list that one call of the function takes: the function's own
// parameters, then the copies of its repeated block.
struct ParameterShape {
  int declared = 0;
  int blockStart = 0;
  int blockSize = 0;
  int copies = 0;
  int sets = 1;

  int SlotCount() const { return declared + copies * blockSize; }
  bool IsInBlock(int slot) const { return slot >= blockStart && slot < blockStart + blockSize; }
  // The function's own parameter that a slot repeats.
  int OriginOf(int slot) const {
    return slot < declared ? slot : blockStart + (slot - declared) % blockSize;
  }
};

class Parameters {
 public:
  using Sharing = std::bitset<kMaxParameters>;

  // What new parameters take over from the old ones.
  enum class Carry : std::uint8_t { Nothing, ByIndex, BySlot };

  // Both are indexed by parameter, and take effect with the next Arrange.
  Sharing sharedAcrossSets;
  Sharing sharedAcrossPeaks;
  void ClearSharing();

  // The parameters of one fit set, and of all, that a shape would have with the present sharing.
  int WorkingCountFor(const ParameterShape& shape) const;
  int TotalCountFor(const ParameterShape& shape) const;

  // Lays out and names the parameters; `names` are the function's own. The shape must give at most
  // kMaxParameters.
  void Arrange(const ParameterShape& shape, std::span<const std::string> names, Carry carry);
  void Clear() { Arrange({}, {}, Carry::Nothing); }

  // Gives each copy, in further peaks and fit sets, the value and attributes of its origin.
  void CopyToReplicaParameters();

  const ParameterShape& Shape() const { return shape_; }
  int Count() const { return static_cast<int>(attributes_.size()); }
  int WorkingCount() const { return workingCount_; }
  bool Has(int index) const { return index >= 0 && index < Count(); }

  std::span<double> Values() { return {values_.data(), attributes_.size()}; }
  std::span<const double> Values() const { return {values_.data(), attributes_.size()}; }
  Parameter& operator[](int index) { return attributes_[index]; }
  const Parameter& operator[](int index) const { return attributes_[index]; }
  std::vector<std::string> Names() const;

  // For each slot of a fit set, the parameter that feeds it.
  std::span<const int> MapOf(int set) const { return maps_[set]; }

  // The indices of the varying parameters as of the last BuildVaryIndex, which is false for none.
  const std::vector<int>& Varying() const { return varying_; }
  int VaryingCount() const { return static_cast<int>(varying_.size()); }
  bool BuildVaryIndex();
  std::vector<double> VaryingValues() const;
  void SetVaryingValues(std::span<const double> values);

  // Puts the varying parameters inside their bounds. An exclusive bound gives way by a hundredth
  // of the distance to the parameter's entry in `previous`, which is ordered as Varying().
  void ClampToBounds(std::span<const double> previous);
  // Where ClampToBounds puts `values` of the varying parameters, without changing the parameters.
  void ClampToBounds(std::span<const double> previous, std::span<double> values) const;

 private:
  int Add(std::string name);
  void MapFirstSet(std::span<const std::string> names);
  void MapFurtherSet(int set);
  void CarryBySlot(const Parameters& old);
  void Copy(int target, const Parameters& from, int source);

  ParameterShape shape_;
  std::array<double, kMaxParameters> values_{};  // never moved: script variables point into it
  std::vector<Parameter> attributes_;
  std::vector<std::vector<int>> maps_;
  std::vector<int> varying_;
  int workingCount_ = 0;
};

}  // namespace kavolt::fit
