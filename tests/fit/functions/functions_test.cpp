#include <bit>
#include <cerrno>
#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "abi/fit_function.h"
#include "abi/missing.h"
#include "abi/script_object.h"
#include "fit/engine/library/definition_checks.h"
#include "fit/engine/library/definition_file.h"
#include "fit/functions/special_functions.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

using abi::kFitDerivatives;
using abi::kFitValue;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;
using Numbers = std::vector<double>;

constexpr double kUntouched = 777;
constexpr double M = kMissingValue;

struct Result {
  int answer;
  double y;
  Numbers peaks;
  Numbers dydp;
};

class FitFunctions : public test::SessionTest {
 protected:
  // By the table's name, else by the export's.
  abi::FitFunction* Find(const std::string& name) {
    abi::FitFunction* function = getFunc_(name.c_str(), nullptr, nullptr, nullptr, nullptr);
    return function != nullptr ? function : library_.Find<abi::FitFunction>(name.c_str());
  }

  // The arrays have no spare room, so that the sanitizers see any access beyond them.
  Result Call(const std::string& name, int flags, Numbers p, double x, double u = 0) {
    const auto count = static_cast<std::int16_t>(p.size());
    p.insert(p.begin(), kUntouched);
    const double variables[] = {kUntouched, x, u};
    Numbers y(4, kUntouched), dydp(p.size(), kUntouched);
    const int answer = Find(name)(flags, nullptr, count, 0, 0, p.data(), nullptr, variables,
                                  y.data(), dydp.data());
    EXPECT_THAT((Numbers{y[0], dydp[0]}), ElementsAre(kUntouched, kUntouched)) << name;
    return {answer, y[1], {y.begin() + 2, y.end()}, {dydp.begin() + 1, dydp.end()}};
  }

  static std::vector<fit::FitFuncDef> ShippedDefinitions() {
    std::vector<fit::FitFuncDef> all;
    for (const auto& file :
         std::filesystem::directory_iterator(platform::DataFolder() / "FitFunc")) {
      all.push_back(fit::ReadDefinition(test::ReadFile(file), fit::kStandardControls));
    }
    EXPECT_EQ(all.size(), 175);
    return all;
  }

  // Calls `check` at some random points inside the function's domain.
  template <class Check>
  void AtRandomPoints(const fit::FitFuncDef& function, Check check) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> uniform(0.2, 2.2);
    int found = 0;
    for (int attempt = 0; attempt < 5000 && found < 12; ++attempt) {
      Numbers p(function.nParaDef);
      for (double& value : p) value = uniform(random);
      const double x = uniform(random), u = uniform(random);
      const Result result = Call(function.name, kFitValue, p, x, u);
      if (result.answer != 0 || std::abs(result.y) > 100) continue;
      ++found;
      check(p, x, u, result.y);
    }
    EXPECT_EQ(found, 12) << function.name;
  }

  const platform::Library& library_ = core.Plugin("fitfuncs");
  abi::GetFuncEntry* getFunc_ = library_.Find<abi::GetFuncEntry>("Get_Func");
};

