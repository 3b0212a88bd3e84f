// A translator's patcher in a person's hands: a small program with a menu, a dialog, strings, an
// icon, a form and data of its own is patched through the forms, and its resources are read back
// with the cross tools' resource compiler, which knows nothing of the patcher.
#include <fmt/format.h>

#include <filesystem>

#include "journeys/patcher_fixture.h"
#include "platform/code_page.h"

namespace kavolt::journey {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = R"(LANGUAGE 9, 1
1 MENU
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&Open", 100
    MENUITEM "E&xit", 101
  END
END
10 DIALOG 0, 0, 160, 60
CAPTION "Settings"
FONT 8, "MS Sans Serif"
BEGIN
  LTEXT "Name:", 1, 5, 5, 40, 8
  PUSHBUTTON "Cancel", 2, 100, 40, 50, 14
END
STRINGTABLE
BEGIN
  1 "Ready"
  2 "Saved"
END
1 VERSIONINFO
FILEVERSION 1,2,3,4
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "CompanyName", "Kavolt Test"
    END
  END
END
5 ICON "badge.ico"
3 RCDATA "form.bin"
2 RCDATA "data.bin"
)";

// What the translator's list says, in UTF-8; the pack holds it in code page 936.
constexpr const char* kList =
    ":app.exe\r\n"
    "#&File@#文件(&F)\r\n"
    "#&Open@#打开(&O)\r\n"
    "~Settings@~设置\r\n"
    "#Name:@#名称：\r\n"
    "#Ready@#就绪\r\n"
    "~Main@~主窗口\r\n"
    "#Go@#开始\r\n"
    ":helper.dll\r\n"
    "#Helper\\sready@#助手已就绪\r\n";

constexpr int kChineseCodePage = 936;
constexpr std::string_view kFormsTranslation = "主窗口";

std::string InChinese(std::string_view text) {
  const auto encoded = platform::FromUtf8(text, kChineseCodePage);
  EXPECT_TRUE(encoded.has_value()) << text;
  return encoded.value_or("");
}

// A 32 x 32 icon of 16 colours, every pixel of colour 0 and transparent.
constexpr std::size_t kIconSide = 32;
constexpr std::size_t kIconPixelBytes = kIconSide * kIconSide / 2;
constexpr std::size_t kIconMaskBytes = kIconSide * kIconSide / 8;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::size_t kColourTableSize = 16 * 4;

std::string IconFile() {
  std::string image;
  PutLittleEndian(image, kBitmapHeaderSize, 4);
  PutLittleEndian(image, kIconSide, 4);
  PutLittleEndian(image, 2 * kIconSide, 4);  // the colours over the mask
  PutLittleEndian(image, 1, 2);              // planes
  PutLittleEndian(image, 4, 2);              // bits per pixel
  image += std::string(24, '\0');            // no compression; sizes and colours by default
  for (std::uint32_t colour :
       {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u, 0x008080u, 0xC0C0C0u,
        0x808080u, 0xFF0000u, 0x00FF00u, 0xFFFF00u, 0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu})
    PutLittleEndian(image, colour, 4);
  image += std::string(kIconPixelBytes, '\0') + std::string(kIconMaskBytes, '\xFF');
  std::string file;
  for (std::uint32_t word : {0u, 1u, 1u}) PutLittleEndian(file, word, 2);  // an icon, one image
  file += static_cast<char>(kIconSide);
  file += static_cast<char>(kIconSide);
  file += static_cast<char>(16);
  file += '\0';
  PutLittleEndian(file, 1, 2);
  PutLittleEndian(file, 4, 2);
  PutLittleEndian(file, static_cast<std::uint32_t>(image.size()), 4);
  PutLittleEndian(file, 22, 4);  // the image follows the directory
  return file + image;
}

// The byte of the icon's pixels that holds columns 16 and 17 of the row 19 as it shows: the
// badge's white outline (colour 15) and its red fill (colour 9). Rows are stored bottom-up.
constexpr std::size_t kBadgeByte =
    kBitmapHeaderSize + kColourTableSize + (kIconSide - 1 - 19) * (kIconSide / 2) + 16 / 2;
constexpr char kBadgeColours = '\xF9';

// A streamed form captioned "Main" with a button "Go", as the forms library writes one.
std::string FormFile() {
  const auto shortText = [](std::string_view text) {
    return static_cast<char>(text.size()) + std::string(text);
  };
  constexpr char kString = 6;  // a value of one byte's length and its bytes
  return "TPF0" + shortText("TMainForm") + shortText("MainForm") + shortText("Caption") + kString +
         shortText("Main") + '\0' + shortText("TButton") + shortText("Button1") +
         shortText("Caption") + kString + shortText("Go") + '\0' + '\0' + '\0';
}

