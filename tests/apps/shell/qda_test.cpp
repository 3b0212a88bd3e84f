#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "abi/missing.h"
#include "apps/shell/scripts/qda_script.h"
#include "core/core.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt::shell {
namespace {

using ::testing::ElementsAre;

// A QDA file laid out by hand, every number big-endian.
struct QdaColumn {
  int type;
  std::vector<double> values;  // or, for texts, `texts`
  std::vector<std::string> texts;
  std::string name;
  int width = 8;
  int flagBits = 0;
};

class QdaFile {
 public:
  QdaFile(int version, const std::vector<QdaColumn>& columns) : version_(version) {
    Put(version, 2);
    Put(columns.size(), 2);
    bytes_.resize(512, 0);
    for (const auto& c : columns) Put(c.type == 1 ? c.texts.size() : c.values.size(), 2);
    for (const auto& c : columns) Put(c.type, 2);
    bytes_.resize(bytes_.size() + 40 * columns.size(), 0);
    for (const auto& c : columns) Block(c);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  void Put(std::uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) bytes_.push_back(static_cast<char>(value >> (8 * i)));
  }
  void Value(int type, double value) {
    const bool wide = type == 3 || (type == 2 && version_ >= 8);
    if (type == 4) return Put(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), 4);
    if (wide) return Put(std::bit_cast<std::uint64_t>(value), 8);
    Put(std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
  }
  void Block(const QdaColumn& c) {
    if (c.type == 1) {
      bytes_.append(6 * c.texts.size(), '\x7f');  // skipped
      for (const auto& text : c.texts) bytes_ += (text + std::string(21, '\0')).substr(0, 21);
    } else {
      for (double value : c.values) Value(c.type, value);
      bytes_.append(2 * c.values.size(), '\x01');  // the mask, skipped
    }
    bytes_ += static_cast<char>(c.width);
    bytes_.append(6, '\x05');
    bytes_ += static_cast<char>(c.flagBits);
    bytes_ += (c.name + std::string(128, '\0')).substr(0, 128);
  }

  int version_;
  std::string bytes_;
};

class QdaImport : public testing::Test {
 protected:
  QdaImport() : core({.userFolder = sandbox.Folder() / "user"}) {
    core.Script().AddBuiltInScript(kQdaScriptName, std::string(QdaImportScript()));
    core.Script().Run("newsheet Data1 A");
  }

  double Import(const std::string& bytes) {
    test::WriteFile("data.qda", bytes);
    core.Script().Run("getfile -s data.qda; run.section(qdaread, Main)");
    return core.Script().Evaluate("ImportResult");
  }

  core::Worksheet& Sheet() {
    return dynamic_cast<core::Worksheet&>(*core.GetProject().FindWindow("Data1"));
  }
  double Cell(int column, int row) { return Sheet().DataAt(column)->Number(row - 1); }
  std::string Text(int column, int row) { return Sheet().DataAt(column)->Text(row - 1); }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& question : messenger.asked) texts.push_back(question.text);
    return texts;
  }

  test::Sandbox sandbox;
  test::ScriptedMessenger messenger;
  core::Core core;
};

TEST_F(QdaImport, ReadsEveryTypeCellByCell) {
  const QdaFile file(8, {
                            {0, {1.5, -2.25}, {}, "Float", 9},
                            {3, {0.1, -3.0, 7e300}, {}, "Double", 10},
                            {4, {-7, 70000}, {}, "Long", 11},
                            {1, {}, {"ab", "", "c d"}, "Text", 12},
                            {2, {86400.0}, {}, "When", 13},
                            {2, {3600.0}, {}, "Clock", 14, 4},
                            {0, {}, {}, "Empty", 5},
                        });
  EXPECT_EQ(Import(file.Bytes()), 0);
  ASSERT_EQ(Sheet().ColumnCount(), 7);
  EXPECT_EQ(Cell(1, 1), 1.5);
  EXPECT_EQ(Cell(1, 2), -2.25);
  EXPECT_EQ(Cell(2, 1), 0.1);  // 8 bytes keep every digit
  EXPECT_EQ(Cell(2, 3), 7e300);
  EXPECT_EQ(Cell(3, 1), -7);
  EXPECT_EQ(Cell(3, 2), 70000);
  EXPECT_EQ(Text(4, 1), "ab");
  EXPECT_EQ(Text(4, 2), "");
  EXPECT_EQ(Text(4, 3), "c d");
  EXPECT_EQ(Cell(5, 1), 2416481);  // a day after 1 January 1904
  EXPECT_DOUBLE_EQ(Cell(6, 1), 2416480 + 1.0 / 24);
  EXPECT_EQ(Cell(7, 1), kavolt::kMissingValue);  // a column without rows

  std::vector<std::string> labels;
  std::vector<int> widths, endRows, subFormats;
  for (const auto& column : Sheet().Columns()) {
    labels.push_back(column.data->label);
    widths.push_back(column.width);
    endRows.push_back(column.endRow);
    subFormats.push_back(column.subFormat);
  }
  EXPECT_THAT(labels, ElementsAre("Float", "Double", "Long", "Text", "When", "Clock", "Empty"));
  EXPECT_THAT(widths, ElementsAre(9, 10, 11, 12, 13, 14, 5));
  EXPECT_THAT(endRows, ElementsAre(2, 3, 2, 3, 1, 1, 0));
  EXPECT_THAT(subFormats, ElementsAre(0, 0, 0, 0, 2, 4, 0));
  EXPECT_EQ(Sheet().DataAt(4)->Type(), abi::ColumnType::Text);
  EXPECT_EQ(Sheet().DataAt(5)->Type(), abi::ColumnType::Date);
  EXPECT_EQ(Sheet().DataAt(6)->Type(), abi::ColumnType::Time);
  EXPECT_TRUE(Sheet().showLabels);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(core.Script().Evaluate("file.byteorder"), 0);
  EXPECT_EQ(core.Script().Evaluate("file.listsep"), 44);
}

