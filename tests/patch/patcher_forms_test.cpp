#include "patch/forms/patcher_forms.h"

#include <gtest/gtest.h>

#include "patch_fixtures.h"
#include "platform/forms/form.h"

namespace kavolt::patch::presenters {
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

// Keeps what the forms ask of the program.
class RecordingShell : public PatcherShell {
 public:
  std::optional<std::filesystem::path> ChooseFile() override {
    asked.push_back("choose");
    return std::nullopt;
  }
  void ShowAuthor() override { asked.push_back("author"); }
  void ShowSetup() override { asked.push_back("setup"); }
  void OpenLink(const std::string& address) override { asked.push_back(address); }
  PatchProgress& OpenProgress() override {
    asked.push_back("progress");
    return progress;
  }
  void CloseProgress() override {}
  void SetBusy(bool) override {}
  void Quit() override { asked.push_back("quit"); }

  struct : PatchProgress {
    void BeginModule(const std::filesystem::path&, std::size_t) override {}
    void Line(std::size_t, const std::string&, const std::string&) override {}
  } progress;
  std::vector<std::string> asked;
};

class ClosingHost : public NoHost {
 public:
  void Close(int result) override { closed = result; }
  std::optional<int> closed;
};

TEST(PatcherForms, TheFontListOffersEachFaceOnceByItsName) {
  EXPECT_EQ(FaceNames({"Nimbus Sans [urw]", "DejaVu Sans", "Nimbus Sans [UKWN]", "宋体",
                       "Odd [Name] Here"}),
            (std::vector<std::string>{"宋体", "Nimbus Sans", "DejaVu Sans", "Odd [Name] Here"}));
}

// The binder tells of focus moving too; a button, a link or a check box acts on a click alone.
TEST(PatcherForms, FocusMovingActsOnNothing) {
  PatcherData data;
  data.author.email = "someone@example.org";
  data.author.homePage = "example.org";
  RecordingShell shell;
  test::RecordingReporter reporter;
  MainPresenter main(data, shell, "https://example.org/");
  AuthorPresenter author(data, shell);
  SetupPresenter setup(data, "app.exe", {"宋体"}, shell, reporter);
  const std::pair<forms::Presenter*, const forms::DialogTemplate*> presenters[] = {
      {&main, &MainFormTemplate()},
      {&author, &AuthorFormTemplate()},
      {&setup, &SetupFormTemplate()},
  };
  for (const auto& [presenter, dialog] : presenters) {
    forms::Form form;
    ClosingHost host;
    presenter->Attach(&form, &host);
    presenter->OnInit();
    for (const forms::ControlTemplate& control : dialog->controls) {
      for (const auto focus : {forms::Notification::FocusGained, forms::Notification::FocusLost}) {
        presenter->OnCommand(control.id, focus);
      }
    }
    EXPECT_EQ(host.closed, std::nullopt) << dialog->caption;
    presenter->Attach(nullptr, nullptr);
  }
  EXPECT_TRUE(shell.asked.empty()) << shell.asked.front();
  EXPECT_TRUE(reporter.errors.empty() && reporter.warnings.empty());
}

}  // namespace
}  // namespace kavolt::patch::presenters
