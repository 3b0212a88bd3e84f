#include "fit/engine/library/definition_checks.h"
#include "fit/engine/library/definition_file.h"
#include "fit/engine/library/library_folders.h"
#include "fit/engine/library/lists.h"
#include "fit/engine/library/previews.h"
#include "library_fixture.h"
#include "platform/byte_reader.h"
#include "platform/library.h"

namespace kavolt::fit {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

FitFuncDef Read(std::string_view text) { return ReadDefinition(text, kStandardControls); }

TEST(Definition, SurvivesWritingAndReading) {
  FitFuncDef original = DefaultFitFuncDef("user1");
  original.formula = "u = pow(x, P1);\r\n\r\n  y = u // two\r\nlines";
  original.constants = "k=pow(2,3),h=1.5";
  original.description = "\"Größe\"";
  original.controls[Keyword::KeepParameters] = {Keyword::Yes};
  const std::string text = WriteDefinition(original, &kStandardControls);
  EXPECT_THAT(text, testing::StartsWith("[GENERAL INFORMATION]\r\nFunction Name=user1\r\n"));
  EXPECT_THAT(text, HasSubstr("[CONSTANTS]\r\nk=pow(2,3)\r\nh=1.5\r\n\r\n\r\n[Parameters Init"));
  EXPECT_THAT(text, HasSubstr("Number Of Duplicates=N/A\r\n"));

  FitFuncDef read = Read(text);
  read.path = original.path;
  EXPECT_EQ(WriteDefinition(read, &kStandardControls), text);
  EXPECT_FALSE(FitFuncDefCompare(original, read));
  read.formula[0] = 'U';
  EXPECT_FALSE(FitFuncDefCompare(original, read));
  read.compile = original.compile = 1;
  EXPECT_TRUE(FitFuncDefCompare(original, read));
}

// Every definition that ships is whole, and saving it once more changes nothing.
TEST(Definition, ShippedFilesAreUndamagedAndStable) {
  int files = 0;
  for (const auto& file :
       std::filesystem::directory_iterator(platform::DataFolder() / kFunctionFolderName)) {
    const FitFuncDef read = Read(test::ReadFile(file));
    EXPECT_EQ(FindDamage(read), std::nullopt) << file.path();
    const std::string written = WriteDefinition(read, &kStandardControls);
    EXPECT_EQ(WriteDefinition(Read(written), &kStandardControls), written) << file.path();
    EXPECT_EQ(read.name, file.path().stem()) << file.path();
    ++files;
  }
  EXPECT_GT(files, 100);
}

TEST(Definition, ReadsLooseValuesAndFillsInDefaults) {
  const FitFuncDef read = Read(
      "[general information]\nfunction name = Word ; a comment\nFunction Type=nonsense\n"
      "[CONTROLS]\nCurve Point Spacing=uniform\nNumber Of Duplicates=1.5\nDuplicate Unit=-3\n");
  EXPECT_EQ(read.name, "Word");
  EXPECT_EQ(read.type, Keyword::UserDefined);
  EXPECT_EQ(read.controls[Keyword::CurveSpacing], Control{Keyword::Uniform});
  EXPECT_THAT((std::vector{read.nParaDef, read.nDup, read.dupUnit}), ElementsAre(-1, 15, -3));
  EXPECT_THAT((std::vector{read.compile, read.compileInitialization, read.autoInitialize}),
              ElementsAre(0, 1, 1));

  // A control that follows the fitter's default is written only when that has changed.
  ControlDefaults changed = kStandardControls;
  changed[Keyword::KeepParameters] = Keyword::Yes;
  EXPECT_THAT(WriteDefinition(read, &kStandardControls), Not(HasSubstr("Keep Parameters")));
  EXPECT_THAT(WriteDefinition(read, &changed), HasSubstr("Keep Parameters=No"));
  EXPECT_THAT(WriteDefinition(read), HasSubstr("Keep Parameters=No"));
}

TEST(Definition, IsMeasuredLineByLine) {
  FitFuncDef definition;
  const int lines = FitFuncDefMeasureText(definition).lines;
  definition.formula = "a\r\n" + std::string(100, 'b') + "\r\nc";
  EXPECT_EQ(FitFuncDefMeasureText(definition).lines, lines + 3);
  EXPECT_EQ(FitFuncDefMeasureText(definition).columns, 100);
}

TEST(Definition, HasItsNamesChecked) {
  test::Session session;
  const std::pair<const char*, NameFault> cases[] = {
      {"[FITTING PARAMETERS]\nNames=x12 w", NameFault::None},
      {"[FITTING PARAMETERS]\nNames=a,x1", NameFault::ReservedParameter},
      {"[FITTING PARAMETERS]\nNames=t,b", NameFault::SystemParameter},
      {"[FITTING PARAMETERS]\nNames=t,b\nNaming Method=Default", NameFault::None},
      {"[INDEPENDENT VARIABLES]\ny2=Data1_A", NameFault::ReservedIndependent},
      {"[DEPENDENT VARIABLES]", NameFault::NoDependent},
  };
  for (const auto& [section, fault] : cases) {
    EXPECT_EQ(CheckVariableNames(session.core.Host(), Read(DefinitionText("F", "", "a", section))),
              fault)
        << section;
  }
  EXPECT_EQ(BuildDefaultFormulaText(DefaultFitFuncDef("f")), "Example: y = exp(-P1*x);");
}

// A placeable metafile of 300 x 150 units at 1440 an inch, which creates the fonts named.
std::string Metafile(std::initializer_list<std::string_view> fonts) {
  std::string bytes;
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  };
  for (auto [value, size] : {std::pair{0x9AC6CDD7u, 4},
                             {0, 2},
                             {0, 2},
                             {0, 2},
                             {300, 2},
                             {150, 2},
                             {1440, 2},
                             {0, 4},
                             {0, 2}}) {
    put(value, size);
  }
  for (auto [value, size] :
       {std::pair{1u, 2}, {9, 2}, {0x300, 2}, {0, 4}, {1, 2}, {0, 4}, {0, 2}}) {
    put(value, size);
  }
  for (std::string_view font : fonts) {
    std::string face(font);
    face.resize(32, '\0');
    put((6 + 18 + face.size()) / 2, 4);
    put(0x02FB, 2);
    bytes += std::string(18, '\0') + face;
  }
  put(3, 4);
  put(0, 2);
  return bytes;
}