// The file's texts are in code page 1252, as Windows wrote them: ü is the one byte 0xFC there.
TEST_F(QdaImport, ReadsTextsAndNamesInTheirCodePage) {
  const QdaFile file(8, {{1,
                          {},
                          {"M\xFCller", "caf\xE9 \x80"},
                          "Gr\xF6\xDF"
                          "e",
                          12}});
  EXPECT_EQ(Import(file.Bytes()), 0);
  EXPECT_EQ(Text(1, 1), "Müller");
  EXPECT_EQ(Text(1, 2), "café €");
  EXPECT_EQ(Sheet().Columns()[0].data->label, "Größe");
}

TEST_F(QdaImport, OldDatesCountDaysFrom1899) {
  EXPECT_EQ(Import(QdaFile(6, {{2, {1.0, 2.5}, {}, "Day"}}).Bytes()), 0);
  EXPECT_EQ(Cell(1, 1), 2415019);
  EXPECT_EQ(Cell(1, 2), 2415020.5);
  EXPECT_EQ(Sheet().Columns()[0].subFormat, 2);
}

TEST_F(QdaImport, StopsAtATypeItDoesNotKnow) {
  EXPECT_EQ(Import(QdaFile(8, {{0, {4}, {}, "First"}, {5, {}, {}, "Odd"}}).Bytes()), 0);
  EXPECT_EQ(Cell(1, 1), 4);
  EXPECT_EQ(Sheet().DataAt(2)->Type(), abi::ColumnType::Mixed);  // format 7
  EXPECT_THAT(Texts(), ElementsAre(::testing::HasSubstr("type that this import does not know")));
  EXPECT_EQ(core.Script().Evaluate("file.byteorder"), 0);
}

TEST_F(QdaImport, DamagedOrMissingFilesChangeNothingAndSaySo) {
  core.Script().Run("file.listsep = 59; Data1_A[1] = 42");
  const std::string whole = QdaFile(8, {{3, {1, 2, 3}, {}, "Double"}}).Bytes();
  const struct {
    const char* what;
    std::string bytes;
    double result;
  } cases[] = {
      {"truncated", whole.substr(0, whole.size() - 1), 3},
      {"header only", whole.substr(0, 100), 3},
      {"too many columns", QdaFile(8, std::vector<QdaColumn>(512, {0, {}, {}, "x"})).Bytes(), 3},
  };
  for (const auto& c : cases) {
    messenger.asked.clear();
    EXPECT_EQ(Import(c.bytes), c.result) << c.what;
    EXPECT_EQ(Sheet().ColumnCount(), 1) << c.what;
    EXPECT_EQ(Cell(1, 1), 42) << c.what;
    EXPECT_THAT(Texts(), ElementsAre(::testing::HasSubstr("Nothing was imported"))) << c.what;
    EXPECT_EQ(core.Script().Evaluate("file.byteorder"), 0) << c.what;
    EXPECT_EQ(core.Script().Evaluate("file.listsep"), 59) << c.what;
  }
  messenger.asked.clear();
  core.Script().Run("getfile -s absent.qda; run.section(qdaread, Main)");
  EXPECT_EQ(core.Script().Evaluate("ImportResult"), 2);
  EXPECT_THAT(Texts(), ElementsAre("The data file cannot be opened. Nothing was imported."));
  EXPECT_FALSE(std::filesystem::exists("absent.qda"));
  // With no file picked the import is cancelled.
  core.Script().Run("run.section(qdaread, Main)");
  EXPECT_EQ(core.Script().Evaluate("ImportResult"), 1);
  // Its variables are gone.
  EXPECT_THROW(core.Script().Evaluate("qdac"), std::exception);
}

TEST_F(QdaImport, VersionMessages) {
  Import(QdaFile(9, {{0, {1}, {}, "a"}}).Bytes());
  Import(QdaFile(7, {{0, {1}, {}, "a"}}).Bytes());
  EXPECT_THAT(Texts(), ElementsAre(::testing::HasSubstr("newer version"),
                                   ::testing::HasSubstr("version 7")));
}

}  // namespace
}  // namespace kavolt::shell
