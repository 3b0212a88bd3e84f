#include "journeys/support/clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

#include "journeys/support/waiting.h"

namespace kavolt::journey {
namespace {

// A window of our own that the owner of the clipboard answers to.
class Requestor {
 public:
  explicit Requestor(Display* display)
      : display_(display),
        window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)) {
    XSelectInput(display_, window_, PropertyChangeMask);
  }
  Requestor(const Requestor&) = delete;
  Requestor& operator=(const Requestor&) = delete;
  ~Requestor() { XDestroyWindow(display_, window_); }

  Window Id() const { return window_; }

  // The next event of `type` for this window, once the server has sent it.
  std::optional<XEvent> Next(int type) const {
    return WaitFor<XEvent>([&]() -> std::optional<XEvent> {
      XEvent event;
      if (XCheckTypedWindowEvent(display_, window_, type, &event)) return event;
      XFlush(display_);
      return std::nullopt;
    });
  }

  // Takes the property off the window: its type and its bytes.
  std::pair<Atom, std::string> Take(Atom property) const {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    constexpr long kAll = 1 << 28;  // in 32-bit units
    XGetWindowProperty(display_, window_, property, 0, kAll, True, AnyPropertyType, &type, &format,
                       &items, &left, &data);
    const std::unique_ptr<unsigned char, decltype(&XFree)> owned(data, XFree);
    const std::size_t size =
        items * static_cast<std::size_t>(format == 32 ? sizeof(long) : format / 8);
    return {type,
            data == nullptr ? std::string() : std::string(reinterpret_cast<char*>(data), size)};
  }

 private:
  Display* display_;
  Window window_;
};

}  // namespace

std::optional<std::string> ReadClipboard(Display* display, std::string_view target) {
  const Requestor requestor(display);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom property = XInternAtom(display, "KAVOLT_JOURNEY_PASTE", False);
  const Atom incremental = XInternAtom(display, "INCR", False);
  XConvertSelection(display, clipboard, XInternAtom(display, std::string(target).c_str(), False),
                    property, requestor.Id(), CurrentTime);
  const std::optional<XEvent> answer = requestor.Next(SelectionNotify);
  if (!answer || answer->xselection.property == None) return std::nullopt;
  auto [type, bytes] = requestor.Take(property);
  if (type != incremental) return bytes;
  // A large content comes in pieces, each once the last was taken; an empty one ends it.
  std::string whole;
  for (;;) {
    std::optional<XEvent> piece;
    do {
      piece = requestor.Next(PropertyNotify);
    } while (piece && piece->xproperty.state != PropertyNewValue);
    if (!piece) return std::nullopt;
    const std::string part = requestor.Take(property).second;
    if (part.empty()) return whole;
    whole += part;
  }
}

}  // namespace kavolt::journey
