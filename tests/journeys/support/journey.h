// The fixture of every journey: a desktop of its own, a person at it, and the programs the person
// starts. A journey names its steps; when one fails, the message names it and a picture of the
// screen stays in the build folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "journeys/support/accessible.h"
#include "journeys/support/desktop.h"
#include "journeys/support/person.h"
#include "journeys/support/process.h"
#include "journeys/support/waiting.h"

namespace kavolt::journey {

// What kavolt's status line says while a statement of its command window runs.
inline constexpr char kStatementRuns[] = "A statement runs. Press Esc to stop it.";

// A program of the product as the person started it, with what its windows show on the bus.
class Program {
 public:
  Program(std::unique_ptr<Process> process) : process_(std::move(process)) {}

  Process& Itself() { return *process_; }
  // The program as the accessibility bus sees it, once it has shown itself there.
  std::optional<Accessible> Application() const;
  // The first showing object of the program that matches.
  std::optional<Accessible> Find(const Query& query) const;

 private:
  std::unique_ptr<Process> process_;
};

class Journey : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The folder that the journey works in: the programs' working folder and their user folder.
  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path UserFolder() const { return folder_ / "user"; }

  // Starts a program of the product, by its name in the build's bin folder, in Folder(), with
  // the desktop's environment and `changes` to it.
  Program& Start(const std::string& name, const std::vector<std::string>& arguments = {},
                 const Environment& changes = {});
  // `kavolt` with its own user folder, where the start-up tip is turned off unless `tips`.
  Program& StartKavolt(const std::vector<std::string>& arguments = {}, bool tips = false);
  // `kavolt` as above, with `statements` typed into its command window.
  Program& StartKavoltWith(std::string_view statements);

  // What the journey is doing now; a failure names it.
  void Step(std::string description);

  // Waits until `query` shows in `program`, and fails the step with what is there if it does
  // not. Returns the object found.
  Accessible Expect(const Program& program, const Query& query,
                    std::chrono::milliseconds patience = kPatience);
  // Waits until nothing of `program` matches `query`.
  void ExpectGone(const Program& program, const Query& query,
                  std::chrono::milliseconds patience = kPatience);
  // Waits until `ready` holds, and fails the step with `what` if it does not.
  void ExpectState(const std::function<bool()>& ready, const std::string& what,
                   std::chrono::milliseconds patience = kPatience);

  // Whether a person sees the control's own window at its middle, not another window over it.
  bool InSight(const Program& program, const Accessible& control);
  // Where a control is once a person can see it there: enabled, no longer moving, and its own
  // window at its middle, not another window of this program or of another one.
  Box PlaceInSight(const Program& program, const Accessible& control, const std::string& what);
  // The person clicks a control in the middle of it, once it is in sight.
  void ClickOn(const Program& program, const Query& query);
  // The person clicks into a control and waits until it has the keyboard.
  void FocusOn(const Program& program, const Query& query);
  // Replaces the text of a field with `text`, typed, as a person selects what is there first.
  void TypeInto(const Program& program, const Query& query, std::string_view text);
  // Ticks a check box unless it is ticked already, and waits until it shows the tick.
  void Tick(const Program& program, const Query& box);
  // Waits until a control of the window that matches `window` has the keyboard: a dialog that
  // has just opened takes it before it takes keys.
  Accessible ExpectKeyboardIn(const Program& program, const Query& window);
  // Waits until a screen reader can name, in words, every control of the program that a person can
  // reach with the keys and every cell of its tables: not by nothing and not by the id that tests
  // know a control by.
  void ExpectEveryControlNamed(const Program& program);
  // Opens a menu of the program's menu bar and picks an item, each by its name.
  void PickMenu(const Program& program, const std::vector<std::string>& path);

  // Brings kavolt's window, which the editor's covers, to the front: a click on the empty end of
  // its menu bar.
  void RaiseKavolt(const Program& kavolt);

  // Types into kavolt's command window statements that write `$(expression)` to a file, as a
  // person who checks a value would, and returns what the file says once it is written.
  std::string Evaluate(const Program& kavolt, std::string_view expression,
                       std::chrono::milliseconds patience = kPatience);
  // The same by the keys alone: the command window's key brings them to the Statement line.
  std::string EvaluateByKeys(const Program& kavolt, std::string_view expression);

  // Under `make screenshots` (KAVOLT_SCREENSHOTS names a folder), saves the window that matches
  // `window` as the person sees it, with the window manager's frame, as NAME.png there.
  void Picture(const Program& program, const Query& window, std::string_view name);

  Desktop& Screen();
  Person& You();

 private:
  // Types the statements of Evaluate into the Statement line, which has the keys.
  std::string TypeQuestion(std::string_view expression,
                           std::chrono::milliseconds patience = kPatience);

  std::filesystem::path folder_;
  std::string step_ = "start";
  std::vector<std::unique_ptr<Program>> programs_;
  int answers_ = 0;
};

}  // namespace kavolt::journey
