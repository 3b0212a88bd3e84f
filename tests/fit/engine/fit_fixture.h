// The fit engine's tests' help: matchers, and the textbook's line to hold fits against.
#pragma once

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

#include "platform/ini_file.h"
#include "platform/messages.h"
#include "support/session_test.h"

namespace kavolt::test {

using testing::ElementsAre;
using testing::HasSubstr;
using Numbers = std::vector<double>;

inline auto Near(double expected, double relative = 1e-7) {
  return testing::DoubleNear(expected, std::max(std::abs(expected), 1e-3) * relative);
}

// A straight line through the points, by the textbook's sums.
struct Regression {
  Regression(const Numbers& x, const Numbers& y, Numbers w = {}) {
    w.resize(x.size(), 1);
    for (std::size_t i = 0; i < x.size(); ++i) {
      weights += w[i];
      xMean += w[i] * x[i];
      yMean += w[i] * y[i];
    }
    xMean /= weights;
    yMean /= weights;
    double xy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      xx += w[i] * (x[i] - xMean) * (x[i] - xMean);
      yy += w[i] * (y[i] - yMean) * (y[i] - yMean);
      xy += w[i] * (x[i] - xMean) * (y[i] - yMean);
    }
    slope = xy / xx;
    intercept = yMean - slope * xMean;
    ssr = yy - slope * xy;
    variance = ssr / (x.size() - 2);
  }

  double At(double x) const { return intercept + slope * x; }
  double Leverage(double x) const { return 1 / weights + (x - xMean) * (x - xMean) / xx; }

  double weights = 0, xMean = 0, yMean = 0, xx = 0, yy = 0;
  double slope, intercept, ssr, variance;
};

// Also stands in for the user: notes what is asked, and gives the answers that are queued.
class FitTest : public SessionTest, public platform::Messenger {
 protected:
  FitTest() { platform::SetMessenger(this); }
  ~FitTest() override { platform::SetMessenger(nullptr); }

  std::optional<int> Ask(std::string_view text, std::span<const std::string_view>) override {
    asked.emplace_back(text);
    if (answers.empty()) return std::nullopt;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // Adds a user's function. `more` is the text of further sections, `counts` of further keys.
  void Define(const std::string& name, const std::string& parameters, const std::string& formula,
              const std::string& more = "", const std::string& counts = "") {
    WriteFile(
        "user/FitFunc/" + name + ".fdf",
        fmt::format("{}\n[GENERAL INFORMATION]\n{}\nFunction Name={}\nNumber Of Parameters={}\n"
                    "Function Form=Expression\nNumber Of Independent Variables=1\n"
                    "Number Of Dependent Variables=1\n[FITTING PARAMETERS]\nNames={}\n"
                    "[FORMULA]\n{}\n[INDEPENDENT VARIABLES]\nx=\n[DEPENDENT VARIABLES]\ny=\n",
                    more, counts, name, std::ranges::count(parameters, ',') + 1, parameters,
                    formula));
    platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value_or(platform::IniFile());
    ini.SetValue("Category", "Mine", "FitFunc");
    ini.SetValue("Mine", name, name);
    ASSERT_TRUE(ini.Save("user/zave.ini"));
  }

  // Selects the function, with controls that iterate to the end.
  void Select(const std::string& name) {
    Run("zave.init(); zave.func$ = " + name +
        "; zave.tolerance = 1e-15; zave.derivstep = 1e-7; zave.maxiter = 2000");
  }

  // The line a + b x, ready to be fitted to kX and kY.
  void PrepareLine(const std::string& more = "") {
    SetColumn("S_A", kX);
    SetColumn("S_B", kY);
    Define("Straight", "a,b", "a+b*x", more);
    Select("Straight");
    Run("zave.y1$ = S_B; a = 1; b = 1");
  }

  // A Gauss peak of the built-in form y0 + A/(w sqrt(pi/2)) exp(-2((x - xc)/w)^2), with that
  // function's value of sqrt(pi/2), at `values` (y0, xc, w, A).
  static double Peak(double x, const Numbers& values) {
    constexpr double kRootOfHalfPi = 1.253314137316;
    const double u = (x - values[1]) / values[2];
    return values[0] + values[3] / (values[2] * kRootOfHalfPi) * std::exp(-2 * u * u);
  }

  // The peak at 3, 9.5, 3, 40 on 41 points from 0 to 20, with a ripple, in P_A and P_B.
  void SetRipplingPeak() {
    Numbers x, y;
    for (int i = 1; i <= 41; ++i) {
      x.push_back((i - 1) / 2.0);
      y.push_back(Peak(x.back(), {3, 9.5, 3, 40}) + 0.5 * std::sin(3.1 * i));
    }
    SetColumn("P_A", x);
    SetColumn("P_B", y);
  }

  static Numbers Tabulate(const Numbers& x, const std::function<double(double)>& f) {
    Numbers y(x.size());
    std::ranges::transform(x, y.begin(), f);
    return y;
  }

  Numbers Each(const std::string& member) {
    Numbers values;
    for (int i = 1; i <= Number("zave.npara"); ++i) {
      values.push_back(Number(fmt::format("zave.{}{}", member, i)));
    }
    return values;
  }

  std::string ParameterNames() {
    return Run("%A = ; for (k = 1; k <= zave.npara; k += 1) %A = %A $(zave.n$(k)$); type %A");
  }

  static inline const Numbers kX = {1, 2, 3, 4, 5, 6, 7, 8};
  static inline const Numbers kY = {3.1, 4.9, 7.2, 8.8, 11.3, 12.7, 15.2, 16.9};
  static inline const Regression kLine{kX, kY};
  static constexpr double kT95 = 2.446911851144969;  // two-sided, 6 degrees of freedom
  static constexpr double kT99 = 3.707428021324907;

  std::vector<std::string> asked;
  std::deque<int> answers;
};

}  // namespace kavolt::test
