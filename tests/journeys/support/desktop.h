// A desktop of its own for a journey: a virtual X server with a window manager, a session bus
// with the accessibility bus that screen readers use, and private folders for what programs keep.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journeys/support/accessible.h"
#include "journeys/support/process.h"

typedef struct _XDisplay Display;

namespace kavolt::journey {

// A program's own window as the X server shows it: the client window inside the window manager's
// frame, or a pop-up (a menu, a list that drops down) that the window manager leaves unframed.
struct ShownWindow {
  pid_t process = 0;
  std::string title;
  Box place;
  bool framed = true;
};

// The buttons that a window asks the window manager to put on its frame beside the close box.
struct FrameButtons {
  bool minimise = false;
  bool maximise = false;
  bool operator==(const FrameButtons&) const = default;
};

struct ScreenSize {
  int width = 1280;
  int height = 1024;
};

class Desktop {
 public:
  // Starts everything in `folder`, which holds the desktop's private folders; throws when a part
  // cannot be started. This process then talks to that X server and bus.
  explicit Desktop(const std::filesystem::path& folder, ScreenSize size = {});
  // The X display of that name instead, with the window manager that runs on it and the session
  // bus of this process's environment, where it has one; the screen is as large as the display's.
  Desktop(const std::filesystem::path& folder, const std::string& display);
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  ~Desktop();

  // What a program started on this desktop is given, as a session gives its programs.
  const Environment& ProgramEnvironment() const { return environment_; }
  Display* X() const { return display_; }
  ScreenSize Size() const { return size_; }

  // What a failing journey reports of the desktop: whether the window manager still runs, and the
  // top-level windows with their state.
  std::string Describe();

  // The whole screen as a PNG file.
  void SavePicture(const std::filesystem::path& path) const;
  // The window that the window manager framed around the point (x, y), with its title bar and
  // border, as a PNG file; false when no window is there.
  bool SaveWindowPicture(int x, int y, const std::filesystem::path& path) const;
  // The program's window that a person sees at (x, y); nothing where no program's window is, or
  // where the point is on a frame's title bar or border.
  std::optional<ShownWindow> WindowAt(int x, int y) const;
  // The buttons that the window of this title asks for in its window manager hints; nothing
  // while the window manager manages no window of that title.
  std::optional<FrameButtons> ButtonsAskedBy(const std::string& title) const;
  // The colour of one point of the screen, as 0xRRGGBB.
  std::uint32_t ColourAt(int x, int y) const;
  // The colours of an area of the screen, row after row; empty where the area is not on it.
  std::vector<std::uint32_t> ColoursIn(const Box& area) const;
  // An X window's box on the screen, and its title as the window manager shows it.
  std::optional<Box> PlaceOf(unsigned long window) const;
  std::string TitleOf(unsigned long window) const;
  // What the clipboard holds as `type` (such as "image/png"), asked of its owner as a program
  // that pastes asks; nothing when no program owns the clipboard or it holds no such thing.
  std::optional<std::string> Clipboard(const std::string& type) const;

 private:
  void PrepareFolders(const std::filesystem::path& folder);
  void OpenDisplay(const std::string& name);
  void StartXServer(const std::filesystem::path& folder);
  void StartSessionBus();
  void StartWindowManager(const std::filesystem::path& folder);
  bool SaveArea(int x, int y, int width, int height, const std::filesystem::path& path) const;
  // The frame of the window manager, a child of the root, that a person sees at (x, y).
  std::optional<unsigned long> FrameAt(int x, int y) const;

  std::filesystem::path folder_;
  ScreenSize size_;
  Environment environment_;
  std::unique_ptr<Process> xServer_;
  std::unique_ptr<Process> bus_;
  std::unique_ptr<Process> windowManager_;
  Display* display_ = nullptr;
};

}  // namespace kavolt::journey
