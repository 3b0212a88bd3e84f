// A person at the desktop: a pointer and a keyboard, whose every move goes through the X server
// as a device's would, so that the window manager, focus, popups and default buttons take part.
#pragma once

#include <string>
#include <string_view>

typedef struct _XDisplay Display;

namespace kavolt::journey {

enum class Button { Left = 1, Middle = 2, Right = 3, WheelUp = 4, WheelDown = 5 };

class Person {
 public:
  explicit Person(Display* display);

  void MoveTo(int x, int y);
  void Click(int x, int y, Button button = Button::Left);
  void DoubleClick(int x, int y);
  void Press(Button button = Button::Left);
  void Release(Button button = Button::Left);
  void Drag(int fromX, int fromY, int toX, int toY);
  // Which pointer shape the screen shows: it changes when a program or the window manager takes
  // the pointer for a drag of its own, as the window manager does to move a window.
  unsigned long PointerShape() const;

  // Types the text as it stands, character by character; '\n' is Enter and '\t' is Tab.
  void Type(std::string_view text);
  // Presses one key with modifiers, named as "ctrl+shift+F3", "Return", "alt+F4", "Escape",
  // "ctrl+c": the modifiers ctrl, shift and alt, then a key by its X name or its character.
  void Key(std::string_view chord);

 private:
  void TypeCharacter(char32_t character);
  void Stroke(unsigned long keysym, bool shifted);
  unsigned char SpareKey() const;
  // Waits until the server has taken every event made so far.
  void Sync();

  Display* display_;
};

}  // namespace kavolt::journey
