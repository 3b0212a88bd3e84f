#include <limits>

#include "abi/fit_records.h"
#include "fit_fixture.h"
#include "platform/text.h"

namespace kavolt::test {
namespace {

using abi::Action;
using abi::Outcome;

class Zave : public FitTest {
 protected:
  Outcome Call(Action action, const char* name, void* value, int flags = 0) {
    auto* entry = core.Plugin("curvefit").Find<abi::ScriptObjectEntry>("NonLinearFit");
    return entry(core.Host().Context(), name, name, value, core.Host().Callback(),
                 int(action) | flags);
  }

  int ById(int id, abi::Word argument, void* value) {
    auto* entry = core.Plugin("curvefit").Find<abi::FitDispatchEntry>("ScrivelFit");
    return entry(core.Host().Context(), id, argument, value, core.Host().Callback());
  }
};

TEST_F(Zave, ListsNumbersThenTextsThenMethods) {
  const std::string listing = Run("zave.=");
  EXPECT_EQ(std::ranges::count(listing, '\n'), 127);
  EXPECT_THAT(listing, testing::AllOf(testing::StartsWith("NPARA\n"), HasSubstr("PRED\nNAME$\n"),
                                      HasSubstr("FUNCFORMULA$\nINIT()\n")));
}

TEST_F(Zave, EveryMemberCopesWithAFitterThatHasNothing) {
  const std::string listing = Run("zave.=");
  for (const char* state :
       {"zave.init()", "zave.category(none)", "zave.func$ = Gauss; zave.begin()"}) {
    for (std::string_view member : platform::Split(platform::Trim(listing), '\n')) {
      Run(fmt::format("zave.init(); {}", state));
      const std::string name(member.substr(0, member.find('(')));
      ErrorOf(fmt::format("type $(zave.{})", member));
      ErrorOf(name == member ? "zave." + name + " = 3" : "zave." + name + "(C,1)");
      EXPECT_EQ(ErrorOf("zave.tolerance = 0.1"), "") << member;
    }
  }
}

TEST_F(Zave, RefusesWrongKindsAndIndexes) {
  PrepareLine();
  for (const char* statement :
       {"zave.p3 = 1", "zave.p0 = 1", "k = zave.v3", "zave.lb9 = 1", "zave.ubon0 = 1",
        "zave.y2$ = S_B", "zave.x2$ = S_A", "zave.tolerance$ = text", "zave.func = 1",
        "k = zave.iterate", "zave.p1(2)", "zave.ssr = 0", "zave.numfitsets = 0",
        "zave.numfitsets = 51", "zave.datastep = -1", "zave.wtype = 5", "zave.numreplica = 1",
        "zave.nothing = 1", "zave.iterate()"}) {
    EXPECT_NE(ErrorOf(statement), "") << statement;
  }
  EXPECT_EQ(Number("zave.p3"), kMissingValue);
  EXPECT_EQ(Text("zave.n3$"), "");
  EXPECT_THAT(ErrorOf("zave.y1$ = S_Q"), HasSubstr("No 'S_Q' column exists"));
  EXPECT_THAT(ErrorOf("zave.control(Fit)"), HasSubstr("windows are not available"));
  EXPECT_THAT(ErrorOf("zave.func$ = Nothing"), HasSubstr("'Nothing' does not exist"));
  EXPECT_THAT(ErrorOf("zave.iterate(1)"), HasSubstr("No fitting function"));
}

// A member that needs a function fails at once without one, and leaves ERR as it was.
TEST_F(Zave, AMemberWithoutAFunctionLeavesErrAlone) {
  Run("try zave.category(none); zave.tolerance = 0.001");
  ASSERT_EQ(Text("zave.func$"), "");
  for (const char* statement : {"zave.p1 = 2", "zave.iterate(1)", "zave.lb1 = 0"}) {
    EXPECT_THAT(ErrorOf(statement), HasSubstr("No fitting function")) << statement;
    EXPECT_EQ(Number("zave.err"), 0) << statement;
  }
}

TEST_F(Zave, DescribesAndRebindsTheFitData) {
  PrepareLine();
  SetColumn("S_C", Numbers(8, 0.5));
  EXPECT_EQ(Number("zave.isbaddata"), 0);
  EXPECT_EQ(Number("zave.fitcolnum"), 2);
  EXPECT_EQ(Text("zave.fitwksname$"), "S");
  Run("zave.currow = 3");
  EXPECT_EQ(Number("zave.currow"), 3);
  Run("zave.setweight(1, Instrumental, S_C); zave.confcol$ = S_C; zave.uconfcol$ = S_A");
  EXPECT_EQ(Text("zave.w$") + Text("zave.lconfcol$") + Text("zave.uconfcol$"), "S_CS_CS_A");
  for (const char* refused :
       {"zave.setweight(2, Instrumental, S_C)", "zave.setweight(0, Instrumental, S_C)",
        "zave.setweight(1, Instrumental, S_Q)", "zave.setweight(1, S_C)"}) {
    EXPECT_NE(ErrorOf(refused), "") << refused;
  }
  Run("zave.pastetolog = 5");
  EXPECT_EQ(Number("zave.pastetolog"), 2);
  Run("zave.cleanupfitdata()");
  EXPECT_EQ(Text("zave.y1$") + Text("zave.w$"), "");
  EXPECT_EQ(Number("zave.isbaddata"), 1);
}

TEST_F(Zave, AQuietCallOnlyTestsTheMember) {
  PrepareLine();
  double value = 5;
  abi::StatusWord status{};
  EXPECT_EQ(Call(Action::AssignNumber, "P(1+1)", &value, abi::kQuietFlag), Outcome::Handled);
  EXPECT_EQ(Number("b"), 1);
  EXPECT_EQ(Call(Action::FetchNumber, "FUNC", &value, abi::kQuietFlag), Outcome::Refused);
  Call(Action::QueryStatus, "", &status);
  EXPECT_EQ(status, abi::StatusWord::QuietFailure);
  EXPECT_EQ(Call(Action::AssignNumber, "P(1+1)", &value), Outcome::Handled);
  EXPECT_EQ(Number("b"), 5);
  EXPECT_EQ(Call(Action::FetchNumber, "P3X", &value), Outcome::Unknown);
}

TEST_F(Zave, TakesValuesBoundsAndConstantsFromTheDefinition) {
  Define("Listed", "a,b,c", "a+b+c+k",
         "[FITTING PARAMETERS]\nNames=a,b,c\nInitial Values=1.5(V),2,--(V)\n"
         "Lower Bounds=0 (X, On),0 (On),--(X,OFF)\n[CONSTANTS]\nk=2*5\n[CONTROLS]\nKeep "
         "Parameters=Yes");
  Run("c = 7; zave.func$ = Listed");
  EXPECT_THAT(Each("p"), ElementsAre(1.5, 2, 7));
  EXPECT_THAT(Each("v"), ElementsAre(1, 0, 1));
  EXPECT_THAT(Each("lbon"), ElementsAre(1, 0, 0));
  EXPECT_THAT(Each("lbx"), ElementsAre(2, 0, 2));
  EXPECT_EQ(Number("zave.funcval(0)"), 20.5);
  Run("zave.funcformula$ = a*x");
  EXPECT_EQ(Number("zave.funcval(2)"), 3);
  Run("zave.uninit()");
  EXPECT_EQ(Number("b"), 2);
  // The core counts the fitter it made until it releases it, and a release finds nothing after
  // the script's own: give it a fit object again, so the count ends where it began.
  Run("zave.init()");
}

TEST_F(Zave, KeepsItsSettingsWhenTheCoreReleasesIt) {
  WriteFile("user/zave.ini",
            "[ZAVE Control]\ntolerance=1e-4 ; tight\nKeep Parameters=yes\nFITNPTS=oops\n");
  EXPECT_EQ(Number("zave.tolerance"), 1e-4);
  EXPECT_EQ(Number("zave.keepparam"), 2);
  EXPECT_EQ(Number("zave.xpoints"), 60);
  Run("zave.derivstep = 0.25; zave.init()");
  EXPECT_EQ(Number("zave.derivstep"), 0.005);
  Run("zave.derivstep = 0.125; zave.chisqrerr = 1");
  core.Objects().Clear();
  EXPECT_EQ(Number("zave.derivstep"), 0.125);
  EXPECT_EQ(Number("zave.chisqrerr"), 1);
}

// Infinity stops at the limit as every larger number does. A text that does not read is kept as
// it was stored until a script gives that setting a value.
TEST_F(Zave, KeepsASettingThatDoesNotReadAndStopsInfinityAtTheLimit) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  WriteFile("user/zave.ini",
            "[ZAVE Control]\ntolerance=inf\nmaxDerivStepSize=-Infinity\nITERATION=abc\n"
            "FITNPTS=oops\nBasic Fitter=Maybe\nminDerivStepSize=nan\nErrorsWithChiSq=on\n");
  EXPECT_EQ(Number("zave.tolerance"), kLargest);
  EXPECT_EQ(Number("zave.maxderivstep"), -kLargest);
  Run("zave.derivstep = 0.25; zave.xpoints = 30");
  core.Objects().Clear();
  const std::string saved = ReadFile("user/zave.ini");
  for (const char* line : {"\nITERATION=abc\n", "\nBasic Fitter=Maybe\n",
                           "\nminDerivStepSize=nan\n", "\nErrorsWithChiSq=on\n", "\nFITNPTS=30\n",
                           "\nderivStepSize=0.25\n", "\ntolerance=1.7976931348623157e+308\n"}) {
    EXPECT_THAT(saved, HasSubstr(line));
  }
}

// A new fitter of the same window replaces the old one, but each still counts until the core
// releases it.
TEST_F(Zave, AllowsAHundredInstances) {
  constexpr std::int32_t kHighBits = 0x10000;
  auto* entry = core.Plugin("curvefit").Find<abi::InstanceEntry>("ZAVEModuleInit");
  const auto manage = [&](std::int32_t action) {
    return entry(core.Host().Context(), action, 0, core.Host().Callback(), 0);
  };
  EXPECT_EQ(Number("zave.npara"), 4);  // the core has made the first
  for (std::int32_t other : {0, 4098, 0x7FFF}) EXPECT_EQ(manage(other), Outcome::Handled);
  for (int count = 2; count <= 100; ++count) {
    ASSERT_EQ(manage(int(Action::MayCreate)), Outcome::Handled) << count;
    ASSERT_EQ(manage(int(Action::Create)), Outcome::Handled) << count;
  }
  EXPECT_EQ(manage(int(Action::MayCreate)), Outcome::Refused);
  EXPECT_EQ(manage(int(Action::MayCreate) | kHighBits), Outcome::Refused);

  EXPECT_EQ(manage(int(Action::Release)), Outcome::Handled);
  EXPECT_EQ(manage(int(Action::MayCreate)), Outcome::Handled);
  EXPECT_EQ(manage(int(Action::Release)), Outcome::Refused);  // none is left to release
  EXPECT_EQ(manage(int(Action::Create) | kHighBits), Outcome::Handled);
  EXPECT_EQ(manage(int(Action::MayCreate)), Outcome::Refused);
}

TEST_F(Zave, ServesTheHostsCallsById) {
  constexpr int kCurvesByKind = 46, kSubtract = 47, kValueAtX = 67, kXForValue = 68,
                kIterateLive = 1025;
  PrepareLine();
  Run("zave.funcformula$ = (x-a)*(x-b); a = 2; b = 5.5");
  double values[20] = {0};
  EXPECT_EQ(ById(kXForValue, 0, values), 2);
  EXPECT_EQ(values[0], 2);
  EXPECT_NEAR(values[1], 5.5, 1e-4);
  values[1] = 10;
  EXPECT_EQ(ById(kValueAtX, 0, values), 0);
  EXPECT_EQ(values[0], 36);

  Run("zave.funcformula$ = a+b*x");
  EXPECT_EQ(ById(kIterateLive, 50, values), 0);
  EXPECT_THAT(Column("YFIT")[7], Near(kLine.At(8)));
  const std::pair<int, const char*> recipes[] = {{1, "S_B.FIT"}, {2, "S_FIT1Y1"},
                                                 {3, "Mine"},    {4, "Straight1_B"},
                                                 {5, "S_B.FIT"}, {6, "Straight2_B"}};
  char name[] = "Mine";
  for (const auto& [recipe, dataset] : recipes) {
    EXPECT_EQ(ById(kCurvesByKind, recipe, name), 0);
    EXPECT_EQ(Column(dataset).size(), recipe == 1 || recipe == 3 ? 8 : 60) << recipe;
    EXPECT_THAT(Column(dataset).back(), Near(kLine.At(8))) << recipe;
  }
  EXPECT_EQ(ById(kSubtract, abi::ToWord("S_B"), nullptr), 0);
  EXPECT_THAT(Column("S_B")[0], Near(kY[0] - kLine.At(1), 1e-5));
}

}  // namespace
}  // namespace kavolt::test