// Data that no kind of text is read from.
std::string DataFile() {
  std::string data;
  for (int i = 0; i < 300; ++i) data += static_cast<char>(i * 7);
  return data;
}

class PatcherDay : public PatcherJourney {
 protected:
  void SetUp() override {
    PatcherJourney::SetUp();
    if (IsSkipped()) return;
    BuildProgram(kScript,
                 {{"badge.ico", IconFile()}, {"form.bin", FormFile()}, {"data.bin", DataFile()}});
    original_ = test::ReadFile(App());
    TranslatorRecord record;
    record.email = "jane@example.org";
    record.homePage = "www.example.org/jane";
    MakePatcher(PackOf("Demo", record, InChinese(kList)));
  }

  fs::path App() const { return Folder() / "app.exe"; }

  // A module's resources as the cross tools' resource compiler writes them out.
  std::string Resources(const std::string& module = "app.exe") {
    const auto dumped = test::RunCommand("x86_64-w64-mingw32-windres -i '" +
                                         (Folder() / module).string() + "' -O rc 2>&1");
    EXPECT_EQ(dumped.status, 0) << dumped.output;
    return dumped.output;
  }

  // One resource's bytes as the resource tools extract them, of one language or the first.
  std::string Resource(int type, int name, int language = 0) {
    const std::string which = "--type=" + std::to_string(type) + " --name=" + std::to_string(name) +
                              (language != 0 ? " --language=" + std::to_string(language) : "");
    const fs::path out = Folder() / ("resource-" + std::to_string(type) + "-" +
                                     std::to_string(name) + "-" + std::to_string(language));
    const auto extracted = test::RunCommand("wrestool -x -R " + which + " -o '" + out.string() +
                                            "' '" + App().string() + "' 2>&1");
    EXPECT_EQ(extracted.status, 0) << extracted.output;
    return fs::exists(out) ? test::ReadFile(out) : std::string();
  }

  std::string original_;
};

// A text as the resource compiler writes it out: plain when it is ASCII, else a wide literal with
// each other character as its UTF-16 code.
std::string Literal(std::string_view text) {
  std::string plain;
  std::string wide;
  bool ascii = true;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      plain += text[i];
      wide += text[i++];
      continue;
    }
    ascii = false;
    // The texts here are of the basic plane: three bytes of UTF-8 each.
    const unsigned code = (lead & 0x0Fu) << 12 |
                          (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                          (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    wide += fmt::format("\\x{:04x}", code);
    i += 3;
  }
  return ascii ? "\"" + plain + "\"" : "L\"" + wide + "\"";
}

