// Turns a formula into an export that follows abi::FitFunction:
//
//   KAVOLT_CURVE(MicMent, kSequential, T vMax, T km) { return vMax * x / (km + x); }
//
// T is double for the value and a dual number for the derivatives. A formula fails by giving a
// result that is not finite.
#pragma once

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "abi/fit_function.h"
#include "abi/missing.h"
#include "abi/script_object.h"
#include "fit/functions/block_forms.h"
#include "fit/functions/steps.h"
#include "platform/vector_clones.h"

namespace kavolt::fitfuncs {

// The ways in which the functions differ, apart from their formulas.
using Traits = unsigned;

// Asked for both value and derivatives, a function gives only the value, unless it is sequential.
// Asked for neither, it answers 0, unless it echoes.
inline constexpr Traits kExclusive = 0;
inline constexpr Traits kSequential = 1 << 0;
inline constexpr Traits kEchoes = 1 << 1;  // the low byte of the flags

// What a function without derivatives does when asked for them.
inline constexpr Traits kIgnoresDerivatives = 1 << 2;  // answers 0
inline constexpr Traits kRefusesDerivatives = 1 << 3;  // answers 1
inline constexpr Traits kMarksDerivatives = 1 << 4;    // answers 1 and marks them as missing
inline constexpr Traits kHidesDerivatives = 1 << 5;    // has them, but does not say so

// A failed derivative step marks the value and every derivative, but for these.
inline constexpr Traits kMarksValueOnly = 1 << 6;
inline constexpr Traits kKeepsOffset = 1 << 7;  // the first derivative is 1

// One undefined derivative is marked, and is no failure without this.
inline constexpr Traits kNeedsAllDerivatives = 1 << 8;

inline constexpr Traits kChecksCount = 1 << 9;  // the value step fails without parameters
inline constexpr Traits kTrailingTerms = 1 << 10 | kChecksCount;  // those not given count as 0

constexpr bool Has(Traits traits, Traits trait) { return (traits & trait) == trait; }

// The arguments that the functions use. The arrays count from 1.
struct Call {
  std::int32_t flags;
  int count;
  const double* p;
  const double* x;
  double* y;
  double* dydp;
};

// The steps report their failures through their results. What the C library leaves in errno on the
// way is undone, so that no error appears to carry into the caller's next step.
class KeepsErrno {
 public:
  KeepsErrno() : saved_(errno) {}
  ~KeepsErrno() { errno = saved_; }
  KeepsErrno(const KeepsErrno&) = delete;
  KeepsErrno& operator=(const KeepsErrno&) = delete;

 private:
  int saved_;
};

// The answer to a call that asks for neither value nor derivatives, if the function echoes.
constexpr std::int32_t Echo(const Call& call) { return call.flags & 0xFF; }

namespace detail {

// The arguments of a block of points, as abi::FitBlockFunction has them.
struct Block {
  std::int16_t count;
  const double* p;
  std::int32_t points;
  const double* x;
  double* y;
  double* dydp;
  std::uint8_t* failed;

  double* Column(int k) const { return dydp + std::size_t(k) * std::size_t(points); }

  // A derivative that a point's call leaves alone reads as 0.
  void ClearColumns(int count) const {
    if (count > 0) std::fill_n(dydp, std::size_t(count) * std::size_t(points), 0.0);
  }

  // Point i's derivatives by the parameters first, ..., first + stored - 1, those that are not
  // defined marked. False if one of them had to be.
  template <std::size_t N>
  bool StoreSlopes(const Dual<N>& number, int first, int stored, std::int32_t i) const {
    bool areAllDefined = true;
    for (int k = 0; k < stored; ++k) {
      const double slope = number.slopes[k];
      areAllDefined &= std::isfinite(slope);
      Column(first + k)[i] = std::isfinite(slope) ? slope : kMissingValue;
    }
    return areAllDefined;
  }

  // Every point at the baseline, and none failed yet.
  void Start() const {
    std::fill_n(y, points, p[1]);
    std::fill_n(failed, points, 0);
  }

