#include "fit/pages/wizard_dialog.h"

#include <gtest/gtest.h>

#include "abi/missing.h"

namespace kavolt::fit {
namespace {

TEST(WizardCells, TakeANumberOrAZeroWrittenAsOneElseTheMissingValue) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"6.5", 6.5},          {"-2e3", -2000},        {"0.0", 0},          {"0", 0},
      {"12abc", 12},         {"abc", kMissingValue}, {"", kMissingValue}, {"--", kMissingValue},
      {" 0", kMissingValue}, {"-0", kMissingValue},
  };
  for (const Case& c : cases) {
    const double value = ParseCellNumber(c.text);
    if (IsMissing(c.value)) {
      EXPECT_TRUE(IsMissing(value)) << c.text;
    } else {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(WizardPlacement, IsWrittenOnlyForANormalWindowUnlessTheStateIsAsked) {
  const platform::forms::WindowRect rect{10, 20, 410, 320};
  struct Case {
    ShowState state;
    bool withState;
    const char* place;
    const char* shown;
  };
  const Case cases[] = {
      {ShowState::Normal, false, "10 20 410 320", ""},
      {ShowState::Maximized, false, "", ""},
      {ShowState::Minimized, false, "", ""},
      {ShowState::Normal, true, "10 20 410 320", "1"},
      {ShowState::Maximized, true, "", "3"},
      {ShowState::Minimized, true, "", ""},
  };
  for (const Case& c : cases) {
    platform::IniFile ini;
    SavePlacement(ini, kParamDlgKey, rect, c.state, c.withState);
    EXPECT_EQ(ini.Value(kWinPosSection, kParamDlgKey).value_or(""), c.place);
    EXPECT_EQ(ini.Value(kWinPosSection, kShowStateKey).value_or(""), c.shown);
  }
}

TEST(WizardPlacement, IsRestoredOnlyWhereItStillFitsTheScreen) {
  const platform::forms::ScreenMetrics screen{.width = 800,
                                              .height = 600,
                                              .minWindowWidth = 112,
                                              .minWindowHeight = 27,
                                              .captionHeight = 20};
  struct Case {
    const char* saved;
    bool restored;
  };
  const Case cases[] = {
      {"40 50 560 520", true},
      {"700 500 1200 900", false},
      {"0 0 2000 2000", false},
      {"", false},
  };
  for (const Case& c : cases) {
    platform::IniFile ini;
    if (*c.saved != '\0') ini.SetValue(kWinPosSection, kParamDlgKey, c.saved);
    const auto rect = RestorePlacement(ini, kParamDlgKey, screen);
    EXPECT_EQ(rect.has_value(), c.restored) << c.saved;
    if (rect && c.restored) {
      EXPECT_EQ(platform::forms::FormatRect(*rect), c.saved);
    }
  }
}

}  // namespace
}  // namespace kavolt::fit