// Bit for bit, so that a fit gives the same digits whichever way it evaluates.
bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A block form serves each point as the function's own entry does, failures included.
TEST_F(FitFunctions, ServeBlocksAsEachPointAlone) {
  const auto getBlock = library_.Find<abi::GetBlockEntry>("Get_Block");
  ASSERT_NE(getBlock, nullptr);
  EXPECT_EQ(getBlock("Cole"), nullptr);  // of two variables
  Numbers atPoints;
  for (int i = 0; i <= 60; ++i) atPoints.push_back(-10 + 0.5 * i);
  atPoints.push_back(1e300);  // where a power underflows to 0 or a value overflows
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

  std::mt19937 random(1);
  std::uniform_real_distribution<double> uniform(0.2, 2.2);
  int served = 0;
  for (const fit::FitFuncDef& function : ShippedDefinitions()) {
    abi::FitBlockFunction* block = getBlock(function.name.c_str());
    if (block == nullptr) continue;
    ++served;
    std::vector<Numbers> parameterSets(3, Numbers(function.nParaDef));
    for (Numbers& p : parameterSets) {
      for (double& value : p) value = uniform(random);
    }
    // A parameter beyond those of the function, as a fit with a replica of a curve gives it: it
    // has no derivative, and a peak that it does not complete is left out.
    parameterSets.push_back(parameterSets[0]);
    parameterSets.back().push_back(uniform(random));
    if (function.name == "Gauss") {
      parameterSets.insert(parameterSets.end(), {{1, 5, 1.5, 0},
                                                 {1, 5, 0, 10},
                                                 {1, 5, -1.5, 10},
                                                 {0.5, 5, 1e-3, 1},
                                                 {1, 5, 1.5, 10, 7, 0.5, 3},
                                                 {1, 5, 1.5, 10, 7, 0.5},
                                                 {},
                                                 // widths whose inverse is infinite, 0 or tiny
                                                 {1, 5, 1e-310, 1.5},
                                                 {1, 5, kInfinity, 1.5},
                                                 {1, 5, 1e300, 2},
                                                 // a height that overflows, is tiny or is -0
                                                 {1, 5, 0.5, 1e308},
                                                 {1, 5, 0.5, kInfinity},
                                                 {1, 5, 2, -1e-300},
                                                 {-0.0, -0.0, 1, -0.0},
                                                 {1, -0.0, 2, -1},
                                                 {1, kInfinity, 1, 1.5},
                                                 {1, kNaN, 1, 1.5},
                                                 // slopes that are large, or overflow
                                                 {1, 0, 1e-45, 1e40},
                                                 {1, 0, 1e-150, 1e150}});
    }
    // Points where the slopes of the dual numbers are signed zeros or infinite, and again with a
    // NaN, since a block without one takes fewer checks.
    std::vector<Numbers> pointSets{atPoints};
    if (function.name == "Gauss") {
      pointSets[0].insert(pointSets[0].end(), {-0.0, 1e-300, 3e-46, -1e300, kInfinity, -kInfinity});
      pointSets.push_back(pointSets[0]);
      pointSets.back().push_back(kNaN);
    }
    // Only the derivatives that a function says it has are asked of it.
    const bool derives = Call(function.name, abi::kFitQuery, parameterSets[0], 0).answer == 1;
    for (const Numbers& x : pointSets) {
      for (const Numbers& p : parameterSets) {
        for (const int flags : {kFitValue, derives ? kFitDerivatives : kFitValue}) {
          const auto count = static_cast<std::int16_t>(p.size());
          Numbers fromOne = p;
          fromOne.insert(fromOne.begin(), kUntouched);
          const auto points = static_cast<std::int32_t>(x.size());
          Numbers y(x.size()), dydp(x.size() * p.size());
          std::vector<std::uint8_t> failed(x.size());
          block(flags, count, fromOne.data(), points, x.data(), y.data(), dydp.data(),
                failed.data());
          for (std::size_t i = 0; i < x.size(); ++i) {
            const Result alone = Call(function.name, flags, p, x[i]);
            ASSERT_EQ(failed[i] != 0, alone.answer != 0) << function.name << " at " << x[i];
            if (alone.answer != 0) continue;
            EXPECT_TRUE(Same(y[i], alone.y)) << function.name << " at " << x[i];
            for (std::size_t k = 0; flags == kFitDerivatives && k < p.size(); ++k) {
              // A derivative that a point's call leaves alone reads as 0.
              const double expected = alone.dydp[k] == kUntouched ? 0 : alone.dydp[k];
              EXPECT_TRUE(Same(dydp[k * x.size() + i], expected))
                  << function.name << " by p" << k + 1 << " at " << x[i];
            }
          }
        }
      }
    }
  }
  EXPECT_GT(served, 100);
}

