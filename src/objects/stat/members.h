// The kinds of member that only the statistics have.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/nu/nu_vector.h"
#include "objects/stat/real.h"

namespace kavolt::stat {

// The width of the lists of column names.
inline constexpr std::size_t kColumnNameWidth = 80;

// A number that a method works out.
class Result : public nu::NuReal {
 public:
  void Store(Real value) { SetValue(ToCell(value)); }
  Real Load() const { return FromCell(Value()); }
};

// Nine numbers, such as B1 to B9.
class NuParaVector : public nu::NuNumeric {
 public:
  static constexpr int kSize = 9;

  // An index outside the vector is logged, and nothing is stored.
  void Store(int index, Real value) { SetElementValue(ToCell(value), index); }
  void Fill(double value) { elements_.fill(value); }

  bool IsIndexed() const override { return true; }
  bool SetElementValue(double value, int index) override;
  std::optional<double> GetElementValue(int index) const override;
  std::optional<int> GetSize() const override { return kSize; }
  void Reset() override { Fill(0); }

  // The member without an index: 0 clears every element, and any other value changes nothing.
  void AssignWhole(double value);

 private:
  bool CheckIndex(int index) const;

  std::array<double, kSize> elements_{};
};

// The vector that the table names `keyword`, if it names one.
NuParaVector* FindParaVector(const nu::NuMemberTable& table, std::string_view keyword);

// A list of dataset names without gaps.
class NuDataNameVec : public nu::NuVector {
 public:
  Kind GetKind() const override { return Kind::Text; }
  bool SetElementText(std::string_view text, int index) override;
  std::optional<std::string> GetElementText(int index) const override;
  std::optional<int> GetSize() const override { return names.size(); }
  void Reset() override { names.clear(); }

  std::vector<std::string> names;

 private:
  static constexpr int kCapacity = 10;

  bool CheckIndex(int index, int count) const;
};

}  // namespace kavolt::stat
