// The script words that import scripts use: worksheet columns, named messages, file choice and
// variables deleted by prefix.

#include <gmock/gmock.h>

#include "core/script/file_commands.h"
#include "support/scripted_messenger.h"
#include "support/session.h"

namespace kavolt {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ImportWords, SetColumnFormatsLabelsWidthsAndEndRows) {
  test::Session session;
  session.Run(R"(
      newsheet Data1 A
      wks.ncols = 3
      wks.col2.format = 2; wks.col3.format = 4; wks.col3.subformat = 2
      wks.col2.label$ = Time (s); wks.col3.width = 12
      Data1_A[5] = 1; wks.col1.endrow = 2; Data1_A[1] = 9
      wks.ncols = 1
      wks.labels()
  )");
  EXPECT_EQ(session.Number("wks.ncols"), 3);  // never fewer
  EXPECT_EQ(session.Text("wks.col2.name$"), "B");
  EXPECT_EQ(session.Number("wks.col2.format"), 2);
  EXPECT_EQ(session.Number("wks.col3.format"), 4);
  EXPECT_EQ(session.Number("wks.col1.format"), 1);
  EXPECT_EQ(session.Number("wks.col3.subformat"), 2);
  EXPECT_EQ(session.Text("wks.col2.label$"), "Time (s)");
  EXPECT_EQ(session.Number("wks.col3.width"), 12);
  // The end row cuts the column, and a later write does not move it.
  EXPECT_EQ(session.Number("wks.col1.endrow"), 2);
  EXPECT_EQ(session.Column("Data1_A").size(), 2u);
  EXPECT_EQ(session.Data("Data1_A").Type(), abi::ColumnType::Numeric);
  EXPECT_EQ(session.Data("Data1_B").Type(), abi::ColumnType::Text);
  for (const char* wrong : {"wks.col2.format = 5", "wks.col1.endrow = -1", "wks.col9.width = 1"}) {
    EXPECT_FALSE(session.ErrorOf(wrong).empty()) << wrong;
  }
}

TEST(ImportWords, NamedMessagesAndVariablesByPrefix) {
  test::Session session;
  test::ScriptedMessenger messenger;
  EXPECT_EQ(session.Run("type -b $QDARead.UnknownData; type $NoSuchMessage"), "$NoSuchMessage\n");
  ASSERT_EQ(messenger.asked.size(), 1u);
  EXPECT_THAT(messenger.asked[0].text, HasSubstr("does not know"));
  session.Run("qdaone = 1; QDAtwo = 2; other = 3; del -v qda*");
  EXPECT_FALSE(session.ErrorOf("x = qdaone").empty());
  EXPECT_FALSE(session.ErrorOf("x = QDAtwo").empty());
  EXPECT_EQ(session.Number("other"), 3);
}

TEST(ImportWords, GetFileAsksOrTakesTheNamedFile) {
  test::Session session;
  std::vector<std::string> asked;
  core::SetFileChooser([&](std::string_view kind) -> std::optional<std::filesystem::path> {
    asked.emplace_back(kind);
    return asked.size() == 1 ? std::optional<std::filesystem::path>("/data/run 1.qda")
                             : std::nullopt;
  });
  session.Run("run.section(appfile, Open, Kaleidagraph Any)");
  EXPECT_EQ(session.Number("FileCancel"), 0);
  EXPECT_EQ(session.Run("type [%P][%N]"), "[/data/][run 1.qda]\n");
  session.Run("getfile Kaleidagraph Any");
  EXPECT_EQ(session.Number("FileCancel"), 1);
  session.Run("getfile -s other.qda; getfile Any");
  EXPECT_EQ(session.Run("type [%P][%N]"), "[][other.qda]\n");
  EXPECT_THAT(asked, ElementsAre("Kaleidagraph Any", "Kaleidagraph Any"));
  core::SetFileChooser(nullptr);
  // The initialising section puts the file object's byte order back.
  session.Run("file.byteorder = 2; run.section(appfile, Init)");
  EXPECT_EQ(session.Number("file.byteorder"), 0);
}

}  // namespace
}  // namespace kavolt
