// What a person sees of every template: each control has its own id, lies inside its dialog and
// overlaps no other, but where one encloses the others as a frame does.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "templates/every_template.h"

namespace kavolt::test {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;

// Labels and frames that nothing addresses share this id.
constexpr int kStaticId = -1;

// Controls that share a place because a dialog shows only one of them at a time.
struct Alternates {
  std::string_view dialog;
  int first;
  int second;
  std::string_view why;
};

constexpr Alternates kAlternates[] = {
    {"ddeclient", 1007, 1008, "the faces of a conversation and of a failed one"},
    {"ddesample", 120, 108, "a link holder that never shows, over the second step's button"},
    {"ddesample", 121, 108, "as above"},
    {"datasets", 723, 725, "the range button of an independent variable, the label of a dependent"},
    {"datasets basic", 723, 725, "as above"},
    {"definition", 202, 2502, "the type list, and the label of a built-in function"},
    {"definition basic", 202, 2502, "as above"},
    {"definition", 206, 214, "the form of a user function, the source of a library's"},
    {"definition basic", 206, 214, "as above"},
    {"definition", 214, 212, "a library's source, and the derivatives of a user function"},
};

bool AreAlternates(std::string_view dialog, int a, int b) {
  for (const auto& pair : kAlternates) {
    if (pair.dialog == dialog &&
        ((pair.first == a && pair.second == b) || (pair.first == b && pair.second == a)))
      return true;
  }
  return false;
}

// A hidden frame only marks where the window puts a page; nobody sees it.
bool Marker(const forms::ControlTemplate& control) {
  return control.kind == ControlKind::Frame && (control.style & forms::style::kHidden) != 0;
}

// The splash picture's place reaches one unit past the bottom of its dialog, as it always has;
// the dialog clips it.
bool ClippedAsItAlwaysWas(std::string_view dialog, int id) {
  return dialog == "splash" && id == 1203;
}

bool Encloses(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::Frame ||
         kind == ControlKind::Picture;
}

bool Inside(const forms::DialogRect& inner, const forms::DialogRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const forms::DialogRect& a, const forms::DialogRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A combo box's height in its template includes its list, which opens over what lies below.
forms::DialogRect ShownPlace(const forms::ControlTemplate& control) {
  forms::DialogRect place = control.rect;
  constexpr int kClosedComboHeight = 14;
  if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::DropList)
    place.height = std::min(place.height, kClosedComboHeight);
  return place;
}

TEST(EveryTemplate, EachIdOnce) {
  for (const auto& [name, dialog] : EveryTemplate()) {
    std::map<int, int> seen;
    for (const auto& control : dialog.controls)
      if (control.id != kStaticId) ++seen[control.id];
    for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << name << ": id " << id;
  }
}

TEST(EveryTemplate, ControlsLieInsideTheirDialog) {
  for (const auto& [name, dialog] : EveryTemplate()) {
    const forms::DialogRect whole{0, 0, dialog.size.width, dialog.size.height};
    for (const auto& control : dialog.controls) {
      if (ClippedAsItAlwaysWas(name, control.id)) continue;
      EXPECT_TRUE(Inside(ShownPlace(control), whole)) << name << ": control " << control.id;
    }
  }
}

TEST(EveryTemplate, ControlsDoNotOverlap) {
  for (const auto& [name, dialog] : EveryTemplate()) {
    const auto& controls = dialog.controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      for (std::size_t k = i + 1; k < controls.size(); ++k) {
        const auto a = ShownPlace(controls[i]);
        const auto b = ShownPlace(controls[k]);
        if (!Overlap(a, b) || Marker(controls[i]) || Marker(controls[k])) continue;
        if (AreAlternates(name, controls[i].id, controls[k].id)) continue;
        if (Encloses(controls[i].kind) && Inside(b, controls[i].rect)) continue;
        if (Encloses(controls[k].kind) && Inside(a, controls[k].rect)) continue;
        ADD_FAILURE() << name << ": controls " << controls[i].id << " {" << a.x << "," << a.y << ","
                      << a.width << "," << a.height << "} and " << controls[k].id << " {" << b.x
                      << "," << b.y << "," << b.width << "," << b.height << "}";
      }
    }
  }
}

}  // namespace
}  // namespace kavolt::test
