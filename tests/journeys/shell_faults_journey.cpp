// The application's command window, worksheets and menus as a person uses them.
#include "journeys/support/journey.h"

namespace kavolt::journey {
namespace {

class ShellUse : public Journey {
 protected:
  Program& StartWith(std::string_view statements) {
    Program& kavolt = StartKavolt();
    Step("type statements");
    FocusOn(kavolt, {"text", "Statement"});
    You().Type(statements);
    return kavolt;
  }
};

// The worksheet that the first statement opens must not take the statements typed after it.
TEST_F(ShellUse, StatementsTypedAfterOneThatOpensAWindowStayInTheCommandWindow) {
  Program& kavolt = StartWith("newsheet W A\nW_A[1] = 42\nx = 7\n");
  Expect(kavolt, {"table", "W"});
  EXPECT_EQ(Evaluate(kavolt, "W_A[1]"), "42");
  EXPECT_EQ(Evaluate(kavolt, "x"), "7");
}

TEST_F(ShellUse, AColumnTypedWithEnterKeepsEveryValue) {
  Program& kavolt = StartWith("newsheet S A B\n");
  Step("type a column into the worksheet");
  ClickOn(kavolt, {"table", "S"});
  You().Key("ctrl+Home");
  You().Type("1\n2\n3\n");
  Step("type a row with Tab");
  You().Type("4\t5\t");
  EXPECT_EQ(Evaluate(kavolt, "S_A[1] * 100 + S_A[2] * 10 + S_A[3]"), "123");
  EXPECT_EQ(Evaluate(kavolt, "S_A[4] * 10 + S_B[4]"), "45");
}

TEST_F(ShellUse, TheToolsMenuOpensTheCurveFitter) {
  Program& kavolt = StartKavolt();
  Step("open the fitter from the menu");
  PickMenu(kavolt, {"Tools", "Curve Fitter..."});
  Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Select Function"});
}

}  // namespace
}  // namespace kavolt::journey
