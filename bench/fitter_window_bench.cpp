#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <cmath>
#include <vector>

#include "comparison.h"
#include "screen.h"
#include "support/sandbox.h"
#include "support/session.h"
#include "windows.h"

namespace kavolt::bench {
namespace {

constexpr int kRows = 200'000;

struct Peak {
  std::vector<double> x, y;
  Peak() {
    for (int i = 0; i < kRows; ++i) {
      const double t = 10.0 * i / kRows;
      x.push_back(t);
      y.push_back(
          0.5 + 8 / (2 * std::sqrt(std::acos(-1.0) / 2)) * std::exp(-2 * std::pow((t - 5) / 2, 2)) +
          0.01 * std::sin(97 * t));
    }
  }
};

constexpr char kStart[] = "y0 = 0.5; xc = 4.5; w = 2; A = 8; zave.mu = 0.001;";

// The same fit, started by a script or by the session page's iterations button.
Measurement Fit(bool fromPage) {
  return [=](benchmark::State& state) {
    EnsureApplication();
    const Peak peak;
    test::Session session;
    session.SetColumn("S_A", peak.x);
    session.SetColumn("S_B", peak.y);
    session.Run(std::string("zave.func$ = Gauss; zave.y1$ = S_B; zave.x1$ = S_A; "
                            "zave.tolerance = 0.75e-8; zave.maxiter = 100;") +
                kStart + "zave.begin()");
    QPushButton* iterate = nullptr;
    if (fromPage) {
      session.Run("zave.control(Fit)");
      QApplication::processEvents();
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "fitterWindow" && widget->isVisible())
          iterate = widget->findChild<QPushButton*>("c345");
      if (iterate == nullptr) {
        state.SkipWithError("no session page");
        return;
      }
    }
    for (auto _ : state) {
      session.Run(kStart);
      if (iterate != nullptr) {
        iterate->click();
      } else {
        session.Run("zave.iterate(100)");
      }
    }
    state.counters["fit_iterations"] = session.Number("zave.niter");
    session.Run("zave.control(Clos)");
    Settle();
  };
}

// From the script's request to the fitter's window shown and painted, on `rows` points that are
// ready for a fit; the window closes again for the next round.
Measurement OpenWindow(int rows) {
  return [=](benchmark::State& state) {
    EnsureApplication();
    test::Session session;
    std::vector<double> x(rows), y(rows);
    for (int i = 0; i < rows; ++i) {
      x[i] = 10.0 * i / rows;
      y[i] = std::exp(-std::pow(x[i] - 5, 2));
    }
    session.SetColumn("S_A", x);
    session.SetColumn("S_B", y);
    session.Run(std::string("zave.func$ = Gauss; zave.y1$ = S_B; zave.x1$ = S_A;") + kStart +
                "zave.begin()");
    for (auto _ : state) {
      session.Run("zave.control(Fit)");
      QWidget* window = nullptr;
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "fitterWindow" && widget->isVisible()) window = widget;
      if (window == nullptr) return state.SkipWithError("no fitter window");
      window->repaint();
      state.PauseTiming();
      session.Run("zave.control(Clos)");
      Settle();
      state.ResumeTiming();
    }
  };
}

constexpr char kFitterTitle[] = "NonLinear Curve Fitting";

// A Gauss peak of `rows` points in a worksheet, and the fitter set to fit it.
std::string PeakScript(int rows) {
  const std::string n = std::to_string(rows);
  return "newsheet S A B; for (i=1; i<=" + n + "; i+=1) { S_A[i] = 10*i/" + n +
         "; S_B[i] = exp(-(S_A[i]-5)^2) }; zave.func$ = Gauss; zave.y1$ = S_B; zave.x1$ = S_A; " +
         kStart;
}

// A person's wait for the fitter in a running kavolt: from the Enter of the request in the
// command window to the fitter's window drawn on the screen. The window is closed again for the
// next round, outside the time.
Measurement OpenOnTheDesktop(int rows) {
  return [=](benchmark::State& state) {
    test::Sandbox sandbox;
    DesktopKavolt kavolt(PeakScript(rows));
    TimeRequests(state, kavolt, "zave.control(Fit)", kFitterTitle, MostlyDrawn);
  };
}

const Comparison kOpenOnTheDesktop("fitter: open on 200,000 points until it shows",
                                   OpenOnTheDesktop(200'000), "the same on 1,000 points",
                                   OpenOnTheDesktop(1'000), 2);

const Comparison kOpenWindow("fitter window: open and paint offscreen, 200,000 points",
                             OpenWindow(200'000), "the same on 1,000 points", OpenWindow(1'000), 2);

const Comparison kSessionPage("fit: Gauss to 200k points from the session page", Fit(true),
                              "the same fit by zave.iterate()", Fit(false), 1.3);

}  // namespace
}  // namespace kavolt::bench
