// A person's day by the keyboard alone: once the program has started, no pointer moves. A
// worksheet is made and a column typed into it, plotted, fitted with a Gauss peak in the fitter's
// window, and the query dialog opened, each by its keys.
#include <optional>
#include <string>
#include <utility>

#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

class KeysAlone : public Journey {
 protected:
  // Waits until the control that matches `query` has the keyboard.
  void ExpectFocused(const Program& program, const Query& query) {
    const Accessible control = Expect(program, query);
    ExpectState([&] { return control.Focused(); },
                query.role + " \"" + query.name + "\" to have the keyboard");
  }

  // The controls of the program that show the focus, by role and name.
  static std::string FocusedIn(const Program& program) {
    std::string focused;
    if (const std::optional<Accessible> application = program.Application()) {
      application->Walk([&](const Accessible& object, int) {
        if (object.Focused()) focused += object.Role() + " " + object.Name() + "\n";
        return true;
      });
    }
    return focused;
  }

  // Presses Tab until the control that matches `query` has the keyboard, as a person walks a
  // dialog.
  void TabTo(const Program& program, const Query& query) {
    constexpr int kMostControls = 60;
    const Accessible control = Expect(program, query);
    for (int i = 0; i < kMostControls && !control.Focused(); ++i) {
      const std::string before = FocusedIn(program);
      You().Key("Tab");
      ExpectState([&] { return FocusedIn(program) != before; }, "Tab to move the keys");
    }
    ExpectFocused(program, query);
  }
};

TEST_F(KeysAlone, AColumnTypedPlottedFittedAndQueried) {
  Program& kavolt = StartKavolt();
  Step("make a worksheet");
  ExpectFocused(kavolt, {"text", "Statement"});
  You().Key("ctrl+n");
  ExpectFocused(kavolt, {"table", "Data1"});

  Step("type x and a peak at 5 into its columns");
  You().Key("ctrl+Home");
  You().Type("1\n2\n3\n4\n5\n6\n7\n8\n9\n");
  You().Key("ctrl+Home");
  You().Key("Right");
  You().Type("0.2857\n1.3534\n4.1111\n8.0074\n10\n8.0074\n4.1111\n1.3534\n0.2857\n");
  for (int i = 0; i < 9; ++i) You().Key("shift+Up");

  Step("plot the typed column");
  You().Key("alt+p");
  Expect(kavolt, {"menu item", "Scatter"});
  You().Key("s");
  Expect(kavolt, {"", "Graph1 picture"});

  Step("open the fitter");
  You().Key("alt+t");
  Expect(kavolt, {"menu item", "Curve Fitter..."});
  You().Key("f");
  ExpectKeyboardIn(kavolt, {"frame", "NonLinear Curve Fitting:  Select Function"});
  Step("choose a Gauss peak and start the session");
  TabTo(kavolt, {"list item", "Gauss"});
  You().Key("alt+c");
  Expect(kavolt, {"menu item", "Fit"});
  You().Key("f");
  ExpectKeyboardIn(kavolt, {"alert", "Attention!"});
  TabTo(kavolt, {"push button", "Active Dataset "});
  You().Key("Return");
  ExpectKeyboardIn(kavolt, {"frame", "NonLinear Curve Fitting:  Fitting Session"});

  Step("type starting values near the peak and fit");
  for (const auto& [box, value] :
       {std::pair{"y0 Value", "0"}, {"xc Value", "4"}, {"w Value", "2"}, {"A Value", "30"}}) {
    TabTo(kavolt, {"text", box});
    You().Key("ctrl+a");
    You().Type(value);
  }
  TabTo(kavolt, {"push button", "200 Iter."});
  You().Key("space");
  const Accessible log = Expect(kavolt, {"text", "Session log"});
  ExpectState([&] { return log.Text().find("Reduced Chi-sqr") != std::string::npos; },
              "the run's result in the log");

  Step("close the fitter and read the fit's parameters");
  TabTo(kavolt, {"push button", "Done"});
  You().Key("space");
  ExpectGone(kavolt, {"frame", "NonLinear Curve Fitting:  Fitting Session"});
  // The peak typed: its centre at 5, the width twice its deviation of 1.5, and its area.
  EXPECT_EQ(EvaluateByKeys(kavolt,
                           "abs(zave.p2 - 5) < 1e-3 && abs(zave.p3 - 3) < 1e-3 && "
                           "abs(zave.p4 - 10 * 1.5 * sqrt(2 * pi)) < 1e-2"),
            "1");

  Step("open the query dialog");
  You().Key("alt+t");
  Expect(kavolt, {"menu item", "Database Query..."});
  You().Key("d");
  ExpectKeyboardIn(kavolt, {"dialog", "ODBC Dialog"});
  You().Key("Escape");
  ExpectGone(kavolt, {"dialog", "ODBC Dialog"});
}

}  // namespace
}  // namespace kavolt::journey
