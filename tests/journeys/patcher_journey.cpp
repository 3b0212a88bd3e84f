// The resource patcher as a person uses it: a copy with a translation pack appended, a program
// chosen in its file dialog, the options form's Continue and the messages that follow.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>

#include "journeys/patcher_fixture.h"

namespace kavolt::journey {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = R"(LANGUAGE 9, 1
1 MENU
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&Open", 100
  END
END
10 DIALOG 0, 0, 100, 50
CAPTION "Settings"
FONT 8, "MS Sans Serif"
BEGIN
  LTEXT "Name:", 1, 5, 5, 40, 8
END
2 RCDATA "blank.bin"
)";

// Texts of the pack's list in ASCII, which every code page writes alike.
constexpr const char* kList = ":app.exe\r\n#&Open@#&Offnen\r\n~Settings@~Optionen\r\n";

std::uint32_t Word(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

void PutWord(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The PE format's offsets that the journeys read and damage.
constexpr std::size_t kNewHeaderOffset = 60;      // of the PE header, in the DOS header
constexpr std::size_t kSectionCountOffset = 6;    // from the PE signature
constexpr std::size_t kFileAlignmentOffset = 60;  // from the PE signature
constexpr std::size_t kSectionTableOffset = 248;  // from the signature of a 32-bit program
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kRawSizeOffset = 16;         // in a section header
constexpr std::size_t kRawDataOffset = 20;         // in a section header
constexpr std::size_t kMarkerSavedSizeOffset = 8;  // in the patcher's marker
constexpr std::size_t kMarkerSizesOffset = 16;     // the original's sizes, behind the marker
constexpr std::uint32_t kOverlap = 16;             // bytes that a damaged section shares

// Where the header of a section lies in a PE file, and the file alignment.
struct PeLayout {
  std::size_t resources = 0;
  std::size_t relocations = 0;
  std::uint32_t fileAlignment = 0;
};

PeLayout LayoutOf(const std::string& file) {
  const std::size_t pe = Word(file, kNewHeaderOffset);
  PeLayout layout{.fileAlignment = Word(file, pe + kFileAlignmentOffset)};
  const std::size_t count = static_cast<std::uint8_t>(file[pe + kSectionCountOffset]);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = pe + kSectionTableOffset + kSectionHeaderSize * i;
    if (file.compare(at, 6, ".rsrc\0", 6) == 0) layout.resources = at;
    if (file.compare(at, 7, ".reloc\0", 7) == 0) layout.relocations = at;
  }
  return layout;
}

// Where the patcher's marker unit begins: one file alignment in front of the resources' data.
std::size_t MarkerOf(const std::string& file) {
  const PeLayout layout = LayoutOf(file);
  return Word(file, layout.resources + kRawDataOffset) - layout.fileAlignment;
}

class Patcher : public PatcherJourney {
 protected:
  void SetUp() override {
    PatcherJourney::SetUp();
    if (IsSkipped()) return;
    // Resources of several file units, whose last bytes are zero.
    BuildProgram(kScript, {{"blank.bin", std::string(3000, '\0')}});
    MakePatcher(PackOf("Demo", {}, kList));
  }

  // Chooses the program in the file dialog and runs the options form's Continue.
  void PatchThroughTheForms(Program& patcher, const fs::path& file) {
    ChooseAndOpenOptions(patcher, file);
    Picture(patcher, {"dialog", "汉化选项的设置"}, "patcher-journey-options");
    ClickOn(patcher, {"push button", "继续"});
  }

  // One whole run on a program that can be patched.
  void Patch(const fs::path& file) {
    Program& patcher = StartPatcher();
    PatchThroughTheForms(patcher, file);
    Answer(patcher, "警告");  // done
    ExpectEnd(patcher);
  }

  // A run on a program that is refused with an error, which stays as it was: the run says that
  // it patched nothing, and keeps no backup of its own.
  void ExpectRefused(const fs::path& file) {
    const std::string before = test::ReadFile(file);
    const bool backedUp = fs::exists(fs::path(file) += ".BAK");
    Program& patcher = StartPatcher();
    PatchThroughTheForms(patcher, file);
    Answer(patcher, "错误");  // why the file is refused
    Answer(patcher, "错误");  // nothing patched
    LeaveFromTheOptions(patcher);
    Step("look at the program");
    EXPECT_TRUE(test::ReadFile(file) == before);
    EXPECT_EQ(fs::exists(fs::path(file) += ".BAK"), backedUp);
  }
};

TEST_F(Patcher, TheAuthorFormOpensAndCloses) {
  Program& patcher = StartPatcher();
  Expect(patcher, {"dialog", "Demo 汉化器"});
  Picture(patcher, {"dialog", "Demo 汉化器"}, "patcher-main");
  Step("open the author form");
  ClickOn(patcher, {"push button", "作者信息"});
  Expect(patcher, {"dialog", "汉化器作者详细信息"});
  Picture(patcher, {"dialog", "汉化器作者详细信息"}, "patcher-journey-author");
  Step("the forms' drawn boxes are no windows to a screen reader");
  for (const Query& window :
       {Query{"dialog", "Demo 汉化器"}, Query{"dialog", "汉化器作者详细信息"}})
    EXPECT_TRUE(Expect(patcher, window).FindAll({"frame", ""}).empty())
        << Expect(patcher, window).Outline();
  ClickOn(patcher, {"push button", "确定"});
  ExpectGone(patcher, {"dialog", "汉化器作者详细信息"});
  Step("leave");
  ClickOn(patcher, {"push button", "退出程序"});
  ExpectEnd(patcher);
}

// A screen reader names every control of the patcher's forms in words, the main form, the
// author's and the options', and the keys alone open and leave them.
TEST_F(Patcher, EveryFormIsNamedInWordsAndWalkedByKeys) {
  const fs::path app = Folder() / "app.exe";
  Program& patcher = StartPatcher();
  const Query main{"dialog", "Demo 汉化器"};
  Expect(patcher, main);
  Step("hear the main form");
  ExpectEveryControlNamed(patcher);
  Step("open the author form with the keys and hear it");
  ExpectKeyboardIn(patcher, main);
  const Accessible author = Expect(patcher, {"push button", "作者信息"});
  constexpr int kMostStops = 12;
  const auto withTheKeys = [&] {
    std::string found;
    Expect(patcher, main).Walk([&](const Accessible& object, int) {
      if (object.Focused()) found = object.Name();
      return found.empty();
    });
    return found;
  };
  for (int stop = 0; stop < kMostStops && !author.Focused(); ++stop) {
    const std::string from = withTheKeys();
    You().Key("Tab");
    ExpectState([&] { return withTheKeys() != from; }, "Tab to take the keys on from " + from);
  }
  ExpectState([&] { return author.Focused(); }, "Tab to reach the author button");
  You().Key("space");
  ExpectKeyboardIn(patcher, {"dialog", "汉化器作者详细信息"});
  ExpectEveryControlNamed(patcher);
  You().Key("Return");
  ExpectGone(patcher, {"dialog", "汉化器作者详细信息"});
  ChooseAndOpenOptions(patcher, app);
  Step("hear the options form, and leave it with the keys");
  ExpectKeyboardIn(patcher, {"dialog", "汉化选项的设置"});
  ExpectEveryControlNamed(patcher);
  You().Key("Escape");
  ExpectGone(patcher, {"dialog", "汉化选项的设置"});
  ClickOn(patcher, {"push button", "退出程序"});
  ExpectEnd(patcher);
}

TEST_F(Patcher, TheBackupKeepsTheProgramsMode) {
  const fs::path app = Folder() / "app.exe";
  fs::permissions(app, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  Patch(app);
  Step("look at the backup");
  ASSERT_TRUE(fs::exists(Folder() / "app.exe.BAK"));
  EXPECT_EQ(fs::status(Folder() / "app.exe.BAK").permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// A patcher that can write no file as large as the program, as on a full disk: its limit and the
// ignored signal of a write beyond it pass on to the process it starts.
class FullDisk {
 public:
  explicit FullDisk(rlim_t limit) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit old_{};
  void (*signal_)(int);
};

TEST_F(Patcher, ARefusedBackupLeavesTheOptionsFormFree) {
  const fs::path app = Folder() / "app.exe";
  const std::string before = test::ReadFile(app);
  Program* started = nullptr;
  {
    const FullDisk full(before.size() / 2);
    started = &StartPatcher();
  }
  Program& patcher = *started;
  PatchThroughTheForms(patcher, app);
  Answer(patcher, "错误");
  LeaveFromTheOptions(patcher);
  EXPECT_FALSE(fs::exists(Folder() / "app.exe.BAK"));
  EXPECT_TRUE(test::ReadFile(app) == before);
}

TEST_F(Patcher, AMarkerThatLiesAboutItsSavedBlockIsRefused) {
  const fs::path app = Folder() / "app.exe";
  Patch(app);
  Step("damage the marker's size");
  std::string file = test::ReadFile(app);
  const std::uint32_t fileAlignment = LayoutOf(file).fileAlignment;
  const std::size_t marker = MarkerOf(file);
  ASSERT_EQ(file.compare(marker, 8, std::string("MWKAVRC\0", 8)), 0);
  // One unit of the saved block's zero end in front of the marker: a tree with no resources.
  ASSERT_GT(Word(file, marker + kMarkerSavedSizeOffset), fileAlignment);
  PutWord(file, marker + kMarkerSavedSizeOffset, fileAlignment);
  test::WriteFile(app, file);
  ExpectRefused(app);
}

TEST_F(Patcher, SectionsThatShareTheResourcesBytesAreRefused) {
  const fs::path app = Folder() / "app.exe";
  std::string file = test::ReadFile(app);
  const PeLayout layout = LayoutOf(file);
  ASSERT_NE(layout.relocations, 0u);
  const std::uint32_t resourcesEnd =
      Word(file, layout.resources + kRawDataOffset) + Word(file, layout.resources + kRawSizeOffset);
  PutWord(file, layout.relocations + kRawDataOffset, resourcesEnd - kOverlap);
  test::WriteFile(app, file);
  ExpectRefused(app);
}

// The sizes that the marker unit keeps of the original: a virtual size near 4 GB would wrap when
// rounded, and place the relocations over the resources.
TEST_F(Patcher, ADamagedKeptSizeIsRefused) {
  const fs::path app = Folder() / "app.exe";
  Patch(app);
  Step("damage the kept virtual size");
  std::string file = test::ReadFile(app);
  const std::size_t marker = MarkerOf(file);
  ASSERT_EQ(file.compare(marker + kMarkerSizesOffset, 8, std::string("MWKAVSZ\0", 8)), 0);
  PutWord(file, marker + kMarkerSizesOffset + 8, 0xfffff001);
  test::WriteFile(app, file);
  ExpectRefused(app);
}

// A language directory whose entry leads back to itself.
TEST_F(Patcher, AResourceTreeThatLoopsIsRefused) {
  const fs::path app = Folder() / "app.exe";
  std::string file = test::ReadFile(app);
  const std::size_t tree = Word(file, LayoutOf(file).resources + kRawDataOffset);
  constexpr std::uint32_t kSubdirectory = 0x80000000;
  constexpr std::size_t kFirstEntryTarget = 16 + 4;  // behind the directory's header, the name
  const std::uint32_t names = Word(file, tree + kFirstEntryTarget) & ~kSubdirectory;
  const std::uint32_t languages = Word(file, tree + names + kFirstEntryTarget) & ~kSubdirectory;
  PutWord(file, tree + languages + kFirstEntryTarget, kSubdirectory | languages);
  test::WriteFile(app, file);
  ExpectRefused(app);
}

}  // namespace
}  // namespace kavolt::journey
