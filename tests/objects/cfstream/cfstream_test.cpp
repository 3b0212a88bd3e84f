#include <fmt/core.h>
#include <sys/stat.h>

#include "support/metafile_builder.h"
#include "support/session_test.h"

namespace kavolt {
namespace {

constexpr std::int64_t kNone = 0xFFFFFFFF;
constexpr std::int64_t kEndOfChain = 0xFFFFFFFE;

struct DirectoryEntry {
  std::int64_t left = kNone, right = kNone, child = kNone;
  int nameBytes = 0;  // if not that of the name and its zero
};

// A compound file of 512-byte sectors that holds nothing but its directory: the entries after
// the first, the root, are empty streams.
std::string CompoundFile(const std::vector<DirectoryEntry>& entries) {
  constexpr int kPerSector = 4;
  constexpr int kFatEntries = 128;
  const int directorySectors = (std::ssize(entries) + kPerSector - 1) / kPerSector;
  int fatSectors = 1;
  while (fatSectors * kFatEntries < fatSectors + directorySectors) ++fatSectors;

  test::Fields fat(fatSectors * kFatEntries, kNone);
  for (int i = 0; i < fatSectors; ++i) fat[i] = 0xFFFFFFFD;
  for (int i = 0; i < directorySectors; ++i) fat[fatSectors + i] = fatSectors + i + 1;
  fat[fatSectors + directorySectors - 1] = kEndOfChain;
  test::Fields locations(109, kNone);
  for (int i = 0; i < fatSectors; ++i) locations[i] = i;

  std::string file =
      std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + std::string(16, '\0') +
      test::Pack({0x3E, 3, 0xFFFE, 9, 6}, 2) + std::string(6, '\0') +
      test::Pack({0, fatSectors, fatSectors, 0, 4096, kEndOfChain, 0, kEndOfChain, 0}) +
      test::Pack(locations) + test::Pack(fat);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string name;  // the streams' names ascend along the chain, as the format wants
    for (const char letter : i == 0 ? std::string("R") : fmt::format("s{}", i)) {
      name += std::string{letter, '\0'};
    }
    const int nameBytes = entries[i].nameBytes ? entries[i].nameBytes : std::ssize(name) + 2;
    file += name + std::string(64 - name.size(), '\0') + test::Pack({nameBytes}, 2) +
            test::Pack({i == 0 ? 5 : 2, 1}, 1) +
            test::Pack({entries[i].left, entries[i].right, entries[i].child}) +
            std::string(36, '\0') + test::Pack({kEndOfChain, 0, 0});
  }
  file.resize(512 * (1 + fatSectors + directorySectors), '\0');
  return file;
}

// The root's children in a chain of right links.
std::vector<DirectoryEntry> Chain(int length) {
  std::vector<DirectoryEntry> entries(length + 1);
  entries[0].child = 1;
  for (int i = 1; i < length; ++i) entries[i].right = i + 1;
  return entries;
}

class Cfstream : public test::SessionTest {
 protected:
  Cfstream() {
    test::WriteFile("in/Sub/Deep/CONTENTS", "a plain one");
    test::WriteFile("in/Sub/contents", large_);
    test::WriteFile("in/Void/Contents", "");
    test::WriteFile("in/Contents", "aab");
    test::WriteFile("in/Other", "ab");
    test::WriteFile("in/\u00c4rger", "umlaut");
    std::filesystem::create_directory("out");
    EXPECT_EQ(
        test::RunCommand("cd in && gsf createole ../a.ole Sub Void Contents Other \u00c4rger 2>&1")
            .status,
        0);
    Run("cfstream.inputfilename$ = a.ole; cfstream.outputpath$ = out;"
        "cfstream.outputbasefilename$ = s; cfstream.outputfileext$ = bin");
  }

  double Extract() { return Number("cfstream.extractstreams(contents)"); }

