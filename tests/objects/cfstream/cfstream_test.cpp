#include <fmt/core.h>

#include "support/session_test.h"

namespace kavolt {
namespace {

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

TEST_F(Cfstream, FailuresGiveTheirCodes) {
  const std::string whole = test::ReadFile("a.ole");
  test::WriteFile("cut.ole", whole.substr(0, 1000));
  std::string damaged = whole;  // A stream's directory entry gets a first sector that is not there.
  damaged.replace(damaged.find(std::string("c\0o\0n\0t\0e\0n\0t\0s", 15)) + 116, 4,
                  "\x00\x00\x70\x00", 4);
  test::WriteFile("damaged.ole", damaged);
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
               {"deep.ole", "out", -16},
               {"a.ole", "none", -20}};
  for (const auto& each : cases) {
    core.Objects().SetText("cfstream.inputfilename", each.input);
    core.Objects().SetText("cfstream.outputpath", each.folder);
    EXPECT_EQ(Extract(), each.code) << each.input;
  }
  EXPECT_NE(ErrorOf("cfstream.extractstreams()"), "");
  EXPECT_NE(ErrorOf("cfstream.outputfilenames2000000000$ = x"), "");
}

}  // namespace
}  // namespace kavolt
