// The fitter window without its widgets: which page is current, when a switch is allowed, the
// modes, where the tool-bar buttons sit, which commands are enabled and what the title says.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fit/pages/page_table.h"

namespace kavolt::fit {

// What the window's rules ask of the fit.
struct FitFacts {
  bool hasFunctions = false;  // the function table is not empty
  bool hasCurrent = false;    // a current function
  int independentCount = 0;   // of the current function
  int duplicates = -1;        // its Number Of Duplicates
  int replicaCount = 0;
  bool categoryLocked = false;  // the category's SaveOption is set
  bool functionUsable = false;  // the fit's function passes its check
  bool datasetsValid = false;
};

// What the window asks of the pages and the engine.
class PageServices {
 public:
  virtual ~PageServices() = default;
  // `checked` asks also for the function's and the datasets' checks, which report what fails.
  virtual FitFacts Facts(bool checked) const = 0;
  // The dataset choice, which may move the target page; `ask` lets it put questions.
  virtual PageCommand SelectDatasets(bool ask, PageCommand target) = 0;
  // Whether the user may leave a page, asked of the page's own check.
  virtual bool ConfirmLeave(PageCommand page) = 0;
  // Ends an open fitting session, asking first when `prompt` and it has iterated; false keeps it.
  virtual bool EndSession(bool prompt) = 0;
  // Reads a page back and lets it go; false when it refuses to be closed.
  virtual bool ClosePage(PageCommand page) = 0;
  virtual bool CreatePage(PageCommand page) = 0;
  virtual void DestroyPage() = 0;
  // Reads a page back for saving, without closing it; false when its input is invalid.
  virtual bool ReadPageBack(PageCommand page) = 0;
  // Writes the current function to its file, or through a file dialog; false when nothing was
  // written.
  virtual bool SaveFunction(bool saveAs) = 0;
  // A definition page that refused to close leaves its working copy current; the function of the
  // table takes its place again.
  virtual void RestoreTableFunction() = 0;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Where a window of this place and size lies wholly on the screen: moved in from the edges it
// passed, its size kept; at the screen's corner where it is larger than the screen.
PixelRect KeptOnScreen(PixelRect window, PixelRect screen);

struct ButtonPlace {
  PageCommand command;
  PixelRect rect;
  bool visible;
};

// Where the advanced layout puts its parts, for the tool bar on or off.
struct ToolbarGeometry {
  int backgroundY;  // the page background
  int statusY;      // the status line and the Basic Mode button
  int pageAreaY;
  int heightChange;  // of the window and its largest tracking size
};

struct CommandState {
  int id;
  bool enabled;
};

// What the window shows after one of its commands, which the model has carried out.
enum class CommandEffect {
  None,
  PageMenuCommand,  // the selection page runs it; then the command states change
  CommandStates,    // the command states change
  About,
  ResetFitter,
  CloseWindow,
  ModeSwitched,  // the page command to post is `page`; the layout and the hint follow the mode
  ToolbarToggled,
  MenuChanged,
  PageBuilt,  // a page was built: the basic layout and the command states follow it
  PageKept,
};

struct CommandOutcome {
  CommandEffect effect = CommandEffect::None;
  PageCommand page = PageCommand::None;
};

// What the script asks of the window.
enum class Opening { Closed, Raised, Opened };

struct WindowState {
  PageCommand current = PageCommand::SelectFunction;
  bool windowOpen = false;
  bool pageOpen = false;
  bool basicMode = false;
  bool fullMenu = false;  // the short menu until the person asks for more
  bool toolbar = true;
  bool pendingSwitch = false;   // rebuild the page even when its command is the current one
  bool formFileSwitch = false;  // the definition page swaps between its form and its file text
  bool readBack = false;
  bool saved = false;
  PixelRect savedRect;  // width and height 0: none is kept
};

class FitterWindowModel {
 public:
  explicit FitterWindowModel(PageServices& services) : services_(services) {}

  WindowState& State() { return state_; }
  const WindowState& State() const { return state_; }

  // The script's request by page name; for Opened the caller shows the window.
  Opening OpenPage(std::string_view name);
  void SetStartPage(PageCommand command);
  // The window exists: the first page to show.
  void FirstOpening();

  // A command of the window's menu, tool bar or buttons.
  CommandOutcome RunCommand(int id);
  // A page command from a button or the menu; true when a page was built.
  bool SwitchPage(int command);
  // Toggles the mode and answers the page command to post.
  PageCommand SwitchMode();
  void Close();
  // Reads the page back and writes the function; 1 when the page could not be read.
  int SaveCurrentFunction(bool saveAs);

  std::vector<CommandState> CommandStates() const;
  std::string Title(int command) const;
  std::string Title() const { return Title(static_cast<int>(state_.current)); }

 private:
  bool CheckLeave();
  bool CheckNewFunctionAllowed(PageCommand target);
  std::optional<PageCommand> ChooseTarget(PageCommand id);
  bool ShowPage(PageCommand target);
  bool RebuildCurrent();

  PageServices& services_;
  WindowState state_;
};

// The buttons in the advanced layout: `area` is the page area's frame in client pixels.
std::vector<ButtonPlace> LayoutToolbar(PixelRect area, bool fullMenu, bool toolbar);

// `backgroundHeight` and `areaHeight` are those of the page background and the page area. A
// toggle grows the window back; a layout only shrinks it.
ToolbarGeometry PlaceForToolbar(int backgroundHeight, int areaHeight, bool toolbar, bool toggle);

inline constexpr int kToolbarHeight = 32;
inline constexpr int kButtonSize = 25;

}  // namespace kavolt::fit
