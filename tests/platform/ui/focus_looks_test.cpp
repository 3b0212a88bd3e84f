#include "platform/ui/focus_looks.h"

#include <gtest/gtest.h>

namespace kavolt::platform::ui {
namespace {

// Against the contrast figures that the accessibility guidelines give for these pairs.
TEST(FocusLooks, ContrastIsCountedAsTheGuidelinesCountIt) {
  const struct {
    QColor a, b;
    double ratio;
  } cases[] = {
      {Qt::black, Qt::white, 21.0},
      {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
      {QColor(0x95, 0x95, 0x95), Qt::white, 3.0},
      {Qt::white, Qt::white, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.02) << c.a.name().toStdString();
    EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.02);
  }
}

// The ring stands out at 3:1 on light and dark grounds alike, keeping the highlight where it
// does already.
TEST(FocusLooks, TheRingStandsOutAtThreeToOne) {
  const QColor highlight(0x30, 0x8c, 0xc6);
  for (const QColor ground : {QColor(0xef, 0xef, 0xef), QColor(Qt::white), QColor(0x30, 0x30, 0x30),
                              QColor(0x40, 0x90, 0xd0)}) {
    EXPECT_GE(ContrastRatio(FocusColour(highlight, ground), ground), 3.0)
        << ground.name().toStdString();
  }
  const QColor dark(0x10, 0x30, 0x60);
  EXPECT_EQ(FocusColour(dark, Qt::white), dark);
}

// White on the base style's selection blue reads at 3.69:1; the selection darkens it to 4.5:1, and
// keeps a colour that is dark enough already.
TEST(FocusLooks, SelectedTextReadsAtFourAndAHalfToOne) {
  const QColor blue(0x30, 0x8c, 0xc6);
  EXPECT_NEAR(ContrastRatio(blue, Qt::white), 3.69, 0.02);
  for (const QColor text : {QColor(Qt::white), QColor(Qt::black)}) {
    EXPECT_GE(ContrastRatio(SelectionColour(blue, text), text), 4.5) << text.name().toStdString();
  }
  const QColor navy(0x00, 0x00, 0x80);
  EXPECT_EQ(SelectionColour(navy, Qt::white), navy);
}

}  // namespace
}  // namespace kavolt::platform::ui
