// A worksheet that another window covers is painted only where it shows: whatever a statement
// changes in its columns, the window on top of it looks as it did.
#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

// The part of `top` that lies over `under`, kept on the screen.
Box Overlap(const Box& top, const Box& under, ScreenSize screen) {
  const int left = std::max({top.x, under.x, 0});
  const int upper = std::max({top.y, under.y, 0});
  const int right = std::min({top.x + top.width, under.x + under.width, screen.width});
  const int lower = std::min({top.y + top.height, under.y + under.height, screen.height});
  return {left, upper, std::max(right - left, 0), std::max(lower - upper, 0)};
}

// A stereo sound of two frames, whose import renames the third and fourth columns of a sheet whose
// second is named Data.
std::string StereoSound() {
  const auto little = [](std::uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>((value >> (8 * i)) & 0xFF);
    return text;
  };
  constexpr int kChannels = 2;
  constexpr int kRate = 8000;
  constexpr int kSampleBytes = 2;
  constexpr int kFrames = 2;
  constexpr int kDataBytes = kFrames * kChannels * kSampleBytes;
  std::string sound = "RIFF" + little(36 + kDataBytes, 4) + "WAVEfmt " + little(16, 4) +
                      little(1, 2) + little(kChannels, 2) + little(kRate, 4) +
                      little(kRate * kChannels * kSampleBytes, 4) +
                      little(kChannels * kSampleBytes, 2) + little(8 * kSampleBytes, 2) + "data" +
                      little(kDataBytes, 4);
  for (int sample = 1; sample <= kFrames * kChannels; ++sample) sound += little(sample, 2);
  return sound;
}

// The sheet under the other window, with its second column named for the sound's import.
constexpr char kCoveredSheet[] = "newsheet Below A Data";

// Each changes the header of the sheet: its headings, their height, the width of the row numbers,
// and the columns' number, which brings a scroll bar.
constexpr const char* kHeaderChanges[] = {
    "wks.ncols = 12",
    "wks.col2.type = 3",
    "wks.col2.label$ = a label long enough to reach far past the width of its column",
    "wks.labels()",
    "wks.col3.width = 40",
    "file.open(sound.wav,2); file.wav(Below); file.close()",  // renames columns 3 and 4
    "Below_A[2000] = 1",
    "del Below_Right",
};

// A window of the application's area that a statement makes over the sheet, and its title.
struct TopWindow {
  const char* statement;
  const char* title;
};

class CoveredSheet : public Journey, public testing::WithParamInterface<TopWindow> {
 protected:
  static constexpr int kCorner = 6;  // the rounding of a title bar's corners

  // The screen's colours in `area` once two looks in a row find the same.
  std::vector<std::uint32_t> SettledColours(const Box& area) {
    std::vector<std::uint32_t> colours;
    std::vector<std::uint32_t> before;
    ExpectState(
        [&] {
          colours = Screen().ColoursIn(area);
          return !colours.empty() && std::exchange(before, colours) == colours;
        },
        "the screen to settle");
    return colours;
  }

  // Whether a point lies in a rounded corner of the top window's title bar, through which the
  // window beneath it shows.
  static bool InRoundedCorner(const Box& top, int x, int y) {
    return y < top.y + kCorner && (x < top.x + kCorner || x >= top.x + top.width - kCorner);
  }

  // How many of the points of `area` that `top` covers differ, and the first of them.
  static std::string Differences(const Box& area, const Box& top,
                                 const std::vector<std::uint32_t>& was,
                                 const std::vector<std::uint32_t>& is) {
    int count = 0;
    std::string first;
    for (std::size_t i = 0; i < std::min(was.size(), is.size()); ++i) {
      const int x = area.x + static_cast<int>(i) % area.width;
      const int y = area.y + static_cast<int>(i) / area.width;
      if (was[i] == is[i] || InRoundedCorner(top, x, y)) continue;
      if (count++ == 0) {
        first = fmt::format(" first at {},{} from #{:06x} to #{:06x}", x, y, was[i], is[i]);
      }
    }
    return std::to_string(count) + " points changed" + first;
  }

  // Changes the header of the sheet Below step by step, typed in the Statement line, and expects
  // the part of it that the window `top` covers to look as it did, and `inSight`, a part of the
  // sheet that shows, to have followed the changes.
  void ChangeHeaderUnder(const Program& kavolt, const Box& top, const Box& sheet,
                         const Box& inSight) {
    const Box covered = Overlap(top, sheet, Screen().Size());
    ASSERT_GT(covered.width * covered.height, 0);
    test::WriteFile(Folder() / "sound.wav", StereoSound());
    FocusOn(kavolt, {"text", "Statement"});
    const std::vector<std::uint32_t> shown = SettledColours(covered);
    const std::vector<std::uint32_t> sheetShown = SettledColours(inSight);
    for (int number = 1; const char* change : kHeaderChanges) {
      Step(std::string("change the covered sheet: ") + change);
      // The file is written only once the change has been made.
      const std::string done = "changed" + std::to_string(number++) + ".txt";
      You().Type(std::string("win -o Below {") + change + "}; file.open(" + done +
                 ",1); file.lwrite(done); file.close()\n");
      ExpectState([&] { return std::filesystem::exists(Folder() / done); },
                  done + " to be written");
      EXPECT_EQ(Differences(covered, top, shown, SettledColours(covered)), "0 points changed")
          << "after " << change;
    }
    EXPECT_NE(SettledColours(inSight), sheetShown) << "the covered sheet shows no change";
    EXPECT_EQ(Evaluate(kavolt, "size(Below_Left)"), "2");  // the sound was read into it
  }
};

TEST_P(CoveredSheet, ColumnsChangedUnderAWindowLeaveItAsItWas) {
  const TopWindow top = GetParam();
  Program& kavolt = StartKavoltWith(std::string(kCoveredSheet) + "; " + top.statement + "\n");
  Expect(kavolt, {"frame", top.title});
  PickMenu(kavolt, {"Window", "Cascade"});
  Step("see the windows cascaded");
  Box below;
  Box above;
  ExpectState(
      [&] {
        const auto lower = Expect(kavolt, {"frame", "Below"}).Place();
        const auto upper = Expect(kavolt, {"frame", top.title}).Place();
        if (!lower || !upper) return false;
        below = *lower;
        above = *upper;
        return above.x > below.x && above.y > below.y;
      },
      std::string(top.title) + " to lie below and right of Below");
  ChangeHeaderUnder(kavolt, above, below, {below.x, below.y, above.x - below.x, below.height});
}

INSTANTIATE_TEST_SUITE_P(Under, CoveredSheet,
                         testing::Values(TopWindow{"newsheet Above P Q", "Above"},
                                         TopWindow{"win -t plot", "Graph1"},
                                         TopWindow{"win -t matrix matrix M", "M"}),
                         [](const testing::TestParamInfo<TopWindow>& top) {
                           return std::string(top.param.title);
                         });

}  // namespace
}  // namespace kavolt::journey
