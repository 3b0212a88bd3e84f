// The buttons on the frames of the windows: a dialog asks for a title and a close box alone,
// unless its template offers more, as the fitter's window and its parameter dialog offer a
// minimise button.
#include <optional>
#include <string>

#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

class FrameButtonsAsked : public Journey {
 protected:
  void ExpectButtons(const std::string& title, FrameButtons buttons) {
    std::optional<FrameButtons> asked;
    ExpectState(
        [&] {
          asked = Screen().ButtonsAskedBy(title);
          return asked == buttons;
        },
        "\"" + title + "\" to ask for " + (buttons.minimise ? "a minimise" : "no minimise") +
            (buttons.maximise ? " and a maximise button" : " and no maximise button"));
  }
};

TEST_F(FrameButtonsAsked, FollowTheTemplatesOfTheFittersWindowsAndTheirDialogs) {
  constexpr FrameButtons kCloseAlone{}, kMinimise{.minimise = true};
  Program& kavolt = StartKavolt();
  Step("open the fitter and its parameter dialog on a Gauss peak");
  FocusOn(kavolt, {"text", "Statement"});
  You().Type(
      "newsheet S A B; for (i=1; i<=20; i+=1) { S_A[i] = i/2; S_B[i] = 10*exp(-((i/2-5)/1.5)^2/2) "
      "}; zave.func$ = Gauss; zave.y1$ = S_B; zave.x1$ = S_A; zave.p1 = 0; zave.p2 = 4; "
      "zave.p3 = 2; zave.p4 = 30; zave.control(Fit); zave.parameters()\n");
  Expect(kavolt, {"table cell", "xc"});
  ExpectButtons("NonLinear Curve Fitting:  Fitting Session", kMinimise);
  ExpectButtons("Parameter", kMinimise);

  Step("open the constraints dialog from the parameter dialog");
  ClickOn(kavolt, {"push button", "Constraints..."});
  Expect(kavolt, {"label", "Ctrl-Enter for new line"});
  ExpectButtons("Set General Linear Constraints", kCloseAlone);
}

}  // namespace
}  // namespace kavolt::journey