  void MarkFailures() const {
    for (std::int32_t i = 0; i < points; ++i) {
      if (failed[i] != 0) y[i] = kMissingValue;
    }
  }

  // A failed point, whose derivatives the caller does not read.
  void Fail(std::int32_t i) const {
    y[i] = kMissingValue;
    failed[i] = 1;
  }
};

inline void FailBlock(const Block& block) {
  std::fill_n(block.y, block.points, kMissingValue);
  std::fill_n(block.failed, block.points, 1);
}

inline std::int32_t FailValue(const Call& call) {
  call.y[1] = kMissingValue;
  return abi::kFitFailed;
}

// Marks the derivatives first, ..., first + count - 1.
inline std::int32_t FailDerivatives(const Call& call, Traits traits, int first, int count) {
  if (!Has(traits, kMarksValueOnly)) {
    std::fill_n(call.dydp + first, count, kMissingValue);
    call.dydp[1] = Has(traits, kKeepsOffset) ? 1 : kMissingValue;
  }
  return FailValue(call);
}

// False if one of them had to be marked.
template <std::size_t N>
bool StoreSlopes(const Dual<N>& number, double* dydp) {
  bool areAllDefined = true;
  for (double slope : number.slopes) {
    areAllDefined &= std::isfinite(slope);
    *dydp++ = std::isfinite(slope) ? slope : kMissingValue;
  }
  return areAllDefined;
}

// The formula at x and p[0], ..., p[N - 1].
template <class T, std::size_t N, class Formula>
T Apply(const Formula& formula, double x, const double* p) {
  return [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>)->T {
    if constexpr (kDerives<T>) {
      return formula(x, T::Variable(p[kIndex], kIndex)...);
    } else {
      return formula(x, p[kIndex]...);
    }
  }
  (std::make_index_sequence<N>());
}

template <Traits kTraits, std::size_t N, class Formula>
struct Curve {
  static int MarkedCount(const Call&) { return N; }

  std::int32_t Value(const Call& call) const {
    if (Has(kTraits, kChecksCount) && call.count <= 0) return FailValue(call);
    double p[N] = {};
    std::copy_n(call.p + 1, Has(kTraits, kTrailingTerms) ? std::min<int>(call.count, N) : N, p);
    call.y[1] = Apply<double, N>(formula, call.x[1], p);
    return std::isfinite(call.y[1]) ? abi::kFitServed : FailValue(call);
  }

  std::int32_t Derivatives(const Call& call) const {
    const auto y = Apply<Dual<N>, N>(formula, call.x[1], call.p + 1);
    if (!std::isfinite(y.value)) return FailDerivatives(call, kTraits, 1, N);
    call.y[1] = y.value;
    const bool areAllDefined = StoreSlopes(y, call.dydp + 1);
    return areAllDefined || !Has(kTraits, kNeedsAllDerivatives) ? abi::kFitServed : abi::kFitFailed;
  }

  // Value and Derivatives above for each point of a block, in one loop over the points.
  void ValueBlock(const Block& block) const {
    if (Has(kTraits, kChecksCount) && block.count <= 0) return FailBlock(block);
    double p[N] = {};
    std::copy_n(block.p + 1, Has(kTraits, kTrailingTerms) ? std::min<int>(block.count, N) : N, p);
    for (std::int32_t i = 0; i < block.points; ++i) {
      const double y = Apply<double, N>(formula, block.x[i], p);
      block.failed[i] = !std::isfinite(y);
      block.y[i] = platform::Choose(block.failed[i] != 0, kMissingValue, y);
    }
  }

  void DerivativeBlock(const Block& block) const {
    const int stored = std::min<int>(block.count, N);
    block.ClearColumns(block.count);
    for (std::int32_t i = 0; i < block.points; ++i) {
      const auto y = Apply<Dual<N>, N>(formula, block.x[i], block.p + 1);
      if (!std::isfinite(y.value)) {
        block.Fail(i);
        continue;
      }
      block.y[i] = y.value;
      const bool areAllDefined = block.StoreSlopes(y, 0, stored, i);
      block.failed[i] = !areAllDefined && Has(kTraits, kNeedsAllDerivatives);
    }
  }

