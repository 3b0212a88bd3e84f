#include "journeys/support/person.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kavolt::journey {
namespace {

// The pause between the two clicks of a double click.
constexpr std::chrono::milliseconds kDoubleClickPace{120};
// Keysyms of characters beyond Latin-1 are the code point with this bit.
constexpr unsigned long kUnicodeKeysym = 0x01000000;
// A key code that the server's map leaves free, lent to characters that no key types.
constexpr int kSpareLevels = 2;

std::vector<std::string_view> Split(std::string_view chord) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= chord.size()) {
    // "ctrl++" presses the plus key: a '+' right after a separator is the key itself.
    std::size_t plus = chord.find('+', start + 1);
    if (plus == std::string_view::npos) plus = chord.size();
    parts.push_back(chord.substr(start, plus - start));
    start = plus + 1;
  }
  return parts;
}

unsigned long ModifierKeysym(std::string_view name) {
  if (name == "ctrl") return XK_Control_L;
  if (name == "shift") return XK_Shift_L;
  if (name == "alt") return XK_Alt_L;
  return NoSymbol;
}

// UTF-8 to code points; the journeys' texts are well formed.
std::u32string Decode(std::string_view text) {
  std::u32string decoded;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k)
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    decoded += point;
    i += length;
  }
  return decoded;
}

unsigned long KeysymOf(char32_t character) {
  switch (character) {
    case U'\n':
      return XK_Return;
    case U'\t':
      return XK_Tab;
    case U'\b':
      return XK_BackSpace;
    default:
      return character < 0x100 ? character : kUnicodeKeysym | character;
  }
}

}  // namespace

Person::Person(Display* display) : display_(display) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
    throw std::runtime_error("the X server has no XTest");
}

void Person::Sync() { XSync(display_, False); }

void Person::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  Sync();
}

void Person::Press(Button button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  Sync();
}

void Person::Release(Button button) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  Sync();
}

void Person::Click(int x, int y, Button button) {
  MoveTo(x, y);
  Press(button);
  Release(button);
}

void Person::DoubleClick(int x, int y) {
  Click(x, y);
  // A hand's pace between the clicks, well within the double-click time of the toolkit (400 ms)
  // and of the window manager (500 ms). Sent at once, the second click was at times never
  // delivered to the program while the machine was loaded.
  std::this_thread::sleep_for(kDoubleClickPace);
  Press();
  Release();
}

void Person::Drag(int fromX, int fromY, int toX, int toY) {
  MoveTo(fromX, fromY);
  Press();
  // Through the middle, as a hand moves, so that a drag starts before the drop.
  MoveTo((fromX + toX) / 2, (fromY + toY) / 2);
  MoveTo(toX, toY);
  Release();
}

unsigned long Person::PointerShape() const {
  XFixesCursorImage* image = XFixesGetCursorImage(display_);
  if (image == nullptr) return 0;
  const unsigned long serial = image->cursor_serial;
  XFree(image);
  return serial;
}

void Person::Stroke(unsigned long keysym, bool shifted) {
  KeyCode code = XKeysymToKeycode(display_, keysym);
  if (code == 0) {
    // No key types it: lend a key that types nothing, as an input method would. The key keeps
    // it, since a program reads the keyboard's map when it takes the notice of the change, which
    // may be after the key was pressed.
    code = SpareKey();
    KeySym levels[kSpareLevels] = {keysym, keysym};
    XChangeKeyboardMapping(display_, code, kSpareLevels, levels, 1);
    Sync();
  } else {
    // The shift level is the key's own when the keysym sits on its second level.
    shifted = shifted || XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
  }
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  Sync();
}

// The highest key code that types nothing yet; the highest of all when every one types something.
unsigned char Person::SpareKey() const {
  int low = 0;
  int high = 0;
  XDisplayKeycodes(display_, &low, &high);
  for (int code = high; code >= low; --code) {
    if (XkbKeycodeToKeysym(display_, static_cast<KeyCode>(code), 0, 0) == NoSymbol) {
      return static_cast<KeyCode>(code);
    }
  }
  return static_cast<KeyCode>(high);
}

void Person::TypeCharacter(char32_t character) { Stroke(KeysymOf(character), false); }

void Person::Type(std::string_view text) {
  for (char32_t character : Decode(text)) TypeCharacter(character);
}

void Person::Key(std::string_view chord) {
  std::vector<KeyCode> held;
  const auto parts = Split(chord);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const unsigned long modifier = ModifierKeysym(parts[i]);
    if (modifier == NoSymbol) throw std::invalid_argument("no modifier " + std::string(parts[i]));
    held.push_back(XKeysymToKeycode(display_, modifier));
    XTestFakeKeyEvent(display_, held.back(), True, CurrentTime);
  }
  const std::string key(parts.back());
  unsigned long keysym = XStringToKeysym(key.c_str());
  if (keysym == NoSymbol) {
    const auto decoded = Decode(key);
    if (decoded.size() != 1) throw std::invalid_argument("no key " + key);
    keysym = KeysymOf(decoded.front());
  }
  Stroke(keysym, false);
  for (auto code = held.rbegin(); code != held.rend(); ++code)
    XTestFakeKeyEvent(display_, *code, False, CurrentTime);
  Sync();
}

}  // namespace kavolt::journey
