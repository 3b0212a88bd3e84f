#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "controls/font_list.h"
#include "controls/image_items.h"
#include "platform/text.h"
#include "support/sandbox.h"

namespace kavolt::controls {
namespace {

// Each test starts from an empty table.
class FontTable : public ::testing::Test {
 protected:
  void SetUp() override { CFontList::Clear(); }
  void TearDown() override { CFontList::Clear(); }

  CFontList& list_ = *GetPropctrlsFontList();
};

TEST(FontId, HandWorked) {
  // "Arial": letters A, R, I give 65 + 32 * 82 + 1024 * 73 - 3169 = 0x2220; the byte sum runs
  // 65, 179, 284 - 256 = 28, 125, 233, and the last byte 'l' adds 256 * 108: 0x6CE9.
  EXPECT_EQ(MakeFontId("Arial"), 0x6CE92220u);
  // "Times New Roman": letters T, N, R give 84 + 2496 + 83968 - 3169 = 83379, kept to 16 bits
  // 0x45B3; the byte sum of the 15 bytes ends at 105, and 'n' adds 256 * 110: 0x6E69.
  EXPECT_EQ(MakeFontId("Times New Roman"), 0x6E6945B3u);
  EXPECT_EQ(MakeFontId("TimesNewRoman"), MakeFontId("Times New Roman"));
  EXPECT_NE(MakeFontId("Courier"), MakeFontId("Arial"));
}

TEST_F(FontTable, AddsEachNameOnce) {
  EXPECT_TRUE(CFontList::Add("Zeta", kTrueTypeFont));
  EXPECT_FALSE(CFontList::Add("ZETA", kRasterFont));
  EXPECT_TRUE(CFontList::Add(nullptr, 0));
  EXPECT_FALSE(CFontList::Add("zeta", kRasterFont));
  EXPECT_TRUE(CFontList::Add("Alpha", kRasterFont));
  ASSERT_EQ(list_.GetSize(), 2);
  CFontList::SortByFontName();  // two entries keep their order
  std::string name;
  EXPECT_EQ(list_.GetName(0, name), static_cast<int>(kTrueTypeFont));
  EXPECT_EQ(name, "Zeta");
  EXPECT_TRUE(CFontList::Add("beta", kRasterFont));
  CFontList::SortByFontName();
  list_.GetName(1, name);
  EXPECT_EQ(name, "beta");
  EXPECT_EQ(list_.FindFontByName("ALPHA"), 0);
  EXPECT_EQ(list_.FindFontByID(MakeFontId("Zeta")), 2);
  EXPECT_EQ(list_.GetName(3, name), -1);
  EXPECT_EQ(list_.GetType(-1), -1);
  EXPECT_EQ(list_.GetID(3), 0xFFFFFFFFu);
}

TEST_F(FontTable, LongNamesAreCutAtACharacter) {
  const std::string name = std::string(30, 'x') + "\xC3\xA9" + "tail";  // e-acute at bytes 30-31
  CFontList::Add(name.c_str(), kTrueTypeFont);
  std::string stored;
  list_.GetName(0, stored);
  EXPECT_EQ(stored, std::string(30, 'x'));
  EXPECT_EQ(list_.GetID(0), MakeFontId(name));
}

TEST_F(FontTable, HoldsTheFamiliesOfTheSystem) {
  const kavolt::test::CommandResult listed = kavolt::test::RunCommand("fc-list : family");
  ASSERT_EQ(listed.status, 0);
  std::set<std::string> expected;
  std::istringstream lines(listed.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    std::string family = line.substr(0, line.find(','));
    if (family.size() > kFaceNameLength) family.resize(kFaceNameLength);
    expected.insert(family);
  }
  ASSERT_GT(list_.GetFonts(nullptr, true), 1);
  std::set<std::string> found;
  std::string name;
  for (int i = 0; i < list_.GetSize(); ++i) {
    const int type = list_.GetName(i, name);
    EXPECT_TRUE(type == static_cast<int>(kTrueTypeFont) || type == static_cast<int>(kRasterFont));
    found.insert(name);
    if (i > 0) {
      std::string previous;
      list_.GetName(i - 1, previous);
      EXPECT_LE(platform::CompareNoCase(previous, name), 0) << previous << " / " << name;
    }
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(list_.GetFonts(nullptr, false), list_.GetSize());
  EXPECT_EQ(GetPropctrlsFontList(), &list_);
}

TEST_F(FontTable, ManagerPutsAutoEntriesFirst) {
  CFontList::Add("Serif", kTrueTypeFont);
  CFontList::Add("Fixed", kRasterFont);
  const CFontManager withAuto(1);
  const CFontManager without(0);
  std::string name;
  EXPECT_EQ(withAuto.GetEntryCount(), 3);
  EXPECT_EQ(withAuto.GetEntryName(0, name), 0);
  EXPECT_EQ(name, "Auto");
  EXPECT_EQ(withAuto.GetEntryType(0), 0);
  EXPECT_EQ(withAuto.GetEntryID(0), 0);
  EXPECT_EQ(withAuto.GetEntryID(3), -1);
  EXPECT_EQ(withAuto.FindEntryByID(MakeFontId("Fixed")), 2);
  EXPECT_EQ(withAuto.FindEntryByID(0), 0);
  EXPECT_EQ(withAuto.FindEntryByID(12345), 0);
  EXPECT_EQ(without.FindEntryByID(0), -1);

  CFontListProperty item(1, 1);
  EXPECT_EQ(item.GetSize(), 3u);
  EXPECT_EQ(item.GetValue(), 0);
  int picture = -1;
  item.GetImageIndex(picture, 0);
  EXPECT_EQ(picture, 1);
  item.GetImageIndex(picture, 1);
  EXPECT_EQ(picture, 0);  // scalable
  EXPECT_TRUE(item.SetValue(static_cast<std::int32_t>(MakeFontId("Fixed"))));
  EXPECT_EQ(item.GetIndex(), 2);
  EXPECT_TRUE(item.SetValue(std::int32_t{12345}));
  EXPECT_EQ(item.GetIndex(), 0);
  CFontListProperty strict(1, 0);
  EXPECT_FALSE(strict.SetValue(std::int32_t{0}));
  EXPECT_FALSE(strict.SetValue(std::int32_t{12345}));
  EXPECT_TRUE(item.IsKindOf(&COwnerDrawListProperty::kRuntimeClass));
  EXPECT_FALSE(item.IsKindOf(&CImageProperty::kRuntimeClass));
  EXPECT_EQ(item.GetViewFlt(), kViewFontLists);
}

}  // namespace
}  // namespace kavolt::controls
