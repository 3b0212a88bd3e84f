#include "patch/forms/pack.h"

#include <gtest/gtest.h>

#include <random>

#include "pack_writer.h"
#include "patch/ansi_text.h"
#include "patch/forms/patcher_forms.h"
#include "patch_fixtures.h"

namespace kavolt::patch {
namespace {

using test::RecordingReporter;

const std::string kProgram = "MZ the program itself";

std::optional<TranslationPack> Read(const std::string& file) {
  return ReadPack(platform::AsBytes(file));
}

TEST(Pack, ReadsWhatTheMakerAppended) {
  const TranslationPack written = test::SamplePack();
  const auto read = Read(kProgram + test::PackBytes(written));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->title, "示例程序");
  EXPECT_EQ(read->targetName, "fixture.exe");
  EXPECT_EQ(read->author.name, "张三");
  EXPECT_EQ(read->author.fax, "");
  EXPECT_EQ(read->author.words, written.author.words);
  EXPECT_EQ(read->list, written.list);
}

// Each field ends at its first zero, or at the end of its area when it fills it.
TEST(Pack, AFieldWithoutItsZeroEndsWithItsArea) {
  TranslationPack pack;
  pack.author.name = std::string(20, 'n');
  pack.author.company = "c";
  const auto read = Read(test::PackBytes(pack));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->author.name, std::string(20, 'n'));
  EXPECT_EQ(read->author.company, "c");
}

std::string WithSize(std::string file, std::uint32_t size) {
  for (int i = 0; i < 4; ++i) file[file.size() - 4 + i] = static_cast<char>(size >> (8 * i));
  return file;
}

TEST(Pack, RefusesWhatIsNoWholePack) {
  const std::string good = kProgram + test::PackBytes(test::SamplePack());
  const std::uint32_t size = static_cast<std::uint32_t>(good.size() - kProgram.size() - 4);
  std::string longTitle = test::PackBytes({.title = std::string(1024, 't')});
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"no pack", kProgram},
      {"shorter than its size", "abc"},
      {"a size beyond the file",
       WithSize(good, size + static_cast<std::uint32_t>(kProgram.size()) + 1)},
      {"a cut pack", good.substr(0, good.size() - 700)},
      {"a title above 1023 bytes", longTitle},
      {"a list of negative size", WithSize(std::string(2 + 2 + 639 + 4, '\0'), 2 + 2 + 639)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Read(c.file));
  }
  std::mt19937 random(26);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 2000, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    Read(bytes);
  }
}

TEST(Pack, AMissingPackIsReportedAndFaultyLinesWarnOnce) {
  RecordingReporter reporter;
  EXPECT_FALSE(presenters::LoadPatcher(std::nullopt, reporter));
  EXPECT_EQ(reporter.errors, std::vector<std::string>{"打开汉化器数据包失败，程序即将退出！"});

  TranslationPack pack = test::SamplePack();
  pack.list += AnsiFromUtf8("no separator\r\n\r\n:other.dll\r\n");
  RecordingReporter loading;
  const auto data = presenters::LoadPatcher(pack, loading);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->caption, "示例程序 汉化器");
  EXPECT_EQ(loading.errors.size(), 2u);  // the line without "@" and the empty one
}

TEST(Pack, TheMakerTextLeavesOutAnEmptyCompany) {
  AuthorInfo author{.name = "张三", .company = "青山", .date = "2001"};
  EXPECT_EQ(MakerText(author), "本汉化器由\n青山\n张三\n用Lumbrel制作完成\n制作日期：2001");
  author.company.clear();
  EXPECT_EQ(MakerText(author), "本汉化器由\n张三\n用Lumbrel制作完成\n制作日期：2001");
}

}  // namespace
}  // namespace kavolt::patch
