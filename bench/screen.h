// The screen as a person sees it, for the rows that time a person's wait: one desktop for the
// whole run (a virtual X server under the window manager), the windows that the window manager
// has taken, and the colours that they show.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journeys/support/accessible.h"
#include "journeys/support/desktop.h"
#include "journeys/support/person.h"

namespace kavolt::bench {

using Colour = std::uint32_t;  // 0xRRGGBB

// Why the desktop cannot be had (a part of it is not installed, or did not start); nothing once it
// runs. The rows that need it ask first and are not run without it.
std::optional<std::string> DesktopMissing();
journey::Desktop& TheDesktop();
journey::Person& You();

// What the programs are given: the desktop's session, without the screen reader's switch where
// `reader` is false, since a person without one does not pay for it.
journey::Environment DesktopEnvironment(bool reader);

// A program's window once the window manager has taken it and shows it: the client area on the
// screen. The title holds `title`.
std::optional<journey::Box> ShownWindow(pid_t process, std::string_view title);

// The screen's colours over a box, read at once.
class Pixels {
 public:
  explicit Pixels(const journey::Box& box);
  bool Holds(const std::function<bool(Colour)>& test) const;
  std::size_t Count(const std::function<bool(Colour)>& test) const;
  std::size_t Size() const { return colours_.size(); }

 private:
  std::vector<Colour> colours_;
};

// Whether the program has drawn the window: until it does, the window shows black, and no window
// here is mostly black once drawn.
bool MostlyDrawn(const Pixels& pixels);

// A patience that no program here needs.
inline constexpr std::chrono::milliseconds kPatience{60'000};

// Asks `ready` again and again, with a pause far shorter than what is measured, until it holds:
// the time taken is then the wait that is measured. False when it has not held in time.
bool AwaitState(const std::function<bool()>& ready, std::chrono::milliseconds patience = kPatience);

// Until the window of `process` with `title` shows colours that pass `painted`; its box.
std::optional<journey::Box> AwaitPainted(pid_t process, std::string_view title,
                                         const std::function<bool(const Pixels&)>& painted);

// Clicks the control, as a person does, and waits until it has the keyboard.
bool FocusOn(pid_t process, const journey::Query& query);

// The title of the window that has the keyboard, as the window manager says.
std::string ActiveTitle();

// kavolt on the desktop, ready for a person's request: it has run `setup`, a script that makes
// what the request needs, and its command window has the keyboard. It ends with the object.
class DesktopKavolt {
 public:
  explicit DesktopKavolt(std::string_view setup);

  // Empty once kavolt is ready, else what went wrong.
  const std::string& Problem() const { return problem_; }
  pid_t Id() const { return process_->Id(); }

  // Types a statement into the command window, all but its Enter; false unless the field shows
  // it whole, so that the Enter that follows is all that is left for kavolt to take.
  bool Prepare(const std::string& statement);
  // The person's request: the Enter.
  void Request() const;
  // Closes the window whose title holds `title`, as a person does with the window manager's key,
  // and gives the command window the keyboard again.
  bool Close(std::string_view title);

 private:
  bool Fail(std::string problem);

  std::unique_ptr<journey::Process> process_;
  std::string problem_;
};

// Times rounds of one request in kavolt's command window: the statement is typed outside the
// time, and its Enter is timed until the window whose title holds `title` shows what `painted`
// looks for. The window is closed again outside the time.
void TimeRequests(benchmark::State& state, DesktopKavolt& kavolt, const std::string& statement,
                  std::string_view title, const std::function<bool(const Pixels&)>& painted);

}  // namespace kavolt::bench
