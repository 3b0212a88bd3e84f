#include <gtest/gtest.h>

#include "editor/frame/editor_options.h"
#include "editor/frame/persistence.h"
#include "editor/view/pagination.h"
#include "editor/view/text_view_core.h"
#include "fake_surface.h"

namespace kavolt::editor {
namespace {

using platform::IniFile;

EditorOptions Loaded(std::string_view text) {
  EditorOptions options;
  options.font = {"Mono", -13, 0};
  options.tabSize = 8;
  options.Load(IniFile(text));
  return options;
}

TEST(EditorOptions, LoadsTheSectionAsWritten) {
  const EditorOptions full = Loaded(
      "[EditorOptions]\nTabSize=3\nAutoindent=1\nColor0=0x10\nColor1=16\nColor2=020\n"
      "Color9=255\nFont=Courier New,-15\n");
  EXPECT_EQ(full.tabSize, 3);
  EXPECT_EQ(full.autoIndent, 1);
  EXPECT_EQ(full.keywordCase, 0);  // absent from an existing section
  EXPECT_EQ(full.syntaxColoring, 1);
  EXPECT_EQ(full.colours[0], 16u);
  EXPECT_EQ(full.colours[1], 16u);
  EXPECT_EQ(full.colours[2], 16u);
  EXPECT_EQ(full.colours[9], 255u);
  EXPECT_EQ(full.font, (EditorFont{"Courier New", -15, 1}));

  // A font line that names no usable font keeps the font, and costs no other option.
  for (const char* font :
       {"Font=Courier New\n", "Font=,-15\n", "Font=,0\n", "Font=Mono,big\n", ""}) {
    const EditorOptions kept = Loaded(std::string("[EditorOptions]\nTabSize=3\n") + font);
    EXPECT_EQ(kept.tabSize, 3) << font;
    EXPECT_EQ(kept.font, (EditorFont{"Mono", -13, 0})) << font;
  }
  // A tab size that no view takes, or that is not the whole value, reads as a missing one, and a
  // view refuses it too.
  for (const char* tab :
       {"TabSize=0\n", "TabSize=1000000000\n", "TabSize=3-1\n", "TabSize=-+3\n"}) {
    const EditorOptions odd = Loaded(std::string("[EditorOptions]\n") + tab + "Font=Mono,-13\n");
    EXPECT_EQ(odd.tabSize, TextViewCore::kDefaultTabSize) << tab;
    test::FakeSurface surface;
    TextViewCore view(surface);
    view.SetTabSize(1'000'000'000);
    EXPECT_EQ(view.GetTabSize(), TextViewCore::kDefaultTabSize);
  }
  const EditorOptions none = Loaded("[Other]\nTabSize=3\n");
  EXPECT_EQ(none.tabSize, 8);
  EXPECT_EQ(none.keywordCase, 1);
}

TEST(EditorOptions, SaveAndLoadRoundTripAndDefaultsKeepTheSwitches) {
  EditorOptions options;
  options.tabSize = 2;
  options.keywordCase = 0;
  options.colours[4] = 0x123456;
  options.font = {"Fixed", -12, 1};
  IniFile file;
  options.Save(file);
  EXPECT_EQ(file.Value(kOptionsSection, "Font"), "Fixed,-12");
  EditorOptions read;
  read.Load(file);
  EXPECT_EQ(read.tabSize, 2);
  EXPECT_EQ(read.keywordCase, 0);
  EXPECT_EQ(read.colours, options.colours);
  read.autoIndent = 0;
  read.RestoreDefaults({"Core", -11, 1});
  EXPECT_EQ(read.tabSize, 4);
  EXPECT_EQ(read.autoIndent, 0);
  EXPECT_EQ(read.keywordCase, 0);
  EXPECT_EQ(read.colours, EditorOptions::DefaultColours());
  EXPECT_EQ(read.font.face, "Core");
  // The core's own font, an empty face, is not stored, and a stored tab size survives it.
  read.tabSize = 8;
  read.RestoreDefaults({});
  read.tabSize = 8;
  read.Save(file);
  EXPECT_FALSE(file.Value(kOptionsSection, "Font"));
  EditorOptions first;
  first.Load(file);
  EXPECT_EQ(first.tabSize, 8);

  test::FakeSurface surface;
  TextViewCore view(surface);
  options.ApplyTo(view);
  EXPECT_EQ(view.GetTabSize(), 2);
  EXPECT_EQ(view.GetOptionColour(OptionColour::A), 0x123456u);
  EXPECT_EQ(view.GetColor(9), 0x123456u);
  EXPECT_EQ(view.GetColor(12), EditorOptions::DefaultColours()[8]);
}

TEST(Persistence, PlacementsWriteOnlyWhatTheWindowStateAllows) {
  IniFile file;
  SavePlacement(file, "Frame", {{1, 2, 3, 4}, false, true});
  EXPECT_TRUE(file.Entries("Frame").empty());
  SavePlacement(file, "Frame", {{1, 2, 3, 4}, true, false});
  EXPECT_EQ(file.Value("Frame", "ShowState"), "3");
  EXPECT_FALSE(file.Value("Frame", "WinPos"));
  SavePlacement(file, "Frame", {{10, 20, 300, 400}, false, false});
  const Placement placement = LoadPlacement(file, "Frame");
  EXPECT_EQ(placement.showState, 1);
  EXPECT_EQ(placement.rect, (WindowRect{10, 20, 300, 400}));
  const Placement missing = LoadPlacement(IniFile("[Frame]\nWinPos=rubbish\n"), "Frame");
  EXPECT_EQ(missing.showState, 5);
  EXPECT_FALSE(missing.rect);
}

TEST(Persistence, HistoriesKeepTenWithTheChosenTextOnTop) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 12; ++i) entries.push_back("text" + std::to_string(i));
  IniFile file;
  EXPECT_EQ(SaveHistory(file, "Find", "Find%d", entries), 10);
  EXPECT_FALSE(file.Value("Find", "Find11"));
  file.SetValue("Find", "Find4", "");
  EXPECT_EQ(LoadHistory(file, "Find", "Find%d").size(), 3u);
  std::vector<std::string> three = {"a", "b", "c", "d"};
  EXPECT_EQ(PutOnTop(three, "c"), 2);
  EXPECT_EQ(three, (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(PutOnTop(three, "new"), 4);
  EXPECT_EQ(three.front(), "new");
  const std::string longText(1000, 'p');
  PutOnTop(three, longText);
  SaveHistory(file, "Find", "Find%d", three);
  EXPECT_EQ(LoadHistory(file, "Find", "Find%d").front(), longText);
}

TEST(Persistence, NamesTheStoreAndTheFileDialogSections) {
  EXPECT_EQ(SettingsStoreName(true, "C:\\Users\\me\\kavolt.ini", "/opt/editor.ini"), "kavolt.ini");
  EXPECT_EQ(SettingsStoreName(false, "a/b.ini", "/opt/editor.ini"), "editor.ini");
  EXPECT_EQ(DescribeFileDialog(FileDialogKind::OpenWorkspace).section, "KavoltCWorkspace");
  EXPECT_TRUE(DescribeFileDialog(FileDialogKind::OpenSources).multiple);
  EXPECT_TRUE(DescribeFileDialog(FileDialogKind::SaveSourceAs).save);
}

TEST(Pagination, SplitsLinesIntoPages) {
  PrintJob job{.paper = {0, 0, 1000, 1000},
               .dotsPerInch = 254,  // a margin of 10 mm is then 100 units
               .lineHeight = 100,
               .firstLine = 0,
               .lastLine = 20};
  const PageLayout layout = Paginate(job, PageMargins{});
  EXPECT_EQ(layout.text.top, 100);
  EXPECT_EQ(layout.text.bottom, 750);  // the footer takes one and a half lines
  EXPECT_EQ(layout.pages, (std::vector<std::int32_t>{0, 6, 12, 18}));
  EXPECT_EQ(layout.LinesOf(3), (std::pair<std::int32_t, std::int32_t>{18, 20}));
  EXPECT_EQ(layout.FooterBand().top, 750);
  EXPECT_EQ(layout.FooterBand().bottom, 850);
  job.lastLine = 0;
  EXPECT_EQ(Paginate(job, PageMargins{}).PageCount(), 1);
  IniFile file;
  PageMargins wide{2000, 2000, 2000, 2000};
  wide.Save(file);
  EXPECT_EQ(PageMargins::Load(file), wide);
  job.lastLine = 20;
  EXPECT_GT(Paginate(job, PageMargins::Load(file)).PageCount(), 4);
  EXPECT_EQ(FooterText(2, 4), "Page 2 of 4");
}

}  // namespace
}  // namespace kavolt::editor