TEST(Definition, PreviewsAreFoundAndTheirFontsChecked) {
  test::Session session;
  const HostLink host = session.core.Host();
  FitFuncDef definition = DefaultFitFuncDef((std::filesystem::current_path() / "F").string());
  test::WriteFile("F.wmf", Metafile({"Arial", "fences"}));
  FitFuncDefCheckPreviews(host, definition, kMtExtraFont);
  EXPECT_FALSE(definition.hasPicture || definition.hasCurve);
  FitFuncDefCheckPreviews(host, definition, kFencesFont);
  EXPECT_TRUE(definition.hasPicture);

  test::WriteFile("F.cuv", Metafile({}));
  const auto size = LoadPreviewFile(host, "F", kCurveExtension);
  ASSERT_TRUE(size);
  EXPECT_THAT((std::vector{size->width, size->height, size->unitsPerInch}),
              ElementsAre(300, 150, 1440));
  FitFuncDefCheckPreviews(host, definition, 0);
  EXPECT_TRUE(definition.hasCurve);

  // A header of no resolution (bytes 14 and 15) cannot be drawn: the curve counts as missing.
  std::string flat = Metafile({});
  flat[14] = flat[15] = '\0';
  test::WriteFile("F.cuv", flat);
  EXPECT_FALSE(LoadPreviewFile(host, "F", kCurveExtension).has_value());
  FitFuncDefCheckPreviews(host, definition, 0);
  EXPECT_FALSE(definition.hasCurve);
  test::WriteFile("F.cuv", Metafile({}));

  // A record that claims more than the file holds spoils the picture, and nothing else.
  std::string damaged = Metafile({"Arial"});
  damaged[40] = '\x7F';
  test::WriteFile("F.wmf", damaged);
  EXPECT_THROW(PreviewFontNames(damaged), platform::MalformedData);
  FitFuncDefCheckPreviews(host, definition, kMtExtraFont | kFencesFont);
  EXPECT_FALSE(definition.hasPicture);
  EXPECT_TRUE(definition.hasCurve);
}

TEST(Lists, KeepBracketsWhole) {
  EXPECT_THAT(SplitTokens(",,f(1,2),g,h(3,", ","), ElementsAre("f(1,2)", "g", "h(3,"));
  EXPECT_THAT(ListItems(" ,a, b;c; "), ElementsAre("a", "b", "c"));
  EXPECT_EQ(CleanFunctionText("\r\n a = 1\r\n\r\nb=2\r\n"), "a=1,b=2");
}

}  // namespace
}  // namespace kavolt::fit