  Formula formula;
};

// A baseline p[1] and as many peaks as there are whole groups of N parameters after it.
template <Traits kTraits, std::size_t N, class Formula>
struct Peaks {
  static int MarkedCount(const Call& call) { return call.count; }

  std::int32_t Value(const Call& call) const { return Sum<double>(call); }
  std::int32_t Derivatives(const Call& call) const { return Sum<Dual<N>>(call); }

  template <class T>
  std::int32_t Sum(const Call& call) const {
    if (call.count <= 0) return FailValue(call);
    if (kDerives<T>) call.dydp[1] = 1;
    double sum = call.p[1];
    double* alone = call.y + 2;
    for (int first = 2; first + int{N} - 1 <= call.count; first += N) {
      const T peak = Apply<T, N>(formula, call.x[1], call.p + first);
      if (!std::isfinite(ValueOf(peak))) {
        return kDerives<T> ? FailDerivatives(call, kTraits, first, N) : FailValue(call);
      }
      sum += * alone++ = ValueOf(peak);
      if constexpr (kDerives<T>) StoreSlopes(peak, call.dydp + first);
    }
    call.y[1] = sum;
    return abi::kFitServed;
  }

  // A peak at a time over all the points, which adds the peaks to each point's sum in the order
  // of the call for that point alone.
  void ValueBlock(const Block& block) const {
    if (block.count <= 0) return FailBlock(block);
    block.Start();
    for (int first = 2; first + int{N} - 1 <= block.count; first += N) {
      const double* group = block.p + first;
      for (std::int32_t i = 0; i < block.points; ++i) {
        const double peak = Apply<double, N>(formula, block.x[i], group);
        block.failed[i] |= !std::isfinite(peak);
        block.y[i] += peak;
      }
    }
    block.MarkFailures();
  }

  void DerivativeBlock(const Block& block) const {
    if (block.count <= 0) return FailBlock(block);
    block.Start();
    block.ClearColumns(block.count);
    std::fill_n(block.dydp, block.points, 1.0);
    for (int first = 2; first + int{N} - 1 <= block.count; first += N) {
      const double* group = block.p + first;
      for (std::int32_t i = 0; i < block.points; ++i) {
        const Dual<N> peak = Apply<Dual<N>, N>(formula, block.x[i], group);
        block.failed[i] |= !std::isfinite(peak.value);
        block.y[i] += peak.value;
        block.StoreSlopes(peak, first - 1, N, i);
      }
    }
    block.MarkFailures();
  }

