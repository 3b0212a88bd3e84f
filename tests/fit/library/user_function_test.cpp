// Users' functions and categories, through the zave object.

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "library_fixture.h"
#include "platform/ini_file.h"

namespace kavolt::fit {
namespace {

using testing::HasSubstr;

constexpr char kEquations[] = "Function Form=Equations";
constexpr char kScript[] = "Function Form=Y-Script";
constexpr char kCompiled[] = "[COMPILE FUNCTION]\nCompile=1";

class UserFunction : public test::SessionTest {
 protected:
  // y = 3 x^0.5
  UserFunction() {
    SetColumn("S_A", {1, 4, 9, 16, 25});
    SetColumn("S_B", {3, 6, 9, 12, 15});
  }

  void Select(std::string_view general, std::string_view formula, std::string_view rest = "") {
    const std::string name = fmt::format("F{}", ++functions_);
    test::WriteFile("new.fdf", DefinitionText(name, general, formula, rest));
    Run("zave.addfunc(Mine, new.fdf); zave.func$ = " + name);
    Run("zave.y1$ = S_B; zave.x1$ = S_A; zave.tolerance = 1e-12; zave.derivstep = 1e-7");
  }

 private:
  int functions_ = 0;
};

struct Source {
  std::string general;
  const char* formula;
  const char* rest = "";
};

TEST_F(UserFunction, FitsInEveryForm) {
  const std::string derivatives = "\nAnalytical Derivatives for User-Defined=On";
  const Source sources[] = {
      {"", "a * /* twice */\n x^b;"},
      {"", "a*k*x^b", "[CONSTANTS]\nk=pow(1,2)"},
      {kEquations, "u = pow(x, b), v = a // scale; of u\nY = v*(\nu);"},
      {kEquations, "y = 0, y = a*pow(x, b)"},
      {kScript, "if (x > 0) { u = x^b } else u = 0\ny = a*u"},
      {kScript, "u = pow(x, b);\nY = a*u"},
      {kScript + derivatives, "y = a*x^b; y'a = x^b; y'b = y*ln(x)"},
      {kScript, "double A = exp(b*log(x)), B; B = a; y = A; y *= B", kCompiled},
      {kEquations + derivatives, "da_y = pow(x, b); y = a*da_y; db_y = y*log(x)*1e0", kCompiled},
  };
  for (const auto& [general, formula, rest] : sources) {
    SCOPED_TRACE(formula);
    Select(general, formula, rest);
    Run("try zave.iterate(100)");
    EXPECT_NEAR(Number("zave.p1"), 3, 1e-7);
    EXPECT_NEAR(Number("zave.p2"), 0.5, 1e-7);
  }
}

// An equation that alone gives y is evaluated as the expression it sets y to, many rows at once;
// the fit, and the value that it leaves in y, are those of the same formula written as two
// equations, which go row by row. Enough rows are shared out in parts as well.
TEST_F(UserFunction, ASoleEquationFitsAsEquationsDoRowByRow) {
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  for (const int rows : {5, 40'000}) {
    std::vector<double> x(rows), y(rows);
    for (int i = 0; i < rows; ++i) {
      x[i] = 1 + 24.0 * i / rows;
      y[i] = 3 * std::sqrt(x[i]) * (1 + 0.01 * std::sin(i));
    }
    SetColumn("S_A", x);
    SetColumn("S_B", y);
    for (const char* form : {kEquations, kScript}) {
      std::vector<std::uint64_t> found[2];
      for (int twice = 0; twice < 2; ++twice) {
        Select(form, twice == 0 ? "y = a*pow(x, b)" : "u = a*pow(x, b); y = u");
        Run("zave.nofitcurve = 1; a = 1; b = 1; y = 0; zave.iterate(100)");
        for (const char* value : {"zave.p1", "zave.p2", "zave.chisqr", "zave.niter", "y"}) {
          found[twice].push_back(bits(Number(value)));
        }
      }
      EXPECT_EQ(found[0], found[1]) << form << " " << rows;
    }
  }
}

TEST_F(UserFunction, SaysWhatIsWrongWithAFormula) {
  const std::pair<Source, const char*> cases[] = {
      {{"", "a*(x"}, "')' is missing"},
      {{"", "a*nobody"}, "unknown name nobody"},
      {{"", ""}, "it is empty"},
      {{kEquations, "a*x"}, "not of the form name = expression"},
      {{kEquations, "u = a*x"}, "no equation gives y"},
      {{kScript, "y = a*x; frobnicate"}, "unknown command"},
      {{kEquations, "if (x > 1) y = a;", kCompiled},
       "only declarations of doubles and assignments"},
      {{kEquations, "y = A*x;", kCompiled}, "A is not declared"},
  };
  for (const auto& [source, words] : cases) {
    Select(source.general, source.formula, source.rest);
    EXPECT_THAT(ErrorOf("zave.iterate(5)"), HasSubstr(words)) << source.formula;
  }
}

TEST_F(UserFunction, ARowWithoutAValueDoesNotInheritOne) {
  Select(kScript, "if (x < 5) y = a*x");
  EXPECT_EQ(Number("zave.funcval(2)"), 2);
  Run("v = 0; try v = zave.funcval(7)");
  EXPECT_NE(Number("v"), 2);
}

// A formula may change the data while a pass goes over it: each row is taken as the cells hold it
// once the rows before it are evaluated. Here the second row puts 40 into the fourth, and the last
// row puts the 12 back, so every pass sees 40 there.
TEST_F(UserFunction, APassReadsTheCellsThatTheFormulaChanged) {
  Select(kScript, "if (x == 4) S_B[4] = 40; if (x == 25) S_B[4] = 12; y = a");
  Run("a = 1; zave.begin(); zave.iterate(0)");
  const double squares = 2 * 2 + 5 * 5 + 8 * 8 + 39 * 39 + 14 * 14;
  EXPECT_DOUBLE_EQ(Number("zave.chisqr"), squares / (5 - 2));
}

TEST_F(UserFunction, ParametersAreVariablesWhileItIsSelected) {
  Select("", "a*x+b");
  Run("a = 5; zave.p2 = 7");
  EXPECT_EQ(Number("zave.p1 * 10 + b"), 57);
  Run("zave.funcformula$ = a-b");
  EXPECT_EQ(Number("zave.funcval(1)"), -2);
  Run("zave.keepparam = 2; zave.uninit(); b += 1");
  EXPECT_EQ(Number("a * 10 + b"), 58);
}

TEST_F(UserFunction, EachFitSetHasItsOwnParameters) {
  SetColumn("S_C", {7, 28, 63, 112, 175});
  for (const char* rest : {"", kCompiled}) {
    Select(kEquations, "y = a*pow(x,b)", rest);
    Run("zave.numfitsets = 2; zave.y2$ = S_C; zave.x2$ = S_A; try zave.iterate(100)");
    for (int i = 0; double expected : {3.0, 0.5, 7.0, 1.0}) {
      EXPECT_NEAR(Number(fmt::format("zave.p{}", ++i)), expected, 1e-6) << rest;
    }
  }
}

TEST_F(UserFunction, InitializesItsParametersFromTheData) {
  Select("", "a*x^b", "[Parameters Initialization]\na = y[0]; b = x[size(x) - 1];");
  Run("zave.execute(P)");
  EXPECT_EQ(Number("100*a + b"), 325);
  Select("", "a*x^b",
         "[Parameters Initialization]\n/* script */ a = S_B[2]\n"
         "[COMPILE FUNCTION]\nCompile Parameters Initialization=0");
  Run("zave.execute(P)");
  EXPECT_EQ(Number("zave.p1"), 6);
}

TEST_F(UserFunction, CanLiveInALibrary) {
  const auto external = [](const char* source) {
    return fmt::format("Function Type=External DLL\nFunction Source={}", source);
  };
  Select(external("sample_functions.Scale"), "", "[CONSTANTS]\nc=100");
  EXPECT_EQ(Number("zave.funcval(3)"), 103);
  Select(external("sample_functions.12"), "");
  EXPECT_EQ(Number("zave.funcval(3)"), 6);
  Select("Function Type=Built-in\nFunction Source=FITFUNCS.parabola", "",
         "[FITTING PARAMETERS]\nNaming Method=Default");
  EXPECT_EQ(Number("zave.npara"), 3);
  for (const char* source : {"sample_functions.13", "sample_functions.None", "none.Scale"}) {
    EXPECT_THROW(Select(external(source), ""), std::exception) << source;
  }
}

// A library outside the searched folders must not be reached by a path in the definition.
TEST_F(UserFunction, NamesItsLibraryPlainly) {
  std::filesystem::create_directories("lib");
  std::filesystem::create_symlink(test::PluginPath("sample_functions"), "lib/elsewhere.so");
  const std::string outside = std::filesystem::absolute("lib/elsewhere").string();
  for (const std::string& library :
       {outside, std::string("../../lib/elsewhere"), std::string("..\\..\\lib\\elsewhere")}) {
    const std::string definition = DefinitionText(
        "Outside", "Function Type=External DLL\nFunction Source=" + library + ".Scale", "");
    test::WriteFile("outside.fdf", definition);
    Run("try zave.addfunc(Mine, outside.fdf)");
    EXPECT_THAT(ErrorOf("zave.func$ = Outside; zave.funcval(3)"), HasSubstr("not a plain name"))
        << library;
    Run("zave.func$ = Gauss; try zave.deletecategory(Mine)");
    std::filesystem::remove("user/FitFunc/Outside.fdf");
  }
}

// The settings name definitions relative to the function folders; the working folder is none.
TEST_F(UserFunction, SettingsFindDefinitionsOnlyInTheirFolders) {
  Select("", "a*x^b");
  std::filesystem::create_directories("FitFunc");
  std::filesystem::rename("user/FitFunc/F1.fdf", "FitFunc/F1.fdf");
  EXPECT_THAT(ErrorOf("zave.func$ = Gauss; zave.func$ = F1"), HasSubstr("cannot find"));
  std::filesystem::rename("FitFunc/F1.fdf", "user/FitFunc/F1.fdf");
  Run("zave.func$ = Gauss; zave.func$ = F1");
}

// Compiling needs equations or a script, so loading turns the option off; only the user's own
// function folder is rewritten for it.
TEST_F(UserFunction, CorrectsAFileElsewhereOnlyInMemory) {
  const std::string text = DefinitionText("Away", "", "a*x^b", kCompiled);
  test::WriteFile("elsewhere/Away.fdf", text);
  test::WriteFile("user/FitFunc/Home.fdf", DefinitionText("Home", "", "a*x^b", kCompiled));
  const std::string away = std::filesystem::absolute("elsewhere/Away").string();
  test::WriteFile("user/zave.ini",
                  "[Category]\nMine=FitFunc\n[Mine]\nAway=" + away + "\nHome=Home\n");
  EXPECT_THAT(Run("zave.func$ = Away; type $(zave.funcval(4))"), HasSubstr("function to 0\n4\n"));
  EXPECT_EQ(test::ReadFile("elsewhere/Away.fdf"), text);
  EXPECT_THAT(test::ReadFile("user/FitFunc/Home.fdf"), HasSubstr("Compile=0"));
}

// A function that zave.ini cannot list leaves no file, so that it can be added once that is mended.
TEST_F(UserFunction, AFailedAddLeavesNothingBehind) {
  const std::string settings = test::ReadFile("user/zave.ini");
  std::filesystem::remove("user/zave.ini");
  std::filesystem::create_directory("user/zave.ini");
  test::WriteFile("new.fdf", DefinitionText("Added", "", "a"));
  EXPECT_THAT(ErrorOf("zave.addfunc(Mine, new.fdf)"), HasSubstr("so it is not saved over"));
  EXPECT_FALSE(std::filesystem::exists("user/FitFunc/Added.fdf"));
  std::filesystem::remove("user/zave.ini");
  test::WriteFile("user/zave.ini", settings);
  Run("zave.addfunc(Mine, new.fdf); zave.func$ = Added");
}

TEST_F(UserFunction, ADamagedFileIsExplained) {
  Select("", "a");
  test::WriteFile("user/FitFunc/F1.fdf", DefinitionText("F1", "Number Of Parameters=999", "a"));
  EXPECT_THAT(ErrorOf("zave.func$ = Gauss; zave.func$ = F1"),
              HasSubstr("F1.fdf is damaged: \"Number Of Parameters\" must be 1 to 200"));
  EXPECT_THAT(ErrorOf("zave.addfunc(Mine, none.fdf)"), HasSubstr("cannot find none.fdf"));
  EXPECT_THAT(ErrorOf("zave.addfunc(Mine, new.fdf)"), HasSubstr("'F1' is used"));
  test::WriteFile("new.fdf", DefinitionText("../F", "", "a"));
  EXPECT_THAT(ErrorOf("zave.addfunc(Mine, new.fdf)"), HasSubstr("not a valid function name"));
}

TEST_F(UserFunction, AddingGivesThePathInATextVariable) {
  test::WriteFile("In/New.fdf", DefinitionText("MixedCase", "", "a"));
  EXPECT_EQ(Run("zave.addfunc(\"My, own\", In\\New, 0, b); type %B"),
            (core.UserFolder() / "FitFunc/MixedCase.fdf").string() + '\n');
  Run("zave.func$ = mixedcase");
}

TEST_F(UserFunction, CategoriesAreRenamedInPlaceAndWhole) {
  std::string functions;
  for (int i = 0; i < 400; ++i) functions += fmt::format("Function{0}=File{0}\n", i);
  const auto settings = [&](const char* name) {
    return fmt::format("[Category]\nA=FitFunc\n{0}=/x\nZ=FitFunc\n[{0}]\n{1}[Z]\n", name,
                       functions);
  };
  test::WriteFile("user/zave.ini", settings("mine"));
  Run("zave.renamecategory(mine, MINE)");
  EXPECT_EQ(test::ReadFile("user/zave.ini"), settings("MINE"));
  Run("zave.addcategory(mine)");  // is there already, and keeps its folder
  EXPECT_EQ(test::ReadFile("user/zave.ini"), settings("MINE"));
  for (const char* refused : {"renamecategory(MINE, z)", "renamecategory(None, B)",
                              "deletecategory(Category)", "addcategory(a=b)"}) {
    EXPECT_NE(ErrorOf(fmt::format("zave.{}", refused)), "");
  }
  Run("zave.deletecategory(Mine); zave.addcategory(New)");
  EXPECT_EQ(test::ReadFile("user/zave.ini"),
            "[Category]\nA=FitFunc\nZ=FitFunc\nNew=FitFunc\n[Z]\n");
}

TEST_F(UserFunction, EveryShippedCategoryHasItsDefault) {
  const platform::IniFile shipped(test::ReadFile("user/zave.ini"));
  for (const auto& [category, folder] : shipped.Entries("Category")) {
    Run(fmt::format("zave.category({})", category));
    EXPECT_EQ(Text("zave.func"), shipped.Value(category, "Default Function"));
    EXPECT_EQ(Number("zave.isbadfunc"), 0) << category;
  }
}

// The example chooses the function that it found again at its end, so its results are read from
// what it prints.
TEST_F(UserFunction, TheExampleRecoversItsParameters) {
  core.Script().RunFile(EXAMPLES "/user-function.kgs");
  const std::string log = TakeLog();
  const auto printed = [&](const std::string& name) {
    const std::size_t at = log.find(name + " = ");
    return at == std::string::npos ? kMissingValue : std::stod(log.substr(at + name.size() + 3));
  };
  EXPECT_NEAR(printed("tau"), 3, 0.02);
  EXPECT_NEAR(printed("beta"), 0.7, 0.01);
}

}  // namespace
}  // namespace kavolt::fit
