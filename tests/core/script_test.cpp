#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "core/project/dataset.h"
#include "coreutil/progress.h"
#include "platform/messages.h"
#include "support/session.h"

namespace kavolt {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Script, EvaluatesExpressions) {
  test::Session session;
  session.Run("a = 3; m = 1/0");
  const std::pair<const char*, double> cases[] = {
      {"-a^2", -9},
      {"2^3^2", 512},
      {"2^-1 + 10 - 4 - 3", 3.5},
      {"12 / 2 / A * 4", 8},
      {"1 + 1 == 2 && !(a <= 2) || undefined", 1},
      {"0 && undefined", 0},
      {"int(-2.7) + log(1e3) + ln(exp(2)) + pow(a, 3)", 30},
      {"cos(PI)", -1},
      {"1 / (1 + exp(1000))", 0},
      {"sqrt(-1)", kMissingValue},
      {"m * 0", kMissingValue},
      {"m^0", kMissingValue},
      {"(m == m) + (m < 1) + (m != 0)", 2},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(session.Number(text), expected) << text;
}

// Constants are worked out once and joined to the steps beside them; a jump's landing place and
// the order in which names are checked must survive that, and every result keep its last bit.
TEST(Script, CompiledConstantsKeepEveryBit) {
  test::Session session;
  session.Run("x = 0.7; xc = 0.3; w = 1.9; a = 3");
  const double x = 0.7, xc = 0.3, w = 1.9;
  const std::pair<const char*, double> cases[] = {
      {"1 + 3/(w*sqrt(pi/2))*exp(-2*((x-xc)/w)^2)",
       1 + 3 / (w * std::sqrt(std::numbers::pi / 2)) * std::exp(-2 * std::pow((x - xc) / w, 2))},
      {"0.1 + 0.2 + x", 0.1 + 0.2 + x},
      {"x + 0.1 + 0.2", x + 0.1 + 0.2},
      {"3 - x - 0.4", 3 - x - 0.4},
      {"1 / 3 * x", 1.0 / 3 * x},
      {"2 / x / w", 2 / x / w},
      {"x^3 + 2^0.5 - -x", std::pow(x, 3) + std::pow(2, 0.5) + x},
      {"(a || 1) * 5 + (0 || 7) + (1 && 0.5)", 7},
      {"2 * (x > 0 && a > 2) + 4 * !0", 6},
      {"5 * (x - xc) * (x + xc)", 5 * (x - xc) * (x + xc)},
      {"sin(0.5) * x", std::sin(0.5) * x},
      {"x - (w - xc) - x / (xc * w) + 2 * (x - 1)", x - (w - xc) - x / (xc * w) + 2 * (x - 1)},
      {"w / (x + 1) - xc * (x / 3) + a * (w ^ 2)", w / (x + 1) - xc * (x / 3) + 3 * (w * w)},
      {"x - (a > 2 && w) + w / (xc || 0)", x - 1 + w / 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(session.Number(text), expected) << text;
  // A variable before a longer operand is read after it, and the names of the operand may be
  // unknown as well.
  for (const char* text :
       {"2 * 3 + u1 * u2", "x * (1 + u1) - u2", "(u1 || 1) * 2 * u2", "u1 + u2 * 2",
        "u1 - (x + u2 / (u3 - u4))", "x + u1 / (u2 * u3 + 1)", "u1 * (u2 - (u3 + exp(u4)))"}) {
    EXPECT_THAT(session.ErrorOf(std::string("n = ") + text), HasSubstr("unknown name u1")) << text;
  }
  session.Run("u1 = 1");
  EXPECT_THAT(session.ErrorOf("n = u1 - (x + u2 / (u3 - u4))"), HasSubstr("unknown name u2"));
  EXPECT_THAT(session.ErrorOf("n = u1 * (u2 - (u3 + exp(u4)))"), HasSubstr("unknown name u2"));
  session.Run("u2 = 2");
  EXPECT_THAT(session.ErrorOf("n = u1 * (u2 - (u3 + exp(u4)))"), HasSubstr("unknown name u3"));
}

TEST(Script, RunsStatementsAndSubstitutes) {
  test::Session session;
  EXPECT_EQ(session.Run(R"(
      newsheet Data1 A B C   // three columns
      for (i=1; i<=9; i+=1) {
        if (i > 3) { break } else data1_a[i] = i/10
      }
      %A = "Data1"; %b = %A_B
      %B[3] = 2*i^2 + size(%A_A)
      Data1_C[2]$ = "a; b"
      try unknown.thing()
      type %B is $(%B[1]), $(Data1_B[3]) and $(Data1_C[2]$), 100% sure
      run.section(, Show, one "two words")
      [Show]
      type %2/%1
      [Other]
      type never)"),
            "Data1_B is --, 35 and a; b, 100% sure\ntwo words/one\n");
  EXPECT_THAT(session.Column("Data1_A"), ElementsAre(0.1, 0.2, 0.3));
}

// A header read into %H, as an import does, names the active window only until a window is
// activated again, as a click on it does; a script that asks for the active window then finds it.
TEST(Script, TheActiveWindowsNameFollowsTheWindowActivated) {
  test::Session session;
  EXPECT_EQ(session.Run("newsheet Line A B; %H = Wave Counts; type %H"), "Wave Counts\n");
  EXPECT_EQ(session.Run("newsheet Other A B; type %H"), "Other\n");
  EXPECT_EQ(session.Run("win -a Line; type %H"), "Line\n");
  EXPECT_EQ(session.Run("%H = Other; win -a Line; type %H"), "Line\n");  // the same window again
}

TEST(Script, SubstitutedTextStartsNoStatement) {
  test::Session session;
  session.core.Script().SetTextVariable(0, "= x; n = 1; $(n)");
  EXPECT_EQ(session.Run("type %A"), "= x; n = 1; $(n)\n");
}

TEST(Script, BadInputIsAnErrorInWords) {
  test::Session session;
  session.Run("newsheet S A");
  const std::pair<std::string, const char*> cases[] = {
      {"x = y", "unknown name y"},
      {"x = 1 +", "a value is missing"},
      {"x = 1 2", "syntax error at '2'"},
      {"x = f(1)", "unknown function f"},
      {"x = (1", "'(' is not closed"},
      {"type \"a", "a quote is not closed"},
      {"if (1) {", "'{' is not closed"},
      {"}", "a statement is missing"},
      {"break", "outside a loop"},
      {"frobnicate", "unknown command"},
      {"T_A[1] = 1", "unknown dataset T_A"},
      {"S_A[0] = 1", "cannot be written"},
      {"S_A[1e18] = 1", "cannot be written"},
      {"newsheet s B", "exists already"},
      {"newsheet T B b", "T_b, whose name is taken"},
      {"newsheet T B -", "a column cannot be named '-'"},
      {"win -t matrix matrix M; matrix -ps dim 1e12 4", "cannot have 1000000000000 by 4 cells"},
      {"win -t matrix matrix S", "win: S exists already"},
      {"win -t matrix matrix S_A", "win: S_A is the name of a dataset already"},
      {"run.section(none, A)", "cannot read none.kgs"},
      {"run.section(,A)\n[A]\nrun.section(,A)", "nested too deeply"},
      {"x = " + std::string(100000, '(') + "1" + std::string(100000, ')'), "nested too deeply"},
      {std::string(100000, '{'), "nested too deeply"},
      {"%A = x; for (;;) %A = %A%A", "too long"},
  };
  for (const auto& [script, message] : cases) {
    EXPECT_THAT(session.ErrorOf(script), HasSubstr(message)) << script.substr(0, 40);
  }
}

// A setter that refuses says why and leaves the worksheet as it was; a later one still works.
TEST(Script, ARefusedWorksheetSetterChangesNothingAndSaysWhy) {
  test::Session session;
  session.Run("newsheet S A B C; S_C[1] = 4");
  EXPECT_THAT(session.ErrorOf("wks.ncols = 1000000000"),
              AllOf(HasSubstr("S keeps its 3 columns"), HasSubstr("1000000000 would not fit"),
                    HasSubstr("at most 262144")));
  EXPECT_EQ(session.Number("wks.ncols"), 3);
  EXPECT_THAT(session.ErrorOf("wks.col3.name$ = Net"),
              AllOf(HasSubstr("S_C is named after it"), HasSubstr("newsheet S A B Net")));
  EXPECT_EQ(session.Number("S_C[1]"), 4);
  session.Run("wks.ncols = 5");
  EXPECT_EQ(session.Number("wks.ncols"), 5);
  // A column's whole numbers keep their value when one too large for them is refused.
  session.Run("wks.col1.width = 12; wks.col1.endrow = 7");
  for (const char* member : {"width", "endrow", "subformat"}) {
    EXPECT_THAT(session.ErrorOf(std::string("wks.col1.") + member + " = 1e12"),
                HasSubstr("not 1000000000000"))
        << member;
  }
  EXPECT_EQ(session.Number("wks.col1.width"), 12);
  EXPECT_EQ(session.Number("wks.col1.endrow"), 7);
}

// A number written beyond the range of doubles is refused with the reason that every typed number
// gets, wherever it stands in the statement, and the variable keeps its value.
TEST(Script, ANumberWrittenBeyondTheDoublesIsRefusedAndChangesNothing) {
  test::Session session;
  session.Run("x = 5");
  const std::pair<const char*, const char*> cases[] = {
      {"1e400", "1e400"}, {"-1e400", "1e400"}, {"2 * 17e308 + 1", "17e308"}};
  for (const auto& [written, number] : cases) {
    EXPECT_THAT(session.ErrorOf(std::string("x = ") + written),
                HasSubstr("\"" + std::string(number) +
                          "\" is beyond the range of doubles (at most about 1.8e308)."))
        << written;
    EXPECT_EQ(session.Number("x"), 5) << written;
  }
  EXPECT_EQ(session.Number("1e308 + 1e-400"), 1e308);
  // Written as a text into a cell that reads it as a number.
  session.Run("newsheet S A; S_A[1] = 5");
  EXPECT_THAT(session.ErrorOf("S_A[1]$ = 1e400"),
              HasSubstr("\"1e400\" is beyond the range of doubles (at most about 1.8e308). "
                        "S_A[1] keeps its value."));
  EXPECT_EQ(session.Number("S_A[1]"), 5);
}

// A worksheet that newsheet cannot make whole is not made, and the refusal says why.
TEST(Script, NewsheetSaysWhyItCannotMakeTheWorksheet) {
  test::Session session;
  const std::string longName(core::DatasetAnchor::kNameCapacity - 2, 'L');
  EXPECT_THAT(session.ErrorOf("newsheet " + longName + " A"),
              AllOf(HasSubstr("the column A would be the dataset " + longName + "_A"),
                    HasSubstr("passes the 111 characters")));
  EXPECT_EQ(session.core.GetProject().FindWindow(longName), nullptr);

  session.FillProject();
  EXPECT_THAT(session.ErrorOf("newsheet More A B"),
              AllOf(HasSubstr("More's 2 columns would not fit"), HasSubstr("at most 262144"),
                    HasSubstr("room for 0 more")));
  EXPECT_EQ(session.core.GetProject().FindWindow("More"), nullptr);
}

// Values that wait for the operand on their right fill the machine's stack, four at each level
// here; the compiler refuses an expression that would need more than the stack holds.
TEST(Script, AnExpressionThatFillsTheStackIsRefused) {
  test::Session session;
  session.Run("a = 1; b = 2");
  const auto nested = [](const std::string& level, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += level;
    return text + "a" + std::string(depth, ')');
  };
  for (const char* level : {"(a- -b)==(a- -b)<(a- -b)+(a- -b)*(", "a*2==a*2<a*2+a*2*("}) {
    EXPECT_EQ(session.Number(nested(level, 60)), 0) << level;
    EXPECT_THAT(session.ErrorOf("n = " + nested(level, 65)), HasSubstr("nested too deeply"))
        << level;
  }
}

TEST(Script, AStopRequestCannotBeTriedAway) {
  test::Session session;
  coreutil::SetStopRequested(true);
  EXPECT_EQ(session.ErrorOf("for (;;) try x = 1"), "stopped by the user");
  coreutil::SetStopRequested(false);
}

}  // namespace
}  // namespace kavolt

namespace kavolt {
namespace {

TEST(Script, TypeWithBShowsAMessage) {
  struct Recorder : platform::Messenger {
    std::optional<int> Ask(std::string_view text, std::span<const std::string_view>) override {
      shown.emplace_back(text);
      return std::nullopt;
    }
    std::vector<std::string> shown;
  } recorder;
  platform::SetMessenger(&recorder);
  test::Session session;
  const std::string printed = session.Run("type -b  Hello there;type -bx; type -B \"quoted\"");
  platform::SetMessenger(nullptr);
  EXPECT_EQ(printed, "-bx\n");
  EXPECT_THAT(recorder.shown, testing::ElementsAre("Hello there", "quoted"));
}

}  // namespace
}  // namespace kavolt