  Formula formula;
};

template <class... Parameters>
constexpr std::size_t CountParameters(double (*)(double, Parameters...)) {
  return sizeof...(Parameters);
}

}  // namespace detail

// Serves a call with a Curve or Peaks of N parameters.
template <template <Traits, std::size_t, class> class Model, Traits kTraits, std::size_t N,
          class Formula>
std::int32_t Serve(const Call& call, Formula formula) {
  constexpr bool kHasDerivatives =
      (kTraits & (kIgnoresDerivatives | kRefusesDerivatives | kMarksDerivatives)) == 0;
  if ((call.flags & abi::kFitQuery) != 0)
    return kHasDerivatives && !Has(kTraits, kHidesDerivatives);

  const Model<kTraits, N, Formula> model{formula};
  const bool wantsDerivatives = (call.flags & abi::kFitDerivatives) != 0;
  if ((call.flags & abi::kFitValue) != 0) {
    const std::int32_t result = model.Value(call);
    if (result != abi::kFitServed || !wantsDerivatives || !Has(kTraits, kSequential)) return result;
  }
  if (!wantsDerivatives) return Has(kTraits, kEchoes) ? Echo(call) : abi::kFitServed;
  if constexpr (kHasDerivatives) return model.Derivatives(call);
  if (Has(kTraits, kMarksDerivatives)) {
    // The caller's array has no room for more derivatives than there are parameters.
    const int marked = model.MarkedCount(call);
    return marked > 0 ? detail::FailDerivatives(call, kTraits, 1, marked) : detail::FailValue(call);
  }
  return Has(kTraits, kRefusesDerivatives) ? abi::kFitFailed : abi::kFitServed;
}

using detail::Curve;
using detail::Peaks;

// Serves what the fitter asks of a block of points, the value alone or the value with the
// derivatives that the function has, in one loop over the points, each as a call of its own would
// be served, without the peaks alone. False for any other request, which it leaves alone.
template <template <Traits, std::size_t, class> class Model, Traits kTraits, std::size_t N,
          class Formula>
bool ServeLoop(std::int32_t flags, std::int16_t count, const double* p, std::int32_t points,
               const double* x, double* y, double* dydp, std::uint8_t* failed, Formula formula) {
  constexpr bool kHasDerivatives =
      (kTraits & (kIgnoresDerivatives | kRefusesDerivatives | kMarksDerivatives)) == 0;
  const std::int32_t request = flags & (abi::kFitQuery | abi::kFitValue | abi::kFitDerivatives);
  if (request != abi::kFitValue && (!kHasDerivatives || request != abi::kFitDerivatives))
    return false;
  const KeepsErrno keepsErrno;
  const Model<kTraits, N, Formula> model{formula};
  const detail::Block block{count, p, points, x, y, dydp, failed};
  if (points <= 0) return true;
  if (request == abi::kFitValue) {
    model.ValueBlock(block);
  } else if constexpr (kHasDerivatives) {
    model.DerivativeBlock(block);
  }
  return true;
}

// Serves a block of points a point at a time, each as a call of its own would be served, without
// the peaks alone. A derivative that such a call leaves alone reads as 0.
template <template <Traits, std::size_t, class> class Model, Traits kTraits, std::size_t N,
          class Formula>
void ServeBlock(std::int32_t flags, std::int16_t count, const double* p, std::int32_t points,
                const double* x, double* y, double* dydp, std::uint8_t* failed, Formula formula) {
  const KeepsErrno keepsErrno;
  // Room for every parameter and every peak alone, as a caller of one point gives it.
  const std::size_t room = 2 + std::max<std::size_t>(N, count > 0 ? count : 0);
  std::vector<double> point(room), derivatives(room);
  double xi[2] = {};
  const Call call{flags, count, p, xi, point.data(), derivatives.data()};
  const bool derives = (flags & abi::kFitDerivatives) != 0;
  for (std::int32_t i = 0; i < points; ++i) {
    xi[1] = x[i];
    failed[i] = Serve<Model, kTraits, N>(call, formula) == abi::kFitServed ? 0 : 1;
    y[i] = point[1];
    for (int k = 0; derives && k < count; ++k)
      dydp[std::size_t(k) * points + i] = derivatives[1 + k];
  }
}

// Serves a Curve whose failed derivative step marks the value alone where `marksValueOnly`(p, x)
// holds (where nothing but a power can fail), and the value and its derivatives elsewhere.
template <Traits kTraits, std::size_t N, class Formula, class Condition>
std::int32_t ServeMarking(const Call& call, Formula formula, Condition marksValueOnly) {
  if ((call.flags & abi::kFitQuery) == 0 && marksValueOnly(call.p, call.x[1])) {
    return Serve<Curve, kTraits | kMarksValueOnly, N>(call, formula);
  }
  return Serve<Curve, kTraits, N>(call, formula);
}

}  // namespace kavolt::fitfuncs

// A function whose body follows, and sees its arguments as `call`. `linkage` is KAVOLT_EXPORT, or
// KAVOLT_TABLE_ONLY for the few that the table reaches and that are not exported.
#define KAVOLT_TABLE_ONLY extern "C" __attribute__((visibility("hidden")))
#define KAVOLT_FIT_ENTRY(linkage, name)                                                 \
  static std::int32_t Serve##name(const Call& call);                                    \
  linkage std::int32_t name(std::int32_t flags, abi::HostCallback, std::int16_t count,  \
                            std::int32_t, std::int32_t, const double* p, const double*, \
                            const double* x, double* y, double* dydp) {                 \
    const KeepsErrno keepsErrno;                                                        \
    return Serve##name({flags, count, p, x, y, dydp});                                  \
  }                                                                                     \
  static std::int32_t Serve##name(const Call& call)
