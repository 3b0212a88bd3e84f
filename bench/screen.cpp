#include "screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "journeys/support/waiting.h"
#include "support/sandbox.h"

namespace kavolt::bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Short against what is measured, long enough that asking does not take the processor from the
// program that is waited for.
constexpr auto kPoll = 1ms;
// What a window shows on this desktop until its program draws it.
constexpr Colour kUndrawn = 0x000000;

struct Seat {
  std::unique_ptr<journey::Desktop> desktop;
  std::unique_ptr<journey::Person> person;
};

// A window may go between the window manager's list and the question about it; the question then
// fails, and the window counts as not shown, where Xlib's own handler would end the process.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

Seat& TheSeat() {
  static Seat seat;
  if (!seat.desktop) {
    XSetErrorHandler(IgnoreError);
    const fs::path folder =
        fs::temp_directory_path() / ("kavolt-bench-desktop-" + std::to_string(getpid()));
    // The display that the bench runs on, where it is given one; else a desktop of its own.
    const char* display = std::getenv("DISPLAY");
    seat.desktop = display != nullptr && display[0] != '\0'
                       ? std::make_unique<journey::Desktop>(folder, display)
                       : std::make_unique<journey::Desktop>(folder);
    seat.person = std::make_unique<journey::Person>(seat.desktop->X());
  }
  return seat;
}

std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False,
                         type, &actual, &format, &count, &left, &data) == Success &&
      actual == type && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

// The box cut to the screen, where a window that reaches past its edge is seen.
journey::Box OnScreen(journey::Box box) {
  const journey::ScreenSize screen = TheDesktop().Size();
  const int right = std::min(box.x + box.width, screen.width);
  const int bottom = std::min(box.y + box.height, screen.height);
  box.x = std::max(box.x, 0);
  box.y = std::max(box.y, 0);
  box.width = std::max(right - box.x, 0);
  box.height = std::max(bottom - box.y, 0);
  return box;
}

}  // namespace

std::optional<std::string> DesktopMissing() {
  try {
    TheSeat();
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string("no desktop: ") + error.what();
  }
}

journey::Desktop& TheDesktop() { return *TheSeat().desktop; }
journey::Person& You() { return *TheSeat().person; }