  // The pattern straddles two blocks.
  const std::string large_ = std::string(65535, 'x') + "ab" + std::string(100000, 'y');
};

TEST_F(Cfstream, CopiesStreamsFromEveryStorage) {
  EXPECT_EQ(Extract(), 3);
  const char* streams[] = {"Contents", "Sub/contents", "Sub/Deep/CONTENTS"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(test::ReadFile(fmt::format("out/s{}.bin", i + 1)),
              test::RunCommand(fmt::format("gsf cat a.ole {}", streams[i])).output);
  }
  EXPECT_EQ(test::ReadFile("out/s1.bin"), "aab");
  EXPECT_EQ(Number("cfstream.extractstreams(\u00e4RGER)"), 1);

  Run("cfstream.pattern$ = ab; cfstream.outputpath$ = out/");
  EXPECT_EQ(Extract(), 2);
  EXPECT_EQ(Run("type $(size(cfstream.outputfilenames)) $(cfstream.outputfilenames2$)"),
            "2 out/s2.bin\n");
  EXPECT_EQ(test::ReadFile("out/s2.bin"), large_);
}

// A copy that would take the name of the file it is read from, by a link or by another path, is
// not written, and the file stays whole.
TEST_F(Cfstream, NeverWritesOverTheFileItReads) {
  const std::string whole = test::ReadFile("a.ole");
  test::WriteFile("out/s1.bin", whole);
  std::filesystem::create_symlink("out/s1.bin", "link.ole");
  for (const char* input : {"out/s1.bin", "link.ole", "./out/../out/s1.bin"}) {
    core.Objects().SetText("cfstream.inputfilename", input);
    EXPECT_EQ(Extract(), -20) << input;
    EXPECT_TRUE(test::ReadFile("out/s1.bin") == whole) << input;
  }
}

// The library walks the directory by recursion; a long chain of entries would overflow its stack.
TEST_F(Cfstream, RefusesADirectoryThatTheLibraryCouldNotWalk) {
  std::vector<DirectoryEntry> loop = Chain(3);
  loop[3].left = 1;
  std::vector<DirectoryEntry> longName = Chain(3);
  longName[2].nameBytes = 66;
  const struct {
    std::vector<DirectoryEntry> entries;
    int code;
  } cases[] = {{Chain(1000), 0}, {Chain(1001), -16}, {Chain(35000), -16},
               {loop, -16},      {longName, -16},    {Chain(3), 0}};
  for (const auto& each : cases) {
    test::WriteFile("crafted.ole", CompoundFile(each.entries));
    core.Objects().SetText("cfstream.inputfilename", "crafted.ole");
    EXPECT_EQ(Extract(), each.code) << each.entries.size();
  }
  EXPECT_EQ(test::RunCommand("gsf list crafted.ole 2>&1 | grep -c '^f'").output, "3\n");
}

TEST_F(Cfstream, RefusesWhatIsNoRegularFile) {
  ASSERT_EQ(mkfifo("pipe.ole", 0600), 0);
  core.Objects().SetText("cfstream.inputfilename", "pipe.ole");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Extract(), -16);  // at once: reading a pipe without a writer would wait for ever
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("cfstream: cannot read pipe.ole: it is not a regular file"));
}

TEST_F(Cfstream, FailuresGiveTheirCodes) {
  const std::string whole = test::ReadFile("a.ole");
  test::WriteFile("cut.ole", whole.substr(0, 1000));
  std::string damaged = whole;  // A stream's directory entry gets a first sector that is not there.
  damaged.replace(damaged.find(std::string("c\0o\0n\0t\0e\0n\0t\0s", 15)) + 116, 4,
                  "\x00\x00\x70\x00", 4);
  test::WriteFile("damaged.ole", damaged);
  std::string damagedOther = whole;  // the same for a stream that is not wanted
  damagedOther.replace(damagedOther.find(std::string("O\0t\0h\0e\0r", 9)) + 116, 4,
                       "\x00\x00\x70\x00", 4);
  test::WriteFile("other.ole", damagedOther);
  std::string nested = "d";  // storages nested deeper than any writer goes
  for (int i = 0; i < 101; ++i) nested += "/d";
  test::WriteFile("deep/" + nested + "/contents", "x");
  ASSERT_EQ(test::RunCommand("cd deep && gsf createole ../deep.ole d 2>&1").status, 0);

  const struct {
    const char* input;
    const char* folder;
    int code;
  } cases[] = {{"", "", -19},
               {"a.ole", "", -17},
               {"none", "out", -19},
               {"in/Other", "out", -18},
               {"cut.ole", "out", -16},
               {"damaged.ole", "out", -16},
               {"other.ole", "out", -16},
               {"deep.ole", "out", -16},
               {"a.ole", "none", -20}};
  testing::internal::CaptureStderr();
  for (const auto& each : cases) {
    core.Objects().SetText("cfstream.inputfilename", each.input);
    core.Objects().SetText("cfstream.outputpath", each.folder);
    EXPECT_EQ(Extract(), each.code) << each.input;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(ErrorOf("cfstream.extractstreams()"), "");
  EXPECT_NE(ErrorOf("cfstream.outputfilenames2000000000$ = x"), "");
}

}  // namespace
}  // namespace kavolt