#define KAVOLT_FIT_FUNCTION(name) KAVOLT_FIT_ENTRY(KAVOLT_EXPORT, name)

// The entry of a formula, whose body is given by KAVOLT_FORMULA_BODY.
#define KAVOLT_FORMULA_ENTRY(linkage, Model, name, traits, ...)                      \
  template <class T>                                                                 \
  static inline T name##Formula(double x, __VA_ARGS__);                              \
  KAVOLT_FIT_ENTRY(linkage, name) {                                                  \
    return Serve<Model, traits, detail::CountParameters(name##Formula<double>)>(     \
        call, [](const auto&... arguments) { return name##Formula(arguments...); }); \
  }
#define KAVOLT_FORMULA_BODY(name, ...) \
  template <class T>                   \
  static inline T name##Formula([[maybe_unused]] double x, __VA_ARGS__)

// The block form of a formula, name##Block, which the file's list of block forms names; the
// compiler finds one that the list leaves out, since nothing else calls it.
#define KAVOLT_FORMULA_BLOCK(Model, name, traits)                                        \
  /* The loop is built for each vector unit, with all that it calls. */                  \
  KAVOLT_VECTOR_CLONES [[gnu::flatten]] static bool name##Loop(                          \
      std::int32_t flags, std::int16_t count, const double* p, std::int32_t points,      \
      const double* x, double* y, double* dydp, std::uint8_t* failed) {                  \
    return ServeLoop<Model, traits, detail::CountParameters(name##Formula<double>)>(     \
        flags, count, p, points, x, y, dydp, failed,                                     \
        [](const auto&... arguments) { return name##Formula(arguments...); });           \
  }                                                                                      \
  static void name##Block(std::int32_t flags, std::int16_t count, const double* p,       \
                          std::int32_t points, const double* x, double* y, double* dydp, \
                          std::uint8_t* failed) {                                        \
    if (name##Loop(flags, count, p, points, x, y, dydp, failed)) return;                 \
    ServeBlock<Model, traits, detail::CountParameters(name##Formula<double>)>(           \
        flags, count, p, points, x, y, dydp, failed,                                     \
        [](const auto&... arguments) { return name##Formula(arguments...); });           \
  }

#define KAVOLT_FORMULA(linkage, Model, name, traits, ...)         \
  KAVOLT_FORMULA_ENTRY(linkage, Model, name, traits, __VA_ARGS__) \
  KAVOLT_FORMULA_BLOCK(Model, name, traits)                       \
  KAVOLT_FORMULA_BODY(name, __VA_ARGS__)

// The body that follows gives the curve, or one peak without the baseline, at `x`.
#define KAVOLT_CURVE(name, traits, ...) \
  KAVOLT_FORMULA(KAVOLT_EXPORT, Curve, name, traits, __VA_ARGS__)
#define KAVOLT_TABLE_CURVE(name, traits, ...) \
  KAVOLT_FORMULA(KAVOLT_TABLE_ONLY, Curve, name, traits, __VA_ARGS__)
#define KAVOLT_PEAK(name, traits, ...) \
  KAVOLT_FORMULA(KAVOLT_EXPORT, Peaks, name, traits, __VA_ARGS__)
// A formula without the block form above: one whose block form is written by hand beside it, or
// one that only its export reaches, which no row of the table names and Get_Block never serves.
#define KAVOLT_FORMULA_WITHOUT_BLOCK(Model, name, traits, ...)          \
  KAVOLT_FORMULA_ENTRY(KAVOLT_EXPORT, Model, name, traits, __VA_ARGS__) \
  KAVOLT_FORMULA_BODY(name, __VA_ARGS__)
