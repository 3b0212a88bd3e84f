#include "journeys/support/journey.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <utility>

#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

namespace fs = std::filesystem;

// Where the journeys keep their folders and the pictures of failed steps: beside the build's
// programs, so that a failure can be looked at after the run.
fs::path JourneysFolder() {
  return test::ProgramPath("kavolt").parent_path().parent_path() / "journeys";
}

std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

// One desktop for the process: the accessibility library keeps the bus it first met, so the
// journeys of one process share it, each with the programs it starts.
struct Seat {
  std::unique_ptr<Desktop> desktop;
  std::unique_ptr<Person> person;
};

Seat& TheSeat() {
  static Seat seat;
  if (!seat.desktop) {
    seat.desktop =
        std::make_unique<Desktop>(JourneysFolder() / "desktops" / std::to_string(getpid()));
    seat.person = std::make_unique<Person>(seat.desktop->X());
  }
  return seat;
}

bool SamePlace(const Box& a, const Box& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool Within(const Box& inner, const Box& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Whether `shown`, the window that a person sees at a control's middle, is the window that holds
// the control. A framed window is the control's top level, the window that the application holds
// (a worksheet inside the main window is part of the main window's), and the bus and the X server
// tell the same title and place for it. A pop-up, such as an open menu or the list of a combo
// box, holds the menu or list that the control is in: one of the control's ancestors lies within
// the pop-up, where a control of a window under it has a pane or the window itself about it.
bool HoldsControl(const ShownWindow& shown, const Accessible& control) {
  Accessible holder = control;
  for (auto parent = holder.Parent(); parent; holder = *std::exchange(parent, parent->Parent())) {
    const auto place = parent->Place();
    if (!shown.framed && place && Within(*place, shown.place)) return true;
    if (parent->Role() != "application") continue;
    // A pop-up of its own, such as a menu opened at the pointer, is a top level itself.
    const auto window = holder.Place();
    if (!window) return false;
    if (!shown.framed) return Within(*window, shown.place);
    return SamePlace(*window, shown.place) && holder.Name() == shown.title;
  }
  return false;
}

// Whether a person sees the window that holds `control` of `program` at the middle of `place`;
// `shown` is what they see there.
bool InSightAt(const Desktop& screen, const Program& program, const Accessible& control,
               const Box& place, std::optional<ShownWindow>& shown) {
  shown = screen.WindowAt(place.CentreX(), place.CentreY());
  const auto application = program.Application();
  return application && shown && shown->process == application->ProcessId() &&
         HoldsControl(*shown, control);
}

std::string Describe(const std::optional<ShownWindow>& shown) {
  if (!shown) return "no program's window";
  const Box& place = shown->place;
  return std::string(shown->framed ? "the window \"" + shown->title + "\"" : "a pop-up") +
         " of process " + std::to_string(shown->process) + " at " + std::to_string(place.x) + "," +
         std::to_string(place.y) + " of " + std::to_string(place.width) + "x" +
         std::to_string(place.height);
}

// The start-up tip asks to be closed before anything else; most journeys are not about it.
constexpr std::string_view kWithoutTips = "[Tips]\nStartUp=0\n";

}  // namespace

std::optional<Accessible> Program::Application() const { return ApplicationOf(process_->Id()); }

std::optional<Accessible> Program::Find(const Query& query) const {
  const auto application = Application();
  if (!application) return std::nullopt;
  if (query.window.empty()) return application->Find(query);
  for (const auto& window : application->Children()) {
    if (window.Showing() && window.Name() == query.window) return window.Find(query);
  }
  return std::nullopt;
}

Desktop& Journey::Screen() { return *TheSeat().desktop; }
Person& Journey::You() { return *TheSeat().person; }

void Journey::SetUp() {
  folder_ = JourneysFolder() / TestName();
  fs::remove_all(folder_);
  fs::create_directories(UserFolder());
  TheSeat();
}

void Journey::TearDown() {
  if (HasFailure()) {
    const fs::path picture = JourneysFolder() / (TestName() + ".png");
    Screen().SavePicture(picture);
    ADD_FAILURE() << "the journey failed at step \"" << step_ << "\"; the screen is in "
                  << picture.string() << "\n"
                  << Screen().Describe();
  }
  programs_.clear();
}

Program& Journey::Start(const std::string& name, const std::vector<std::string>& arguments,
                        const Environment& changes) {
  Step("start " + name);
  auto environment = Screen().ProgramEnvironment();
  for (const auto& [variable, value] : changes) environment.insert_or_assign(variable, value);
  environment["PWD"] = folder_.string();
  const fs::path program = test::ProgramPath(name);
  // The program starts in the journey's folder, as from a terminal opened there.
  std::vector<std::string> shell{"-c", "cd \"$0\" && exec \"$@\"", folder_.string(),
                                 program.string()};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  programs_.push_back(std::make_unique<Program>(std::make_unique<Process>(
      "/bin/sh", shell, environment, folder_ / (name + std::to_string(programs_.size())))));
  return *programs_.back();
}

Program& Journey::StartKavolt(const std::vector<std::string>& arguments, bool tips) {
  if (!tips) std::ofstream(UserFolder() / "kavolt.ini") << kWithoutTips;
  std::vector<std::string> all{"--user-dir", UserFolder().string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return Start("kavolt", all);
}

Program& Journey::StartKavoltWith(std::string_view statements) {
  Program& kavolt = StartKavolt();
  Step("type statements");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type(statements);
  return kavolt;
}

void Journey::Step(std::string description) { step_ = std::move(description); }

Accessible Journey::Expect(const Program& program, const Query& query,
                           std::chrono::milliseconds patience) {
  const auto found = WaitFor<Accessible>([&] { return program.Find(query); }, patience);
  if (found) return *found;
  const auto application = program.Application();
  ADD_FAILURE() << "at step \"" << step_ << "\": no " << query.role << " \"" << query.name
                << "\" showed; the program shows:\n"
                << (application ? application->Outline() : std::string("nothing on the bus"));
  throw std::runtime_error("step failed: " + step_);
}

void Journey::ExpectGone(const Program& program, const Query& query,
                         std::chrono::milliseconds patience) {
  ExpectState([&] { return !program.Find(query); }, query.role + " \"" + query.name + "\" to go",
              patience);
}

void Journey::ExpectState(const std::function<bool()>& ready, const std::string& what,
                          std::chrono::milliseconds patience) {
  if (WaitUntil(ready, patience)) return;
  ADD_FAILURE() << "at step \"" << step_ << "\": waited in vain for " << what;
  throw std::runtime_error("step failed: " + step_);
}

Box Journey::PlaceInSight(const Program& program, const Accessible& control,
                          const std::string& what) {
  // A window that has just shown may not be mapped yet, or still be moved by the window manager:
  // the place counts once it holds still between two looks and the control's own window is what
  // a person sees there. A window that another covers must be brought to the front first.
  std::optional<Box> place;
  std::optional<Box> before;
  std::optional<ShownWindow> shown;
  const bool inSight = WaitUntil([&] {
    before = std::exchange(place, control.Place());
    if (!control.Enabled() || !place || !before || !SamePlace(*place, *before)) return false;
    return InSightAt(Screen(), program, control, *place, shown);
  });
  if (inSight) return *place;
  ADD_FAILURE() << "at step \"" << step_ << "\": waited in vain for " << what
                << " to be enabled, still and in sight on the screen; its middle shows "
                << Describe(shown);
  throw std::runtime_error("step failed: " + step_);
}

bool Journey::InSight(const Program& program, const Accessible& control) {
  const auto place = control.Place();
  std::optional<ShownWindow> shown;
  return place && InSightAt(Screen(), program, control, *place, shown);
}

void Journey::ClickOn(const Program& program, const Query& query) {
  const Box place =
      PlaceInSight(program, Expect(program, query), query.role + " \"" + query.name + "\"");
  You().Click(place.CentreX(), place.CentreY());
}

void Journey::FocusOn(const Program& program, const Query& query) {
  ClickOn(program, query);
  Accessible control = Expect(program, query);
  ExpectState([&] { return control.Focused(); },
              query.role + " \"" + query.name + "\" to have the keyboard");
}

void Journey::TypeInto(const Program& program, const Query& query, std::string_view text) {
  FocusOn(program, query);
  You().Key("ctrl+a");
  You().Type(text);
}

void Journey::Tick(const Program& program, const Query& box) {
  if (!Expect(program, box).Checked()) ClickOn(program, box);
  ExpectState([&] { return Expect(program, box).Checked(); },
              box.role + " \"" + box.name + "\" ticked");
}

Accessible Journey::ExpectKeyboardIn(const Program& program, const Query& window) {
  Accessible found = Expect(program, window);
  std::optional<Accessible> focused;
  ExpectState(
      [&] {
        if (found.Focused()) return true;
        found.Walk([&](const Accessible& object, int) {
          if (object.Focused()) focused = object;
          return !focused;
        });
        return focused.has_value();
      },
      window.role + " \"" + window.name + "\" to take the keyboard");
  return found;
}

namespace {

// Whether a screen reader would say the name as a word a person uses: not the id that tests know
// a control by, nor a raw tab, nor question marks in place of what could not be shown.
bool SaidInWords(const std::string& name) {
  static const std::regex kIdName("c[0-9]+");
  return !std::regex_match(name, kIdName) && name.find('\t') == std::string::npos &&
         name.find("???") == std::string::npos;
}

// The controls that a screen reader cannot name, one a line by role and name: a control that
// takes the keys or a cell without a name, and any showing object whose name is no words.
std::string Nameless(const Program& program) {
  std::string nameless;
  if (const std::optional<Accessible> application = program.Application()) {
    application->Walk([&](const Accessible& object, int) {
      const std::string role = object.Role();
      const std::string name = object.Name();
      const bool reached = object.Focusable() || role == "table cell";
      if ((reached && name.empty()) || !SaidInWords(name)) {
        nameless += role + " \"" + name + "\"\n";
      }
      return true;
    });
  }
  return nameless;
}

}  // namespace

void Journey::ExpectEveryControlNamed(const Program& program) {
  std::string nameless;
  try {
    ExpectState(
        [&] {
          nameless = Nameless(program);
          return nameless.empty();
        },
        "every control to have a name");
  } catch (...) {
    ADD_FAILURE() << "controls without a name in words:\n" << nameless;
    throw;
  }
}

void Journey::RaiseKavolt(const Program& kavolt) {
  Step("bring the application's window to the front");
  const auto bar = Expect(kavolt, {"frame", "Kavolt 1.0"}).Find({"menu bar", ""});
  const auto box = bar ? bar->Place() : std::nullopt;
  if (!box) throw std::runtime_error("no menu bar of the application to click");
  You().Click(box->x + box->width - 10, box->CentreY());
}

std::string Journey::Evaluate(const Program& kavolt, std::string_view expression,
                              std::chrono::milliseconds patience) {
  Step("ask for " + std::string(expression));
  FocusOn(kavolt, {"text", "Statement"});
  return TypeQuestion(expression, patience);
}

std::string Journey::EvaluateByKeys(const Program& kavolt, std::string_view expression) {
  Step("ask by the keys for " + std::string(expression));
  You().Key("alt+3");
  const Accessible statement = Expect(kavolt, {"text", "Statement"});
  ExpectState([&] { return statement.Focused(); }, "the Statement line to have the keyboard");
  return TypeQuestion(expression);
}

std::string Journey::TypeQuestion(std::string_view expression, std::chrono::milliseconds patience) {
  const std::string file = "answer" + std::to_string(++answers_) + ".txt";
  You().Type("file.open(" + file + ",1); file.lwrite(\"$(" + std::string(expression) +
             ")\"); file.close()\n");
  std::string answer;
  ExpectState(
      [&] {
        if (!fs::exists(folder_ / file)) return false;
        answer = test::ReadFile(folder_ / file);
        return answer.ends_with('\n');
      },
      file + " to be written", patience);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  return answer;
}

void Journey::Picture(const Program& program, const Query& window, std::string_view name) {
  const char* folder = std::getenv("KAVOLT_SCREENSHOTS");
  if (folder == nullptr || *folder == '\0') return;
  Step("take a picture of " + window.name);
  Accessible shown = Expect(program, window);
  std::optional<Box> place;
  ExpectState([&] { return (place = shown.Place()).has_value(); }, window.name + " on the screen");
  fs::create_directories(folder);
  const fs::path picture = fs::path(folder) / (std::string(name) + ".png");
  // The window is drawn once two looks at it find the same picture.
  std::string before;
  ExpectState(
      [&] {
        if (!Screen().SaveWindowPicture(place->CentreX(), place->CentreY(), picture)) return false;
        return std::exchange(before, test::ReadFile(picture)) == before;
      },
      window.name + " to be drawn");
}

void Journey::PickMenu(const Program& program, const std::vector<std::string>& path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    Step("pick " + path[i] + " in the menu");
    ClickOn(program, {"menu item", path[i]});
  }
}

}  // namespace kavolt::journey
