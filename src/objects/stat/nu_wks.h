// The statistics object, statobj: descriptive statistics and the linear, multiple and polynomial
// regressions for scripts, on the nu framework. It may include abi, platform, coreutil and
// framework/nu, and reaches the core only through the host's callback. This header holds its
// worksheet methods TEST and NAME, and NuWks, the script object of one worksheet, which the
// object builds on.
#pragma once

#include <array>

#include "framework/nu/nu_data.h"
#include "framework/nu/nu_dll.h"
#include "objects/stat/members.h"

namespace kavolt::stat {

// TEST does nothing, and succeeds.
class NuTest : public nu::NuMethod {
 public:
  bool Run(double& result, nu::NuDLL&) override;
};

// NAME(unique, base, column...) makes up the names for a worksheet of results and its datasets.
class NuName : public nu::NuMethod {
 public:
  NuName();

  bool ParseArguments(std::string_view text, nu::NuDLL& owner) override;
  bool Run(double& result, nu::NuDLL&) override;

 private:
  std::string Stem() const;
  void Propose(const std::string& worksheet);
  bool IsTaken() const;

  nu::NuInt unique_;
  nu::NuString base_;
  std::array<nu::NuString, 6> columns_;
  nu::NuWksName worksheet_;
  NuDataNameVec data_;
};

// A script object that works on one worksheet.
class NuWks : public nu::NuDLL {
 public:
  void SetDefaults() override;

  // From a value to its place on the axis and back, if APPARENT is set.
  double ToApparent(double x) const;
  double FromApparent(double x) const;

  // Fills the working range with values from `first` to `last`, evenly spaced on the axis.
  bool FillLinear(nu::NuData& target, double first, double last) const;

  nu::NuWksName worksheet;
  nu::NuDataSetName data;
  nu::NuBool apparent;

 protected:
  NuWks();

 private:
  double Convert(abi::Request request, double x) const;

  nu::NuMatrixName matrix_;
  nu::NuDataSetName x_;
  NuTest test_;
  NuName name_;
};

}  // namespace kavolt::stat