bool Holds(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

TEST_F(PatcherDay, APatchedProgramShowsItsTextsInChineseAndKeepsTheRest) {
  Program& patcher = StartPatcher();
  Expect(patcher, {"dialog", "Demo 汉化器"});
  ChooseAndOpenOptions(patcher, App());
  ContinueToTheEnd(patcher);

  Step("read the patched program's resources");
  const std::string resources = Resources();
  EXPECT_TRUE(test::ReadFile(Folder() / "app.exe.BAK") == original_);
  for (const char* text : {"文件(&F)", "打开(&O)", "设置", "名称：", "就绪"})
    EXPECT_TRUE(Holds(resources, Literal(text))) << Literal(text) << "\n" << resources;
  // Texts that the list lacks, and what holds no text, stay as they were.
  for (const char* text : {"E&xit", "Cancel", "Saved", "Kavolt Test"})
    EXPECT_TRUE(Holds(resources, Literal(text))) << text;
  EXPECT_TRUE(Holds(resources, "FILEVERSION 1, 2, 3, 4"));
  EXPECT_TRUE(Holds(resources, "FONT 9, " + Literal("宋体")));
  // Every resource is Chinese (PRC) alone.
  EXPECT_FALSE(Holds(resources, "LANGUAGE 9, 1"));
  EXPECT_TRUE(Holds(resources, "LANGUAGE 4, 2"));
  EXPECT_TRUE(Resource(10, 2) == DataFile());
  EXPECT_EQ(Resource(3, 1).at(kBadgeByte), kBadgeColours);
  EXPECT_TRUE(Holds(Resource(10, 3), InChinese(kFormsTranslation)));
}

TEST_F(PatcherDay, TheOptionsChooseWhatIsTranslatedAndHow) {
  Program& patcher = StartPatcher();
  ChooseAndOpenOptions(patcher, App());
  Step("leave menus, icons and forms as they are");
  for (const char* box : {"汉化菜单中的文字", "修改汉化版本的图标", "汉化窗体中的文字"})
    ClickOn(patcher, {"check box", box});
  Step("choose the font and its size");
  ClickOn(patcher, {"combo box", "9"});
  ClickOn(patcher, {"list item", "12"});
  // A face that several foundries make, which the toolkit lists with the foundry's name.
  ClickOn(patcher, {"combo box", "宋体"});
  Expect(patcher, {"list item", "宋体"});
  You().Type("Nimbus Sans\n");
  Expect(patcher, {"combo box", "Nimbus Sans"});
  Step("keep the English beside the Chinese");
  ClickOn(patcher, {"radio button", "中/英文智能识别版本"});
  ContinueToTheEnd(patcher);

  Step("read the patched program's resources");
  const std::string resources = Resources();
  EXPECT_TRUE(Holds(resources, "LANGUAGE 9, 1")) << resources;
  EXPECT_TRUE(Holds(resources, "LANGUAGE 4, 2"));
  // The English dialog as it was, the Chinese one translated in the font chosen.
  EXPECT_TRUE(Holds(resources, "FONT 8, \"MS Sans Serif\""));
  EXPECT_TRUE(Holds(resources, "FONT 12, \"Nimbus Sans\"")) << resources;
  for (const char* text : {"设置", "名称：", "就绪"})
    EXPECT_TRUE(Holds(resources, Literal(text))) << text;
  EXPECT_FALSE(Holds(resources, Literal("文件(&F)")));
  constexpr int kChinese = 2052;
  EXPECT_TRUE(Resource(3, 1, kChinese) == Resource(3, 1, 1033));
  EXPECT_TRUE(Resource(10, 3, kChinese) == FormFile());
}

TEST_F(PatcherDay, DialogsAndStringsStayWhenTheirBoxesAreCleared) {
  Program& patcher = StartPatcher();
  ChooseAndOpenOptions(patcher, App());
  for (const char* box : {"汉化对话框中的文字", "汉化提示信息"})
    ClickOn(patcher, {"check box", box});
  ContinueToTheEnd(patcher);
  Step("read the patched program's resources");
  const std::string resources = Resources();
  for (const char* text : {"Settings", "Name:", "Ready", "文件(&F)", "打开(&O)"})
    EXPECT_TRUE(Holds(resources, Literal(text))) << text << "\n" << resources;
  EXPECT_TRUE(Holds(resources, "FONT 8, \"MS Sans Serif\""));
}

TEST_F(PatcherDay, TheLibraryThatTheProgramImportsFromItsFolderIsPatchedToo) {
  Step("build a library with strings of its own, and the program on it");
  const auto built = test::RunCommand(
      "cd '" + Folder().string() +
      "' && printf 'STRINGTABLE\\nBEGIN\\n  7 \"Helper ready\"\\nEND\\n' > helper.rc && "
      "printf '__declspec(dllexport) int Helper(void) { return 1; }\\n' > helper.c && "
      "printf 'int Helper(void);\\nint main(void) { return Helper(); }\\n' > main.c && "
      "i686-w64-mingw32-windres helper.rc -O coff -o helper.o && "
      "i686-w64-mingw32-gcc -s -shared helper.c helper.o -o helper.dll && "
      "i686-w64-mingw32-gcc -s main.c app.o helper.dll -o app.exe 2>&1");
  ASSERT_EQ(built.status, 0) << built.output;
  Program& patcher = StartPatcher();
  ChooseAndOpenOptions(patcher, App());
  ContinueToTheEnd(patcher);
  Step("read both modules");
  EXPECT_TRUE(Holds(Resources("helper.dll"), Literal("助手已就绪"))) << Resources("helper.dll");
  EXPECT_TRUE(Holds(Resources(), Literal("就绪")));
  // Only the program chosen is backed up.
  EXPECT_TRUE(fs::exists(Folder() / "app.exe.BAK"));
  EXPECT_FALSE(fs::exists(Folder() / "helper.dll.BAK"));
}

// Nothing is patched, so the run says that it failed, keeps no backup and announces no end.
TEST_F(PatcherDay, AFileThatIsNoProgramIsRefusedWithoutABackup) {
  const fs::path notes = Folder() / "notes.exe";
  test::WriteFile(notes, "These are notes, not a program.\n");
  Program& patcher = StartPatcher();
  ChooseAndOpenOptions(patcher, notes);
  Step("continue");
  ClickOn(patcher, {"push button", "继续"});
  Answer(patcher, "错误");  // not a program
  Answer(patcher, "错误");  // nothing patched
  LeaveFromTheOptions(patcher);
  EXPECT_EQ(test::ReadFile(notes), "These are notes, not a program.\n");
  EXPECT_FALSE(fs::exists(Folder() / "notes.exe.BAK"));
}

// Where the patcher sends a page to open, a stand-in for the desktop's opener writes it down.
class PatcherLinks : public PatcherDay {
 protected:
  Environment WithOpener() {
    const fs::path bin = Folder() / "bin";
    fs::create_directories(bin);
    test::WriteFile(bin / "xdg-open",
                    "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + Opened().string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    return {{"PATH", bin.string() + ":" + std::getenv("PATH")}};
  }
  fs::path Opened() const { return Folder() / "opened.txt"; }

  // What has the keyboard in the patcher: its role and name, or nothing.
  std::string Focused(const Program& patcher) {
    std::string focused;
    if (const auto application = patcher.Application()) {
      application->Walk([&](const Accessible& object, int) {
        if (object.Focused()) focused = object.Role() + " " + object.Name();
        return focused.empty();
      });
    }
    return focused;
  }

  // Presses Tab until the control has the keyboard, waiting after each press until the keyboard
  // has moved on.
  void TabTo(const Program& patcher, const Query& query) {
    constexpr int kMostPresses = 20;
    const Accessible target = Expect(patcher, query);
    for (int presses = 0; presses < kMostPresses && !target.Focused(); ++presses) {
      const std::string before = Focused(patcher);
      You().Key("Tab");
      ExpectState([&] { return Focused(patcher) != before; }, "the keyboard to move on");
    }
    ExpectState([&] { return target.Focused(); }, query.name + " to take the keyboard");
  }

  void ExpectOpened(const std::string& lines) {
    ExpectState([&] { return fs::exists(Opened()) && test::ReadFile(Opened()) == lines; },
                "the desktop to be asked to open\n" + lines);
  }
};

TEST_F(PatcherLinks, TheMakerAndTheTranslatorsAddressesOpenOnTheDesktop) {
  Program& patcher = StartPatcher(WithOpener());
  Step("the maker's labels");
  ClickOn(patcher, {"label", "《Lumbrel》"});
  ExpectOpened("https://example.org/\n");
  ClickOn(patcher, {"label", "Fendmoor公司出品"});
  ExpectOpened("https://example.org/\nhttps://example.org/\n");
  Step("the translator's mail and home page");
  ClickOn(patcher, {"push button", "作者信息"});
  Expect(patcher, {"dialog", "汉化器作者详细信息"});
  ClickOn(patcher, {"label", "电子邮件：jane@example.org"});
  ClickOn(patcher, {"label", "个人主页：www.example.org/jane"});
  ExpectOpened(
      "https://example.org/\nhttps://example.org/\nmailto:jane@example.org\n"
      "http://www.example.org/jane\n");
  ClickOn(patcher, {"push button", "确定"});
  ExpectGone(patcher, {"dialog", "汉化器作者详细信息"});
  ClickOn(patcher, {"push button", "退出程序"});
  ExpectEnd(patcher);
}

TEST_F(PatcherLinks, TheLinksTakeTheKeyboardAndOpenByIt) {
  Program& patcher = StartPatcher(WithOpener());
  Step("the maker's labels, by Tab and Enter, then Space");
  TabTo(patcher, {"label", "《Lumbrel》"});
  Picture(patcher, {"dialog", "Demo 汉化器"}, "patcher-link-focused");
  You().Key("Return");
  ExpectOpened("https://example.org/\n");
  TabTo(patcher, {"label", "Fendmoor公司出品"});
  You().Key("space");
  ExpectOpened("https://example.org/\nhttps://example.org/\n");
  Step("the translator's mail and home page");
  TabTo(patcher, {"push button", "作者信息"});
  You().Key("space");
  ExpectKeyboardIn(patcher, {"dialog", "汉化器作者详细信息"});
  TabTo(patcher, {"label", "电子邮件：jane@example.org"});
  You().Key("Return");
  TabTo(patcher, {"label", "个人主页：www.example.org/jane"});
  You().Key("Return");
  ExpectOpened(
      "https://example.org/\nhttps://example.org/\nmailto:jane@example.org\n"
      "http://www.example.org/jane\n");
  You().Key("Escape");
  ExpectGone(patcher, {"dialog", "汉化器作者详细信息"});
}

}  // namespace
}  // namespace kavolt::journey
