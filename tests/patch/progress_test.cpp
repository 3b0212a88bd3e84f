#include <gtest/gtest.h>

#include "patch/windows/patcher_forms.h"
#include "platform/forms/form.h"

namespace kavolt::patch::windows {
namespace {

using Clock = ProgressPresenter::Clock;

class NoHost : public forms::FormHost {
 public:
  void ShowStatus(std::string_view) override {}
  std::optional<int> Ask(std::string_view, std::string_view,
                         std::span<const std::string_view>) override {
    return std::nullopt;
  }
  void Close(int) override {}
  void Focus(int) override {}
  void Beep() override {}
};

// A run of `lines` lines, each taking `perLine` on a clock of the test's own; what was painted.
struct Painted {
  int shown = 0;
  std::vector<std::string> painted;  // the current line's number at each painting
  forms::Form form;
};

void RunLines(Painted& run, std::size_t lines, Clock::duration perLine) {
  Clock::time_point now{};
  ProgressPresenter::Painting painting;
  painting.show = [&] { ++run.shown; };
  painting.repaint = [&] { run.painted.push_back(run.form.Text(kProgressCurrent)); };
  painting.interval = std::chrono::milliseconds(16);
  painting.now = [&] { return now; };
  ProgressPresenter presenter(std::move(painting));
  NoHost host;
  presenter.Attach(&run.form, &host);
  presenter.BeginModule("app.exe", lines);
  for (std::size_t k = 1; k <= lines; ++k) {
    now += perLine;
    presenter.Line(k, "#line" + std::to_string(k), "#zeile" + std::to_string(k));
    // Every line reaches the form, painted or not.
    EXPECT_EQ(run.form.Text(kProgressCurrent), std::to_string(k));
    EXPECT_EQ(run.form.Text(kProgressDest), "#zeile" + std::to_string(k));
  }
}

TEST(ProgressForm, PaintsAtMostOnceARefreshButShowsEveryLine) {
  struct Case {
    Clock::duration perLine;
    std::vector<std::string> painted;
  };
  const Case cases[] = {
      // Faster than the screen: the module's start and its last line.
      {std::chrono::microseconds(1), {"", "1000"}},
      // A painting each time a refresh period has passed: after lines 4, 8, ... of 4 ms each.
      {std::chrono::milliseconds(4), {"", "4", "8", "12", "16", "20"}},
  };
  const std::size_t lines[] = {1000, 20};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Painted run;
    RunLines(run, lines[i], cases[i].perLine);
    EXPECT_EQ(run.shown, 1);
    EXPECT_EQ(run.painted, cases[i].painted) << i;
  }
}

}  // namespace
}  // namespace kavolt::patch::windows