TEST_F(FitFunctions, AreFoundByTableNameOrExportName) {
  std::int16_t counts[] = {9, 9, 9, 9};
  EXPECT_EQ(getFunc_("Poly", counts, counts + 1, counts + 2, counts + 3), nullptr);
  EXPECT_THAT(counts, ElementsAre(9, 9, 9, 9));
  EXPECT_EQ(getFunc_("cole", counts, counts + 1, counts + 2, counts + 3), Find("Cole"));
  EXPECT_THAT(counts, ElementsAre(2, 1, 3, 0));
  EXPECT_EQ(Find("PolyN"), library_.Find<abi::FitFunction>("Poly"));
  EXPECT_EQ(Find("TimePow"), Find("Freundlich"));
  EXPECT_EQ(Find("ChapmanEVP2"), library_.Find<abi::FitFunction>("ChapmanEVP1"));
  EXPECT_NE(library_.Find<abi::FitFunction>("Boltzman1"), nullptr);
  EXPECT_EQ(getFunc_("Boltzman1", nullptr, nullptr, nullptr, nullptr), nullptr);
  for (const char* tableOnly : {"Binding1", "Binding2", "Response2"}) {
    EXPECT_NE(getFunc_(tableOnly, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(library_.Find<abi::FitFunction>(tableOnly), nullptr) << tableOnly;
  }
  EXPECT_EQ(getFunc_("", nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(getFunc_("ShahAndMore", nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(FitFunctions, HaveSoundDefinitions) {
  for (const fit::FitFuncDef& function : ShippedDefinitions()) {
    EXPECT_EQ(fit::FindDamage(function), std::nullopt);
    EXPECT_EQ(fit::CheckVariableNames(core.Host(), function), fit::NameFault::None)
        << function.name;
    const auto names = function.ParameterNames();
    const std::set<std::string, platform::LessNoCase> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size()) << function.name;
  }
}

// The formulas in the definitions were written apart from the code, and the core evaluates them.
TEST_F(FitFunctions, ComputeWhatTheirDefinitionsSay) {
  const std::set<std::string> needSpecialFunctions = {"Giddings", "PearsonVII", "Voigt5"};
  for (const fit::FitFuncDef& function : ShippedDefinitions()) {
    if (needSpecialFunctions.contains(function.name)) continue;
    AtRandomPoints(function, [&](const Numbers& p, double x, double u, double y) {
      core::VariableTable& variables = core.Script().Variables();
      for (int i = 0; const auto& name : function.ParameterNames()) variables[name].Set(p[i++]);
      variables["x"].Set(x);
      variables["u"].Set(u);
      Run(function.formula);
      if (function.name == "GaussMod" && p[3] > 4 * p[4]) return;  // 1 + erf cancels there
      EXPECT_NEAR(y, Number("y"), 2e-7 * (1 + std::abs(y))) << function.name;
    });
  }
}

TEST_F(FitFunctions, DerivativesAgreeWithCentralDifferences) {
  std::vector<fit::FitFuncDef> functions = ShippedDefinitions();
  fit::FitFuncDef& exportedOnly = functions.emplace_back();  // has no row in the table
  exportedOnly.name = "Boltzman1";
  exportedOnly.nParaDef = 3;
  exportedOnly.analyticDerivatives = fit::Keyword::On;
  for (const fit::FitFuncDef& function : functions) {
    const std::string& name = function.name;
    if (!function.HasDerivatives() && name != "BoxLucas1") continue;
    AtRandomPoints(function, [&](const Numbers& p, double x, double, double y) {
      const Result exact = Call(name, kFitDerivatives, p, x);
      ASSERT_EQ(exact.answer, 0) << name;
      EXPECT_EQ(exact.y, y) << name;
      for (std::size_t i = 0; i < p.size(); ++i) {
        constexpr double kStep = 1e-6;
        Numbers above = p, below = p;
        above[i] += kStep;
        below[i] -= kStep;
        const double slope =
            (Call(name, kFitValue, above, x).y - Call(name, kFitValue, below, x).y) / (2 * kStep);
        EXPECT_NEAR(exact.dydp[i], slope, 1e-6 * (1 + std::abs(slope))) << name << " by " << i + 1;
      }
    });
  }
}

// A definition that allows replicas must lay them out as the function reads them: each copy of the
// group after the offset is one more peak on the same baseline.
TEST_F(FitFunctions, ReplicasAreLaidOutAsTheFunctionsReadThem) {
  int replicable = 0;
  for (const fit::FitFuncDef& function : ShippedDefinitions()) {
    if (function.dupUnit <= 0) continue;
    ++replicable;
    ASSERT_EQ(function.dupOffset, 2) << function.name;
    ASSERT_EQ(function.dupOffset + function.dupUnit - 1, function.nParaDef) << function.name;
    int checked = 0;
    AtRandomPoints(function, [&](const Numbers& first, double x, double, double y) {
      Numbers second = first;
      for (double& value : std::span(second).subspan(1)) value *= 1.1;
      const Result other = Call(function.name, kFitValue, second, x);
      if (other.answer != 0) return;  // outside the domain
      ++checked;
      const double alone = other.y - first[0];
      Numbers both = first;
      both.insert(both.end(), second.begin() + 1, second.end());
      const Result sum = Call(function.name, kFitValue, both, x);
      ASSERT_EQ(sum.answer, 0) << function.name;
      EXPECT_NEAR(sum.y, y + alone, 1e-12 * (1 + std::abs(sum.y))) << function.name;
      EXPECT_THAT(Numbers(sum.peaks.begin(), sum.peaks.begin() + 2),
                  Pointwise(DoubleNear(1e-12 * (1 + std::abs(sum.y))), {y - first[0], alone}))
          << function.name;
    });
    EXPECT_GE(checked, 6) << function.name;
  }
  EXPECT_EQ(replicable, 18);
}

TEST_F(FitFunctions, GiveKnownValues) {
  const struct {
    const char* name;
    Numbers p;
    double x, y;
  } cases[] = {
      {"Voigt5", {0, 0, 1, 1, 1}, 0, 0.44911019},
      {"Voigt5", {0, 0, 1, 1, 0.01}, 8, 2.5081177e-5},
      {"Voigt5", {0.3, 1.1, 2.0, 0.5, 0.3, 1.9, 1.0, 0.7, 0.2}, 1.3, 2.3478414},
      {"PearsonVII", {0, 1, 1, 1.5}, 0, 0.43240671},
      {"GaussMod", {0, 1, 0, 1, 0.01}, -5, 1.4157951e-6},
      {"Giddings", {0, 1, 1, 1}, 1, 0.2152693},
      {"ECS", {0.3, 1.1, 2.0, 0.5, 0.4, 0.7}, 1.3, 1.7234904},
      {"Beta", {0, 0, 1, 1, 2, 3}, 0.25, 0.68359375},
      {"Weibull3", {0, 0, 1, 1, 2}, 0, 1},
      {"Pulse1", {0.5, 1.1, 0.7, 1.6, 1.9}, 1.3, 0.39053734},
      {"SRichards1", {2, 0.5, 0.5, 1.2}, 1.3, 1.0636223},
      {"Response2", {0.5, 2, 1.5, 1.1, 0.6, 0.8, 1.2}, 1.3, 1.98709703},
      {"ParetoEVP", {0.3, 0.4}, 2, -0.34190576},
      {"LogarithmEVP", {0.4, 800}, 2, 800},
      {"PolyN", {1, 0, 2}, 3, 19},
      {"Kinetic", {1, 0, 2, 1}, 0, 3},
      {"ExpDec2", {0.3, 0, 0, 0, 0}, 1, 0.3},
      // A power that underflows is small, not out of range: these have no plateau of 0.
      {"Allometric2", {1, 1, -1000}, 10, 1},
      {"Competition1", {2, 0.5, 1.1}, -400, 2},
      {"LangmuirEXT2", {2, 1, -400}, 10, 0.5},
      {"BoxLucas1EVP", {2000, 2, 0.5}, 1, 1},
      // A factor out of range, in a product that is not.
      {"GaussMod", {0, 1, 0, 1, 0.04}, 0, 0.398307},
      {"GaussMod", {1, 1, 0, 1, 1}, 1000, 1},
      {"Giddings", {0, 200, 1, 1}, 200, 0.01992839},
      // One term overflows, and the others stay.
      {"LogistPK", {1, 0, 1, 2, 1000, 1, 5}, 0, 3},
      {"Competition2", {2, 1, -400, 0, 0.5}, 0, 1.25},
      // A sharp fall whose factor overflows leaves the rise, not nothing.
      {"Asym2Sig", {0, 0, 1, 4, 1, 0.001}, 1, 1 / (1 + std::exp(-3))},
  };
  for (const auto& [name, p, x, y] : cases) {
    const Result result = Call(name, kFitValue, p, x);
    EXPECT_EQ(result.answer, 0) << name;
    EXPECT_NEAR(result.y / y, 1, 1e-6) << name;
  }
}

// The exponentially modified Gaussian is e^f erfc(g) while |f| < 625, and the scaled form beyond;
// the two differ in the last digits, so each point must take its branch. With w = 1 and t0 = 1,
// f = 1/2 - x and g = -0.707106781 (x - 1).
TEST_F(FitFunctions, GaussModChoosesItsFormByTheSizeOfF) {
  const auto f = [](double x) { return 0.5 - x; };
  const auto g = [](double x) { return -0.707106781 * (x - 1); };
  for (const double x : {-30.0, -3.0, -0.5, 0.5, 3.0}) {  // |f| < 625, g of either sign
    EXPECT_DOUBLE_EQ(Call("GaussMod", kFitValue, {0, 1, 0, 1, 1}, x).y,
                     std::exp(f(x)) * fitfuncs::FitFuncErfc(g(x)) / 2)
        << x;
  }
  for (const double x : {-700.0, -626.0}) {
    EXPECT_DOUBLE_EQ(Call("GaussMod", kFitValue, {0, 1, 0, 1, 1}, x).y,
                     fitfuncs::FitFuncErfcScaled(g(x), std::exp(-x * x / 2)) / 2)
        << x;
  }
}

TEST_F(FitFunctions, HandleTheEdgesOfTheirDomainsInEachStep) {
  const double U = kUntouched;
  const struct {
    const char* name;
    Numbers p;
    double x;
    double value;  // M for a failure
    int answer;
    double y;
    Numbers dydp;
  } cases[] = {
      {"Hill", {2, 1, 3}, 0, 0, 0, 0, {0, 0, 0}},
      {"SWeibull1", {2, 1, 1.5, 1}, 0, 0, 0, 0, {0, 0, 0, 0}},
      {"Pulse", {3, 1, 2, 1, 0.5, 1}, 1, 3, 0, 3, {1, 0, 0, 0, 0, 0}},
      {"Pulse1", {1, 2, 1, 0.5, 1}, 1, 0, 0, 0, {0, 0, 0, 0, 0}},
      {"Logistic", {2, 0.5, 1.1, 0.7}, 0, 2, 0, 2, {1, 0, 0, 0}},
      {"Chapman", {2, 1, 0.5}, 0, 0, 0, 0, {0, 0, 0}},
      {"Boltzman", {2, 0.5, 0, 1}, 665.5, 0.5, 0, 0.5, {0, 1, 0, 0}},
      {"SGompertz", {2, 0, 1}, -1500, 0, 0, 0, {0, 0, 0}},
      {"SWeibull2", {2, 1, 500, 1}, 1e3, 2, 0, 2, {1, 0, 0, 0}},
      {"Response1", {0.5, 2, 1.1, 0.8}, -400, 0.5, 0, 0.5, {1, 0, 0, 0}},
      {"Response1", {0.5, 2, 1.1, 0.8}, 500, 2, 0, 2, {0, 1, 0, 0}},
      {"Extreme", {1, 0, 1, 2}, -800, 1, 0, 1, {1, 0, 0, 0}},
      {"Power0", {3, 1, 2, 2}, 1, 3, 0, 3, {1, M, 0, M}},
      {"Power", {0.4}, 0, 0, 1, 0, {M}},
      {"Richards", {2, 1, 1, 0}, 1, 2, 1, M, {M, M, M, M}},
      {"ExpDecay1", {1, 0, 0, 0}, 1, 1, 1, M, {M, M, M, M}},
      {"Shah", {1, 1, 1, 1}, 1, M, 1, M, {M, M, M, M}},
      {"Shah", {1, 2, 3, 0.5}, -2000, M, 1, M, {1, -2000, M, M}},  // only r^x is out of range
      {"Log2P2EVP", {1, 800, 3, 4}, 2, M, 1, M, {U, U, U, U}},     // so is e^800
      {"Log2P2EVP", {1, 2, 1, 4}, 2, M, 1, M, {M, M, M, M}},
      {"Exponent2EVP", {0.002, 10}, 2, M, 1, M, {U, U}},
      {"ParetoEVP", {1.5, -1e300}, 2, M, 1, M, {U, U}},
      {"Hyperbl", {1, 2}, -2, M, 1, M, {M, M}},
      {"Bradley", {1, 1}, 1, M, 1, M, {M, M}},
      {"Gunary", {1, 1, 1}, -1, M, 1, M, {M, M, M}},
      {"Exp3P2", {691, 0, 0}, 1, M, 1, M, {M, M, M}},
      {"MnMolecular1", {1, 1, -1}, 800, M, 1, M, {1, M, M}},
      {"ExpDec2", {0.3, 1.7, 0.9, 0, 0}, 1, M, 1, M, {U, U, U, U, U}},
      {"Reich", {1, 0, 1, 0}, 1, 2, 0, U, {U, U, U, U}},
      {"GaussAmp", {1, 0, 1, 2}, 0, 3, 1, M, {M, M, M, M}},
      {"CCE", {0, 0, 1, 1, 1, 0, 1, 1, 0}, 0, 1.5, 1, U, Numbers(9, U)},
      // Failures that are marked as such, even where a value is missing or only partly summed.
      {"HarrisEVP", {1, 2, 3, 4, 1.5}, 1, 2, 1, M, Numbers(5, M)},
      {"LogistPK", {1, 0, 1, 2, 0, 0, 5}, 0, M, 1, M, Numbers(7, M)},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    const Result value = Call(each.name, kFitValue, each.p, each.x);
    EXPECT_EQ(value.y, each.value);
    EXPECT_EQ(value.answer, IsMissing(each.value));
    EXPECT_THAT(value.dydp, testing::Each(kUntouched));
    const Result derivatives = Call(each.name, kFitDerivatives, each.p, each.x);
    EXPECT_EQ(derivatives.answer, each.answer);
    EXPECT_EQ(derivatives.y, each.y);
    EXPECT_EQ(derivatives.dydp, each.dydp);
  }
}

TEST_F(FitFunctions, PeaksReplicate) {
  const Result two = Call("Gauss", kFitDerivatives, {0.3, 1.1, 0.5, 2.0, 1.7, 0.3, 0.9}, 1.3);
  EXPECT_NEAR(two.y, 2.6859083, 1e-7);
  EXPECT_THAT(two.peaks, Pointwise(DoubleNear(1e-7), {2.3175324, 0.0683759}));
  EXPECT_THAT(Numbers(two.dydp.begin(), two.dydp.begin() + 4),
              Pointwise(DoubleNear(1e-7), {1.0, 7.4161038, -1.6686233, 1.1587662}));
  EXPECT_NEAR(two.dydp[6], 0.0683759 / 0.9, 1e-7);
  EXPECT_THAT(Call("Gauss", kFitValue, {1, 0, 0, 0, 5, 5}, 0).peaks, ElementsAre(0, kUntouched));
  EXPECT_EQ(Call("Gauss", kFitValue, {}, 0).answer, 1);
  // Without parameters there is no derivative to mark, also where derivatives are refused.
  for (const char* name : {"Gauss", "GaussAmp", "LogistPK", "Voigt5"})
    EXPECT_EQ(Call(name, kFitDerivatives, {}, 0).answer, 1) << name;
}

TEST_F(FitFunctions, AnswerOtherFlagsAsTheConventionSays) {
  EXPECT_EQ(Call("Gauss", 7, {1, 0, 1, 1}, 0).y, kUntouched);
  EXPECT_EQ(Call("BoxLucas1", abi::kFitQuery, {}, 0).answer, 0);
  EXPECT_THAT(Call("Line", 6, {1, 2}, 3).dydp, ElementsAre(1, 3));
  EXPECT_THAT(Call("LineMod", 6, {1, 2}, 3).dydp, testing::Each(kUntouched));
  EXPECT_EQ(Call("LineMod", 0x108, {1, 2}, 3).answer, 8);
  EXPECT_EQ(Call("Line", 8, {1, 2}, 3).answer, 0);
  // Placeholders have no value to give, so no row of theirs succeeds.
  for (const char* placeholder : {"Prunty", "RationalEVP", "ChapmanEVP1"}) {
    const Result result = Call(placeholder, kFitValue, {1, 1, 1, 1}, 3);
    EXPECT_EQ(result.answer, 1) << placeholder;
    EXPECT_EQ(result.y, kUntouched) << placeholder;
  }
  EXPECT_EQ(Call("RationalEVP", abi::kFitQuery, {}, 0).answer, 1);
  // A step out of range is reported by the answer alone, and leaves no error behind it.
  errno = 0;
  const Result overflow = Call("Exp2PMod1", kFitDerivatives, {1, 1}, 1000);
  const int error = errno;
  EXPECT_EQ(overflow.answer, 1);
  EXPECT_EQ(error, 0);
  EXPECT_THAT(Call("errtest", kFitValue, {2, 4, 2}, 0).dydp,
              ElementsAre(std::log(2), 4, std::exp(2)));
}

// A new user's fitter starts from the shipped settings and reaches the library by names alone.
TEST_F(FitFunctions, TheShippedLibraryNeedsNoSetUp) {
  EXPECT_EQ(Number("zave.maxiter"), 200);
  EXPECT_EQ(Text("zave.func$"), "Gauss");
  Numbers x, y;
  for (int i = 0; i <= 80; ++i) {
    x.push_back(i / 8.0);
    y.push_back(0.5 +
                8 / (1.5 * std::sqrt(M_PI / 2)) * std::exp(-2 * std::pow((x.back() - 4) / 1.5, 2)));
  }
  SetColumn("S_A", x);
  SetColumn("S_B", y);
  Run("zave.func$ = Gauss; zave.y1$ = S_B; y0 = 0; xc = 3.5; w = 1; A = 5; zave.iterate(100)");
  EXPECT_EQ(Text("zave.n2$"), "xc");
  for (const auto& [name, value] : {std::pair{"y0", 0.5}, {"xc", 4.0}, {"w", 1.5}, {"A", 8.0}})
    EXPECT_NEAR(Number(name), value, 1e-6) << name;
}

TEST_F(FitFunctions, SelfTestFillsTheColumns) {
  const auto send = [&](abi::Action action, const char* method, const char* text,
                        std::string data = {}) {
    return library_.Find<abi::ScriptObjectEntry>("FuncTest")(
               0, method, text, data.data(), core.Host().Callback(), static_cast<int>(action)) ==
           abi::Outcome::Handled;
  };
  using enum abi::Action;
  Run("newsheet Data1 A B C D E F G");
  SetColumn("Data1_A", {0, 1, 2});
  EXPECT_FALSE(send(AssignText, nullptr, "x", "Nowhere"));
  ASSERT_TRUE(send(AssignText, nullptr, "x", "Data1_A") &&
              send(AssignText, nullptr, "Y", "Data1_B") && send(RunMethod, "deriv", "") &&
              send(RunMethod, "Line", "2, 3"));
  EXPECT_THAT(Column("Data1_B"), ElementsAre(2, 5, 8));
  EXPECT_THAT(Column("Data1_C"), ElementsAre(1, 1, 1));
  EXPECT_THAT(Column("Data1_D"), ElementsAre(0, 1, 2));
  EXPECT_THAT(Column("Data1_E"), ElementsAre(2, 5, 8));
  EXPECT_THAT(Column("Data1_G"), Pointwise(DoubleNear(1e-6), {0, 1, 2}));

  EXPECT_TRUE(send(RunMethod, "Line", "4, +3"));
  EXPECT_THAT(Column("Data1_B"), ElementsAre(4, 4, 4));
  EXPECT_TRUE(send(RunMethod, "PolyN", "1 1 1"));  // has more results than there are columns
  EXPECT_FALSE(send(RunMethod, "Line", "nobody"));
  EXPECT_FALSE(send(RunMethod, "Nothing", "1"));
  EXPECT_TRUE(send(FetchNumber, nullptr, "LIST"));
  const std::string list = TakeLog();
  EXPECT_EQ(std::ranges::count(list, '\n'), 189);
  EXPECT_THAT(list, testing::StartsWith("Shah\nYldFert\n"));
}

}  // namespace
}  // namespace kavolt
