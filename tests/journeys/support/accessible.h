// The controls of a running program as a screen reader sees them, through the accessibility bus:
// found by role and name, from outside the program.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _AtspiEvent AtspiEvent;
typedef struct _AtspiEventListener AtspiEventListener;

namespace kavolt::journey {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

// What is looked for: a role as the bus names it ("push button", "text", "dialog", "frame",
// "menu item", "check box", "combo box", "list item", "page tab", ...) and a name; an empty
// field matches any. Only what a person can see is found: a control of a hidden window or page
// is not there for them.
struct Query {
  std::string role;
  std::string name;
  // The name of the program's window that holds it, when a control of that name is also in
  // another window (a dialog's Close and a pane's Close).
  std::string window;
};

// Where the caret of a text stands, in characters, and how many the text has.
struct Caret {
  int offset = 0;
  int length = 0;
};

class Accessible {
 public:
  Accessible() = default;
  explicit Accessible(AtspiAccessible* object);  // takes the reference
  Accessible(const Accessible& other);
  Accessible& operator=(Accessible other);
  ~Accessible();

  std::string Name() const;
  std::string Role() const;
  // The text it shows, as a screen reader reads it; empty for an object without text.
  std::string Text() const;
  // The caret of its text; nothing for an object without text. A box shows its text from the
  // caret's side: at 0 from its first character, at the length its end.
  std::optional<Caret> CaretPlace() const;
  // Where it is on the screen; nothing while it has no place there.
  std::optional<Box> Place() const;
  bool Focused() const;
  // Whether a person can move the keyboard to it.
  bool Focusable() const;
  bool Enabled() const;
  bool Showing() const;
  bool Checked() const;
  pid_t ProcessId() const;
  std::vector<Accessible> Children() const;
  // What holds it: a control's pane or window, a window's application; nothing for the desktop.
  std::optional<Accessible> Parent() const;

  // The first object below this one that matches, depth first.
  std::optional<Accessible> Find(const Query& query) const;
  std::vector<Accessible> FindAll(const Query& query) const;
  // Visits the showing objects below depth first, in the order a person reads them, with their
  // depth, until `visit` says to stop.
  void Walk(const std::function<bool(const Accessible&, int)>& visit) const;
  // A description of the objects below, one a line, for a failing journey's message.
  std::string Outline() const;

 private:
  bool HasState(int state) const;
  bool Matches(const Query& query) const;

  AtspiAccessible* object_ = nullptr;
};

// The events of one kind that the bus carries ("object:text-caret-moved",
// "object:text-changed:insert"), heard as a screen reader hears them from the moment it listens.
class Announcements {
 public:
  explicit Announcements(const std::string& kind);
  ~Announcements();
  Announcements(const Announcements&) = delete;
  Announcements& operator=(const Announcements&) = delete;

  // What the program `pid` announced so far: each event's number (a caret's offset, or where a
  // text went in), with its text after a colon where it carries one.
  std::vector<std::string> Heard(pid_t pid);
  // The texts that the events carried from objects of that name, in the order they were told.
  std::vector<std::string> TextsFrom(const std::string& name);
  // How many events the program `pid` told from objects of that role ("frame").
  int CountFrom(pid_t pid, const std::string& role);

  struct Event {
    pid_t pid;
    std::string source;  // the name of the object that told it
    std::string role;    // and its role
    std::string what;
    std::string text;
  };

 private:
  std::string kind_;
  AtspiEventListener* listener_ = nullptr;
  std::vector<Event> heard_;
};

// The application on the accessibility bus whose process is `pid`.
std::optional<Accessible> ApplicationOf(pid_t pid);
// Every application on the bus, as a screen reader lists them.
std::vector<Accessible> Applications();

}  // namespace kavolt::journey
