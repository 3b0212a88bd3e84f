// The values typed into the fitter's boxes, as a scientist types them and slips: what is taken and
// when, what is refused and how the box and the status line say so, and how a screen reader finds
// each box.
#include <cstdlib>
#include <optional>
#include <string>

#include "journeys/support/fitter_journey.h"

namespace kavolt::journey {
namespace {

constexpr char kCentreRefused[] = "Not a number: the value of xc stays.";
constexpr char kCentreTooLarge[] =
    "\"1e309\" is beyond the range of doubles (at most about 1.8e308). The value of xc stays.";

class FitterValues : public FitterJourney {
 protected:
  Program& OpenSession(std::string_view statements = kGaussStart) {
    return OpenFitter("Fit", "Fitting Session", statements);
  }
};

TEST_F(FitterValues, ANumberBeyondTheDoublesIsRefusedAndTheBoxShowsTheValueInUse) {
  Program& kavolt = OpenSession();
  const Accessible centre = Expect(kavolt, {"text", "xc Value"});
  Step("type a number beyond the doubles and leave the box");
  TypeInto(kavolt, {"text", "xc Value"}, "1e309");
  You().Key("Tab");
  ExpectState([&] { return centre.Text() == "4"; }, "the box to show the value in use, 4");
  Expect(kavolt, {"label", kCentreTooLarge});
  EXPECT_EQ(Evaluate(kavolt, "zave.p2"), "4");
}

TEST_F(FitterValues, AValueTypedIsInUseOnceItsBoxIsLeftOrEnterIsPressedInIt) {
  Program& kavolt = OpenSession();
  const Accessible centre = Expect(kavolt, {"text", "xc Value"});
  Step("type a centre and press Enter");
  TypeInto(kavolt, {"text", "xc Value"}, "4.50");
  You().Key("Return");
  // Taken, the box shows the value as the fit holds it.
  ExpectState([&] { return centre.Text() == "4.5"; }, "the centre to be taken");
  Step("type a width and leave its box for the command window");
  TypeInto(kavolt, {"text", "w Value"}, "2.25");
  EXPECT_EQ(Evaluate(kavolt, "zave.p3"), "2.25");
  EXPECT_EQ(Evaluate(kavolt, "zave.p2"), "4.5");
}

TEST_F(FitterValues, ARefusedBoxShowsItsNumberFromTheFirstDigitAndTheRefusalGoesOnceAValueIsTaken) {
  Program& kavolt = OpenSession(
      "zave.p1 = 0; zave.p2 = 4.906317831150638; zave.p3 = 2; "
      "zave.p4 = 30; ");
  const Accessible centre = Expect(kavolt, {"text", "xc Value"});
  Step("empty the centre's box and leave it");
  FocusOn(kavolt, {"text", "xc Value"});
  You().Key("ctrl+a");
  You().Key("BackSpace");
  You().Key("Tab");
  ExpectState([&] { return centre.Text() == "4.906317831150638"; }, "the centre in use again");
  ExpectState([&] { return centre.CaretPlace() && centre.CaretPlace()->offset == 0; },
              "the box to show the number from its first digit");
  Expect(kavolt, {"label", kCentreRefused});
  Step("take another value; what was said of the refusal goes");
  TypeInto(kavolt, {"text", "w Value"}, "2.5");
  You().Key("Tab");
  ExpectGone(kavolt, {"label", kCentreRefused});
}

TEST_F(FitterValues, DigitsBeyondWhatTheBoxTakesAreRefusedInWords) {
  constexpr int kTyped = 400, kTaken = 32;
  const std::string said =
      "The box takes at most " + std::to_string(kTaken) + " characters; the rest was not taken.";
  Program& kavolt = OpenSession();
  const Accessible baseline = Expect(kavolt, {"text", "y0 Value"});
  Step("type 400 digits");
  TypeInto(kavolt, {"text", "y0 Value"}, std::string(kTyped, '1'));
  Expect(kavolt, {"label", said});
  EXPECT_EQ(baseline.Text(), std::string(kTaken, '1'));
  Step("leave the box: the digits that it took are the value");
  You().Key("Tab");
  ExpectGone(kavolt, {"label", said});
  EXPECT_EQ(Evaluate(kavolt, "zave.p1 == " + std::string(kTaken, '1')), "1");
}

// A log longer than its box shows its newest run after each run, also once its head is dropped.
TEST_F(FitterValues, TheLogShowsItsEndAfterEachRun) {
  constexpr int kRuns = 34;  // about 110 characters each: the log passes 3,584 once
  Program& kavolt = OpenSession();
  const Accessible log = Expect(kavolt, {"text", "Session log"});
  Step("compute the chi-square until the log is long");
  for (int run = 1; run <= kRuns; ++run) ClickOn(kavolt, {"push button", "Chi-Sqr"});
  const std::string last = "(" + std::to_string(kRuns) + ")";
  ExpectState([&] { return log.Text().find(last) != std::string::npos; }, "the last run logged");
  ExpectState(
      [&] {
        const std::optional<Caret> caret = log.CaretPlace();
        return caret && caret->length > 0 && caret->offset == caret->length;
      },
      "the log to show its end");
}

// A screen reader hears the lines that a run adds to the log, and only those, while the keyboard
// stays on the button that ran it.
TEST_F(FitterValues, TheLogTellsAScreenReaderTheLinesARunAdds) {
  Program& kavolt = OpenSession();
  Announcements heard("object:text-changed:insert");
  Step("iterate once");
  ClickOn(kavolt, {"push button", "1 Iter."});
  std::string told;
  ExpectState(
      [&] {
        told.clear();
        for (const std::string& text : heard.TextsFrom("Session log")) told += text;
        return told.find("Successfully progressed") != std::string::npos;
      },
      "the run's lines to be told");
  EXPECT_EQ(told.find("Press 'Esc'"), std::string::npos) << told;
  EXPECT_TRUE(Expect(kavolt, {"push button", "1 Iter."}).Focused());
}

TEST_F(FitterValues, EachBoxOfTheRowsIsNamedByItsParameterAndColumn) {
  Program& kavolt = OpenSession();
  Step("find the session's boxes by their parameter and column");
  for (const Query& box : {Query{"text", "y0 Value"}, Query{"check box", "xc Vary?"},
                           Query{"text", "w Error"}, Query{"text", "A Dependency"}})
    Expect(kavolt, box);
  Step("fit: an error or a dependency too long for its box loses digits, not its exponent");
  ClickOn(kavolt, {"push button", "200 Iter."});
  const Accessible error = Expect(kavolt, {"text", "xc Error"});
  ExpectState([&] { return error.Text().find_first_of("123456789") != std::string::npos; },
              "the centre's error");
  // The boxes show 13 and 11 characters of the dialog's font.
  EXPECT_LE(error.Text().size(), 13u) << error.Text();
  EXPECT_LE(Expect(kavolt, {"text", "xc Dependency"}).Text().size(), 11u);
  Step("find the bounds of the centre on the Constraints page");
  PickMenu(kavolt, {"More.."});  // the window opens with the short menu
  PickMenu(kavolt, {"Options", "Constraints"});
  ExpectPage(kavolt, "Parameter Constraints");
  Tick(kavolt, {"check box", "xc Lower Bound On"});
  Expect(kavolt, {"text", "xc Lower Bound"});
  // The toggle is named by what a press does, which changes with the press.
  const std::string toExclusive = "Make xc's Lower Bound exclusive",
                    toInclusive = "Make xc's Lower Bound inclusive";
  const bool inclusive = kavolt.Find({"push button", toExclusive}).has_value();
  ClickOn(kavolt, {"push button", inclusive ? toExclusive : toInclusive});
  Expect(kavolt, {"push button", inclusive ? toInclusive : toExclusive});
  Step("the Display lists of the Control page, each named by its parameter");
  PickMenu(kavolt, {"Options", "Control"});
  ExpectPage(kavolt, "Control Parameters");
  for (const char* parameter : {"y0", "xc", "w", "A"})
    Expect(kavolt, {"combo box", std::string(parameter) + " Display"});
  PickMenu(kavolt, {"Options", "Constraints"});
  Step("no box of the rows is named by its number alone");
  const Accessible page = ExpectPage(kavolt, "Parameter Constraints");
  const auto byNumber = [](const std::string& name) {
    const int id = name.starts_with('c') ? std::atoi(name.c_str() + 1) : 0;
    return (id >= 1011 && id <= 1094) || (id >= 1151 && id <= 1174);
  };
  for (const std::string role : {"text", "check box", "push button"})
    for (const Accessible& found : page.FindAll({role, ""}))
      EXPECT_FALSE(byNumber(found.Name())) << found.Name();
}

TEST_F(FitterValues, ACategoryNameThatTheSettingsCannotHoldIsRefusedInWords) {
  const Query refusal{
      "label",
      "A category name cannot hold [, ], =, ; or a line break, nor begin or end with a blank."};
  Program& kavolt = OpenFitter("Sele", "Select Function");
  PickMenu(kavolt, {"More.."});  // the window opens with the short menu
  Step("name a new category with a bracket");
  PickMenu(kavolt, {"Category", "New..."});
  TypeInto(kavolt, {"text", "Name"}, "Peaks]");
  ClickOn(kavolt, {"push button", "OK"});
  Expect(kavolt, refusal);
  You().Key("Return");
  ExpectGone(kavolt, refusal);
  Step("mend the name");
  TypeInto(kavolt, {"text", "Name"}, "Peaks");
  ClickOn(kavolt, {"push button", "OK"});
  Expect(kavolt, {"list item", "Peaks"});
}

// The title names the tool-bar button under the pointer, and the page again once it has left,
// for the page or for another window.
TEST_F(FitterValues, TheTitleDropsAButtonsTipOnceThePointerHasLeft) {
  const std::string tip = "Simulate curves with the current parameter values.";
  const std::string title = "NonLinear Curve Fitting:  Fitting Session";
  Program& kavolt = OpenSession();
  PickMenu(kavolt, {"More.."});  // the full tool bar
  for (const bool toPage : {true, false}) {
    Step(toPage ? "point at a button, then at the page" : "point at a button, then elsewhere");
    const Box button = PlaceInSight(kavolt, Expect(kavolt, {"check box", tip}), "the button");
    You().MoveTo(button.CentreX(), button.CentreY());
    Expect(kavolt, {"frame", tip});
    if (toPage) {
      const Box log = PlaceInSight(kavolt, Expect(kavolt, {"text", "Session log"}), "the log");
      You().MoveTo(log.CentreX(), log.CentreY());
    } else {
      You().MoveTo(Screen().Size().width - 5, Screen().Size().height - 5);
    }
    Expect(kavolt, {"frame", title});
  }
}

// The parameter dialog and the Fitting Session page show one set of values and switches: what is
// changed in one shows in the other, and a run from either starts from it.
TEST_F(FitterValues, TheParameterDialogAndTheSessionPageShowOneSetOfValues) {
  Program& kavolt = OpenSession();
  const Accessible varies = Expect(kavolt, {"check box", "w Vary?"});
  const Accessible centre = Expect(kavolt, {"text", "xc Value"});
  Step("open the parameter dialog beside the page and fix the width there");
  Type(kavolt, "zave.parameters()\n");
  ClickFixedBox(kavolt, "w");
  ExpectState([&] { return !varies.Checked(); }, "the page to show the width fixed");
  Step("fit from the dialog; the page shows the fitted centre");
  ClickOn(kavolt, {"push button", "200 Iter."});
  ExpectState([&] { return centre.Text() != "4"; }, "the page to show the fitted centre");
  const std::string fitted = Evaluate(kavolt, "zave.p2");
  EXPECT_EQ(centre.Text(), fitted);
  Step("one more iteration on the page starts from the dialog's fit, with the width fixed");
  ClickOn(kavolt, {"push button", "1 Iter."});
  EXPECT_EQ(Evaluate(kavolt, "zave.v3"), "0");
  EXPECT_EQ(Evaluate(kavolt, "zave.p3"), "2");
  EXPECT_EQ(Evaluate(kavolt, "abs(zave.p2 - " + fitted + ") < 0.01"), "1");  // not back at 4
  Step("a value typed on the page shows in the dialog");
  TypeInto(kavolt, {"text", "A Value"}, "33.5");
  You().Key("Return");
  Expect(kavolt, {"table cell", "33.5"});
}

// A button that asks a question first: the pointer leaves it for the question, and the title names
// the page again once the question is answered.
TEST_F(FitterValues, TheTitleDropsTheTipOfAButtonThatAskedAQuestion) {
  Program& kavolt = StartKavolt();
  Step("open the fitter over a worksheet, with a function and no data");
  Type(kavolt, "newsheet S A B; zave.func$ = Gauss; zave.control(Sele)\n");
  ExpectPage(kavolt, "Select Function");
  Step("press the session's button, and cancel its question");
  ClickOn(kavolt, {"check box", "Start or continue the fitting session."});
  Expect(kavolt, {"alert", "Attention!"});
  ClickOn(kavolt, {"push button", "Cancel", "Attention!"});
  ExpectGone(kavolt, {"alert", "Attention!"});
  Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Select Function"});
}

// A text that a script read into the active window's name does not hold it once a person
// activates a window.
TEST_F(FitterValues, TheActiveWindowsNameFollowsTheWindowClicked) {
  Program& kavolt = StartKavolt();
  Step("read a file's header into the active window's name, as an import does");
  Type(kavolt, "newsheet Line A B; newsheet Other C D; %H = Wave Counts\n");
  Step("click the worksheet in front");
  ClickOn(kavolt, {"frame", "Other"});
  ExpectState([&] { return Evaluate(kavolt, "exist(%H)") == "2"; },
              "the active window's name to name a worksheet");
}

}  // namespace
}  // namespace kavolt::journey
