#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "editor/syntax/scanners.h"
#include "support/session_test.h"

namespace kavolt::editor {
namespace {

// One letter a byte for the class that colours it.
std::string Classes(std::string_view line, const std::vector<Run>& runs) {
  std::string out(line.size(), '.');
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::size_t end = i + 1 < runs.size() ? runs[i + 1].start : line.size();
    const char letter = [&] {
      switch (runs[i].tokenClass) {
        case kKeywordClass:
          return 'k';
        case kCommentClass:
          return 'c';
        case kNumberClass:
          return 'n';
        case kStringClass:
          return 's';
        case kMemberClass:
          return 'm';
        case kUnknownNameClass:
          return 'u';
        case kHostKindClass:
          return 'f';
        case kSectionClass:
          return 'x';
        default:
          return '.';
      }
    }();
    for (std::size_t b = runs[i].start; b < end; ++b) out[b] = letter;
  }
  return out;
}

struct ScanCase {
  const char* line;
  std::uint32_t stateIn;
  const char* classes;
  std::uint32_t stateOut;
};

void Check(const Scanner& scanner, const std::vector<ScanCase>& cases) {
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<Run> runs;
    EXPECT_EQ(scanner.ScanLine(c.stateIn, c.line, &runs), c.stateOut);
    EXPECT_EQ(Classes(c.line, runs), c.classes);
    EXPECT_EQ(scanner.ScanLine(c.stateIn, c.line, nullptr), c.stateOut);
  }
}

TEST(CScanner, ColoursLinesAndCarriesTheirState) {
  Check(CScanner(), {
                        {"x = 10; // note", 0, "....nn..ccccccc", 0},
                        {"/* open", 0, "ccccccc", kInBlockComment},
                        {"still comment", kInBlockComment, "ccccccccccccc", kInBlockComment},
                        {"end */ int y;", kInBlockComment, "cccccc.kkk...", 0},
                        {"/*/ x", 0, "ccccc", kInBlockComment},
                        {"/**/x", 0, "cccc.", 0},
                        {"s = \"abc\\", 0, "....sssss", kInString | kAfterBackslash},
                        {"def\" x", kInString | kAfterBackslash, "ssss..", 0},
                        {"a \\\"b\"", 0, ".....s", 0},
                        {"\"a\\\"b\" c", 0, "ssssss..", 0},
                        {"for For for_", 0, "kkk.........", 0},
                        {"", kInBlockComment | kInString | 0x300, "", kInBlockComment | 0x300},
                        {"#include <x>", 0, "kkkkkkkk....", 0},
                    });
}

TEST(CScanner, TellsNumbers) {
  for (const char* number : {"0x1F", "0x1f", "1e+5", "12.5e-3", "7"}) EXPECT_TRUE(IsNumber(number));
  for (const char* word : {"0x1G", "0X1F", "0x", "1a", "x1", ""}) EXPECT_FALSE(IsNumber(word));
}

class ScriptScannerTest : public test::SessionTest {
 protected:
  ScriptScannerTest() { Run("newsheet Data1 A B\nknown = 3"); }
  HostScriptNames names{core.Host()};
  ScriptScanner scanner{names};
};

TEST_F(ScriptScannerTest, AsksTheCoreAboutEachWord) {
  EXPECT_EQ(names.LookUpName("known"), 0);
  EXPECT_EQ(names.LookUpName("Data1_A"), 0);
  EXPECT_EQ(names.LookUpName("nothing"), -1);
  EXPECT_EQ(names.LookUpName("2.5"), 0);
  EXPECT_EQ(names.LookUpName("stat.ds.mean"), -1);
  EXPECT_EQ(names.WordKind("SQRT"), 1);
  EXPECT_EQ(names.WordKind("NEWSHEET"), 2);
  EXPECT_EQ(names.WordKind("IF"), 2);
  EXPECT_EQ(names.WordKind("KNOWN"), 0);
  Check(scanner, {
                     {"known = sqrt(q)", 0, "........ffff.u.", 0},
                     {"type $(stat.ds.mean)", 0, "kkkk.u.mmmmmmmmmmmm.", 0},
                     {"if (Data1_A > 2.5) x.", 0, "kk............nnn....", 0},
                     {"[Main] // run", 0, "xxxxxx.cccccc", 0},
                     {"[a\\]b] c", 0, "xxxxxx.u", 0},
                     {"/* open", 0, "ccccccc", kInBlockComment},
                     {"'it' \"s\"", 0, "ssss.sss", 0},
                 });
}

}  // namespace
}  // namespace kavolt::editor

namespace kavolt::editor {
namespace {

class NoNames : public ScriptNames {
 public:
  std::int32_t LookUpName(std::string_view) const override { return 0; }
  std::int32_t WordKind(std::string_view) const override { return 0; }
};

// The state walk jumps between the bytes that can change the state, in blocks where it can, so
// the texts mix those bytes with long stretches of others, beyond ASCII among them, and start from
// every state a line may begin in.
TEST(Scanners, TheStateAloneMatchesTheFullScan) {
  std::mt19937 random(5);
  const std::string marks = "/*\"'\\[]";
  const std::string others = "a1 .\xc3\xa9";
  const NoNames names;
  const CScanner c;
  const ScriptScanner script(names);
  for (int round = 0; round < 20000; ++round) {
    std::string line(random() % 70, ' ');
    const unsigned markShare = std::array<unsigned, 3>{2, 8, 40}[random() % 3];
    for (char& byte : line) {
      const std::string& from = random() % markShare == 0 ? marks : others;
      byte = from[random() % from.size()];
    }
    const std::uint32_t state = (random() & 0xFF) | (random() % 2 == 0 ? 0x300 : 0);
    for (const Scanner* scanner :
         {static_cast<const Scanner*>(&c), static_cast<const Scanner*>(&script)}) {
      std::vector<editor::Run> runs;
      ASSERT_EQ(scanner->ScanLine(state, line, nullptr), scanner->ScanLine(state, line, &runs))
          << line << " from " << state;
    }
  }
}

}  // namespace
}  // namespace kavolt::editor