journey::Environment DesktopEnvironment(bool reader) {
  journey::Environment environment = TheDesktop().ProgramEnvironment();
  if (!reader) environment.erase("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
  return environment;
}

std::optional<journey::Box> ShownWindow(pid_t process, std::string_view title) {
  Display* display = TheDesktop().X();
  const Window root = DefaultRootWindow(display);
  // The windows that the window manager has taken, as it lists them for pagers and task bars.
  for (const unsigned long window : Property(display, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
    const auto owner = Property(display, window, "_NET_WM_PID", XA_CARDINAL);
    if (owner.empty() || static_cast<pid_t>(owner[0]) != process) continue;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
      continue;
    if (TheDesktop().TitleOf(window).find(title) == std::string::npos) continue;
    if (auto place = TheDesktop().PlaceOf(window)) return place;
  }
  return std::nullopt;
}

Pixels::Pixels(const journey::Box& box) {
  const journey::Box seen = OnScreen(box);
  if (seen.width == 0 || seen.height == 0) return;
  Display* display = TheDesktop().X();
  XImage* image = XGetImage(display, DefaultRootWindow(display), seen.x, seen.y, seen.width,
                            seen.height, AllPlanes, ZPixmap);
  if (image == nullptr) return;
  colours_.reserve(static_cast<std::size_t>(seen.width) * seen.height);
  for (int y = 0; y < seen.height; ++y)
    for (int x = 0; x < seen.width; ++x) colours_.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
}

bool Pixels::Holds(const std::function<bool(Colour)>& test) const {
  return std::ranges::any_of(colours_, test);
}

std::size_t Pixels::Count(const std::function<bool(Colour)>& test) const {
  return static_cast<std::size_t>(std::ranges::count_if(colours_, test));
}

bool MostlyDrawn(const Pixels& pixels) {
  const std::size_t undrawn = pixels.Count([](Colour colour) { return colour == kUndrawn; });
  return undrawn * 2 < pixels.Size();
}

bool AwaitState(const std::function<bool()>& ready, std::chrono::milliseconds patience) {
  return journey::WaitUntil(ready, patience, kPoll);
}

std::optional<journey::Box> AwaitPainted(pid_t process, std::string_view title,
                                         const std::function<bool(const Pixels&)>& painted) {
  std::optional<journey::Box> place;
  const bool shown = AwaitState([&] {
    place = ShownWindow(process, title);
    return place && painted(Pixels(*place));
  });
  return shown ? place : std::nullopt;
}

bool FocusOn(pid_t process, const journey::Query& query) {
  std::optional<journey::Accessible> control;
  std::optional<journey::Box> place;
  if (!AwaitState([&] {
        const auto application = journey::ApplicationOf(process);
        if (application) control = application->Find(query);
        if (control) place = control->Place();
        return place.has_value();
      }))
    return false;
  You().Click(place->CentreX(), place->CentreY());
  return AwaitState([&] { return control->Focused(); });
}

namespace {

constexpr char kReadyFile[] = "ready.txt";
constexpr char kWithoutTips[] = "[Tips]\nStartUp=0\n";
const journey::Query kStatement{"text", "Statement"};
constexpr int kAttempts = 3;
constexpr auto kRetypeAfter = 5s;

}  // namespace

std::string ActiveTitle() {
  Display* display = TheDesktop().X();
  const auto active =
      Property(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active.empty() || active[0] == 0 ? std::string() : TheDesktop().TitleOf(active[0]);
}

DesktopKavolt::DesktopKavolt(std::string_view setup) {
  if (const auto missing = DesktopMissing()) {
    Fail(*missing);
    return;
  }
  test::WriteFile("user/kavolt.ini", kWithoutTips);
  fs::remove(kReadyFile);
  test::WriteFile("setup.kgs", std::string(setup) + "\nfile.open(" + kReadyFile +
                                   ",1); file.lwrite(\"ready\"); file.close()\n");
  process_ = std::make_unique<journey::Process>(
      test::ProgramPath("kavolt").string(),
      std::vector<std::string>{"--user-dir", "user", "setup.kgs"}, DesktopEnvironment(true),
      fs::current_path() / "kavolt");
  if (!AwaitState([] { return fs::exists(kReadyFile); })) {
    Fail("kavolt did not run its set-up: " + process_->Errors());
  } else if (!FocusOn(Id(), kStatement)) {
    Fail("the command window did not take the keyboard");
  }
}

bool DesktopKavolt::Fail(std::string problem) {
  problem_ = std::move(problem);
  return false;
}

// Keys typed while kavolt still finishes the last request may be lost, as a person's would; the
// person then types the statement again over what the field shows.
bool DesktopKavolt::Prepare(const std::string& statement) {
  const auto application = journey::ApplicationOf(Id());
  const auto field = application ? application->Find(kStatement) : std::nullopt;
  if (!field) return Fail("no command window");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    You().Key("ctrl+a");
    You().Type(statement);
    if (AwaitState([&] { return field->Text() == statement; }, kRetypeAfter)) return true;
  }
  return Fail("the command window shows \"" + field->Text() + "\", not " + statement);
}

void DesktopKavolt::Request() const { You().Key("Return"); }

bool DesktopKavolt::Close(std::string_view title) {
  if (!AwaitState([&] { return ActiveTitle().find(title) != std::string::npos; }))
    return Fail("the window did not take the keyboard");
  You().Key("alt+F4");
  if (!AwaitState([&] { return !ShownWindow(Id(), title); })) return Fail("the window stays");
  if (!FocusOn(Id(), kStatement)) return Fail("the command window did not take the keyboard");
  return true;
}

void TimeRequests(benchmark::State& state, DesktopKavolt& kavolt, const std::string& statement,
                  std::string_view title, const std::function<bool(const Pixels&)>& painted) {
  for (auto _ : state) {
    state.PauseTiming();
    const bool ready = kavolt.Problem().empty() && kavolt.Prepare(statement);
    state.ResumeTiming();
    if (!ready) return state.SkipWithError(kavolt.Problem().c_str());
    kavolt.Request();
    const bool shown = AwaitPainted(kavolt.Id(), title, painted).has_value();
    state.PauseTiming();
    if (!shown) return state.SkipWithError("the window did not show");
    if (!kavolt.Close(title)) return state.SkipWithError(kavolt.Problem().c_str());
    state.ResumeTiming();
  }
}

}  // namespace kavolt::bench
