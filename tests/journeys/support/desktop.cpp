#include "journeys/support/desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "journeys/support/waiting.h"

namespace kavolt::journey {
namespace {

namespace fs = std::filesystem;

// A program that announces itself on a descriptor it is handed: the X server its display
// number, the bus its address. `Read` returns the first line once it is written.
class Announcement {
 public:
  Announcement() {
    if (pipe2(ends_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for a start-up notice");
  }
  ~Announcement() {
    Close(ends_[0]);
    Close(ends_[1]);
  }
  int Writer() const { return ends_[1]; }
  std::string Read() {
    Close(ends_[1]);  // else the read would never see the end of a program that failed
    std::string line;
    char c = 0;
    while (read(ends_[0], &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

 private:
  static void Close(int& end) {
    if (end >= 0) close(end);
    end = -1;
  }
  int ends_[2] = {-1, -1};
};

std::unique_ptr<Process> StartAnnouncing(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const Environment& environment, const fs::path& log,
                                         std::string& announced) {
  Announcement notice;
  auto process = std::make_unique<Process>(program, arguments, environment, log, notice.Writer());
  announced = notice.Read();
  if (announced.empty()) throw std::runtime_error(program + " did not start");
  return process;
}

bool WindowManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const int read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                      XA_WINDOW, &type, &format, &count, &left, &data);
  if (data != nullptr) XFree(data);
  return read == Success && type == XA_WINDOW && count == 1;
}

// A property of 32-bit items, which Xlib hands over as longs.
std::vector<long> LongsOf(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  constexpr long kItems = 1024;
  std::vector<long> items;
  if (XGetWindowProperty(display, window, property, 0, kItems, False, AnyPropertyType, &type,
                         &format, &count, &left, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* first = reinterpret_cast<const long*>(data);
    items.assign(first, first + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

// A window's children, bottom first.
std::vector<Window> ChildrenOf(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  if (XQueryTree(display, window, &root, &parent, &children, &count))
    found.assign(children, children + count);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

Desktop::Desktop(const fs::path& folder, ScreenSize size) : folder_(folder), size_(size) {
  PrepareFolders(folder);
  StartXServer(folder);
  StartSessionBus();
  StartWindowManager(folder);
}

Desktop::Desktop(const fs::path& folder, const std::string& display) : folder_(folder) {
  PrepareFolders(folder);
  OpenDisplay(display);
  const int screen = DefaultScreen(display_);
  size_ = {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
  if (environment_.find("DBUS_SESSION_BUS_ADDRESS") == environment_.end()) StartSessionBus();
  if (!WindowManagerRuns(display_))
    throw std::runtime_error("no window manager runs on " + display);
}

void Desktop::PrepareFolders(const fs::path& folder) {
  fs::create_directories(folder / "runtime");
  fs::permissions(folder / "runtime", fs::perms::owner_all);
  environment_ = CurrentEnvironment({
      {"XDG_RUNTIME_DIR", (folder / "runtime").string()},
      {"XDG_CONFIG_HOME", (folder / "config").string()},
      {"QT_QPA_PLATFORM", "xcb"},
      // Qt's own switch for what a screen reader's start turns on; nothing of the product's.
      {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
  });
  environment_.erase("WAYLAND_DISPLAY");
  // The journey takes the pictures, as a person sees the windows; the programs take none.
  environment_.erase("KAVOLT_SCREENSHOTS");
}

void Desktop::OpenDisplay(const std::string& name) {
  environment_["DISPLAY"] = name;
  setenv("DISPLAY", name.c_str(), 1);
  display_ = XOpenDisplay(name.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open the display " + name);
}

Desktop::~Desktop() {
  windowManager_.reset();
  if (display_ != nullptr) XCloseDisplay(display_);
  bus_.reset();
  xServer_.reset();
  // The servers' folders and logs; a failed journey keeps its own folder and picture elsewhere.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void Desktop::StartXServer(const fs::path& folder) {
  const std::string screen =
      std::to_string(size_.width) + "x" + std::to_string(size_.height) + "x24";
  const std::string handedOver = std::to_string(Process::kHandedOver);
  std::string number;
  xServer_ = StartAnnouncing("Xvfb",
                             {"-displayfd", handedOver, "-nolisten", "tcp", "-screen", "0", screen},
                             environment_, folder / "xvfb", number);
  const std::string name = ":" + number;
  OpenDisplay(name);
}

void Desktop::StartSessionBus() {
  std::string address;
  bus_ = StartAnnouncing(
      "dbus-daemon",
      {"--session", "--nofork", "--print-address=" + std::to_string(Process::kHandedOver)},
      environment_, fs::path(environment_["XDG_RUNTIME_DIR"]) / "bus", address);
  environment_["DBUS_SESSION_BUS_ADDRESS"] = address;
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

void Desktop::StartWindowManager(const fs::path& folder) {
  windowManager_ = std::make_unique<Process>("openbox", std::vector<std::string>{"--sm-disable"},
                                             environment_, folder / "openbox");
  if (!WaitUntil([this] { return WindowManagerRuns(display_); }))
    throw std::runtime_error("the window manager did not start");
}

std::string Desktop::Describe() {
  std::string description =
      windowManager_->Running() ? "the window manager runs\n" : "the window manager has ended\n";
  for (const Window child : ChildrenOf(display_, DefaultRootWindow(display_))) {
    XWindowAttributes window;
    if (!XGetWindowAttributes(display_, child, &window) || window.map_state != IsViewable) continue;
    description += "a window at " + std::to_string(window.x) + "," + std::to_string(window.y) +
                   " of " + std::to_string(window.width) + "x" + std::to_string(window.height) +
                   "\n";
  }
  return description;
}

void Desktop::SavePicture(const fs::path& path) const {
  SaveArea(0, 0, size_.width, size_.height, path);
}

std::optional<unsigned long> Desktop::FrameAt(int x, int y) const {
  // The window manager's frames are the root's children, bottom first; the topmost that is
  // shown and holds the point is the one a person sees there.
  const std::vector<Window> frames = ChildrenOf(display_, DefaultRootWindow(display_));
  std::optional<unsigned long> found;
  for (auto frame = frames.rbegin(); frame != frames.rend() && !found; ++frame) {
    XWindowAttributes place;
    if (!XGetWindowAttributes(display_, *frame, &place) || place.map_state != IsViewable) continue;
    if (x >= place.x && y >= place.y && x < place.x + place.width && y < place.y + place.height)
      found = *frame;
  }
  return found;
}

bool Desktop::SaveWindowPicture(int x, int y, const fs::path& path) const {
  const auto frame = FrameAt(x, y);
  XWindowAttributes place;
  if (!frame || !XGetWindowAttributes(display_, *frame, &place)) return false;
  // The part of the frame on the screen.
  const int left = std::max(place.x, 0);
  const int top = std::max(place.y, 0);
  const int right = std::min(place.x + place.width + 2 * place.border_width, size_.width);
  const int bottom = std::min(place.y + place.height + 2 * place.border_width, size_.height);
  return SaveArea(left, top, right - left, bottom - top, path);
}

std::optional<Box> Desktop::PlaceOf(unsigned long window) const {
  XWindowAttributes place;
  if (!XGetWindowAttributes(display_, window, &place)) return std::nullopt;
  int left = 0;
  int top = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &left, &top,
                             &child))
    return std::nullopt;
  return Box{left, top, place.width, place.height};
}

std::string Desktop::TitleOf(unsigned long window) const {
  // The title as the window manager shows it: the UTF-8 one where the program gives it.
  XTextProperty text{};
  if (!XGetTextProperty(display_, window, &text, XInternAtom(display_, "_NET_WM_NAME", False)) &&
      !XGetWMName(display_, window, &text))
    return {};
  std::string title(reinterpret_cast<const char*>(text.value), text.nitems);
  if (text.value != nullptr) XFree(text.value);
  return title;
}

std::optional<ShownWindow> Desktop::WindowAt(int x, int y) const {
  const auto frame = FrameAt(x, y);
  if (!frame) return std::nullopt;
  XWindowAttributes outer;
  if (!XGetWindowAttributes(display_, *frame, &outer)) return std::nullopt;
  // The program's own window lies inside the frame and names its process; a pop-up is its own.
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  std::vector<Window> pending{*frame};
  while (!pending.empty()) {
    const Window window = pending.back();
    pending.pop_back();
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &left, &data) == Success &&
        data != nullptr && items == 1) {
      const auto pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
      XFree(data);
      const auto place = PlaceOf(window);
      const bool inside = place && x >= place->x && y >= place->y && x < place->x + place->width &&
                          y < place->y + place->height;
      if (!inside) return std::nullopt;
      return ShownWindow{pid, TitleOf(window), *place, outer.override_redirect == False};
    }
    if (data != nullptr) XFree(data);
    const std::vector<Window> children = ChildrenOf(display_, window);
    pending.insert(pending.end(), children.begin(), children.end());
  }
  return std::nullopt;
}

std::optional<FrameButtons> Desktop::ButtonsAskedBy(const std::string& title) const {
  const std::vector<long> managed = LongsOf(display_, DefaultRootWindow(display_),
                                            XInternAtom(display_, "_NET_CLIENT_LIST", False));
  for (const long window : managed) {
    if (TitleOf(window) != title) continue;
    // The hints of the old toolkit that every window manager reads: flags, then the functions
    // that the window allows, where the flags say that it names them.
    constexpr long kNamesFunctions = 1, kAllBut = 1, kMinimise = 8, kMaximise = 16;
    const std::vector<long> hints =
        LongsOf(display_, window, XInternAtom(display_, "_MOTIF_WM_HINTS", False));
    if (hints.size() < 2 || (hints[0] & kNamesFunctions) == 0) return FrameButtons{true, true};
    const long named = hints[1];
    const bool allBut = (named & kAllBut) != 0;
    return FrameButtons{((named & kMinimise) != 0) != allBut, ((named & kMaximise) != 0) != allBut};
  }
  return std::nullopt;
}

std::vector<std::uint32_t> Desktop::ColoursIn(const Box& area) const {
  if (area.width <= 0 || area.height <= 0) return {};
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, area.width,
                            area.height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<std::uint32_t> colours;
  colours.reserve(static_cast<std::size_t>(area.width) * area.height);
  for (int row = 0; row < area.height; ++row) {
    for (int column = 0; column < area.width; ++column)
      colours.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return colours;
}

bool Desktop::SaveArea(int x, int y, int width, int height, const fs::path& path) const {
  const std::vector<std::uint32_t> colours = ColoursIn({x, y, width, height});
  if (colours.empty()) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  auto* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < height; ++row) {
    std::copy_n(colours.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                reinterpret_cast<std::uint32_t*>(pixels + row * stride));
  }
  cairo_surface_mark_dirty(surface);
  const bool saved = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return saved;
}

std::uint32_t Desktop::ColourAt(int x, int y) const {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const auto colour = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return colour;
}

namespace {

// The whole of a property that an owner of the clipboard wrote for us, in one piece: a picture
// of a window fits in one request of a server with big requests.
std::optional<std::string> TakeProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  constexpr long kWholeProperty = 1L << 26;  // in 32-bit units
  if (XGetWindowProperty(display, window, property, 0, kWholeProperty, True, AnyPropertyType, &type,
                         &format, &count, &left, &data) != Success ||
      data == nullptr)
    return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(data), count * (format / 8));
  XFree(data);
  if (left != 0 || type == XInternAtom(display, "INCR", False)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> Desktop::Clipboard(const std::string& type) const {
  const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
  if (XGetSelectionOwner(display_, clipboard) == None) return std::nullopt;
  const Atom into = XInternAtom(display_, "JOURNEY_PASTE", False);
  const Window window =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(display_, clipboard, XInternAtom(display_, type.c_str(), False), into, window,
                    CurrentTime);
  XFlush(display_);
  XEvent event{};
  const bool answered = WaitUntil([&] {
    XPending(display_);
    return XCheckTypedWindowEvent(display_, window, SelectionNotify, &event) == True;
  });
  std::optional<std::string> bytes;
  if (answered && event.xselection.property != None) bytes = TakeProperty(display_, window, into);
  XDestroyWindow(display_, window);
  return bytes;
}

}  // namespace kavolt::journey
