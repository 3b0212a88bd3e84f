// Every item of the fitter's menus and every button of its tool bar, picked as a person picks
// them: each does what its text says, or is greyed where there is nothing for it to do.
#include <algorithm>
#include <filesystem>

#include "journeys/support/fitter_journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

constexpr char kTitlePrefix[] = "NonLinear Curve Fitting:  ";
constexpr int kToolbarHeight = 32;

struct PageItem {
  const char* menu;
  const char* item;
  const char* page;
};

struct PageButton {
  const char* tip;
  const char* page;
};

// The pages in the order that the fitter's menu offers them.
constexpr PageItem kPageItems[] = {
    {"Function", "Edit", "Edit Function"},
    {"Action", "Dataset", "Select Dataset"},
    {"Action", "Simulate", "Simulate Curves"},
    {"Action", "Results", "Generate Results"},
    {"Options", "Constraints", "Parameter Constraints"},
    {"Options", "Control", "Control Parameters"},
    {"Options", "Replicas", "Replicas"},
    {"Scripts", "Parameter Initialization", "Parameter Initializations"},
    {"Scripts", "Before Fit", "Before Fitting"},
    {"Scripts", "After Fit", "After Fitting"},
    {"Action", "Fit", "Fitting Session"},
    {"Function", "Select", "Select Function"},
    {"Function", "New", "Define New Function"},
};

class FitterMenu : public FitterJourney {
 protected:
  // kavolt with the fitter open on the fitting session of a Gauss peak, its parameters started
  // near their values.
  Program& OpenFitter() { return FitterJourney::OpenFitter("Fit", "Fitting Session", kGaussStart); }

  // The fitter's window, whatever its title says: the window with the Basic Mode button.
  std::optional<Accessible> Fitter(const Program& kavolt) const {
    const std::optional<Accessible> application = kavolt.Application();
    if (!application) return std::nullopt;
    for (const Accessible& window : application->Children())
      if (window.Showing() && window.Find({"push button", "Basic Mode"})) return window;
    return std::nullopt;
  }

  // kavolt's own window has menus of the same names (Edit, Help), so the items are looked for in
  // the fitter's window, where its menus' items are.
  Accessible FitterItem(const Program& kavolt, const std::string& name) {
    std::optional<Accessible> item;
    ExpectState(
        [&] {
          const std::optional<Accessible> fitter = Fitter(kavolt);
          return fitter && (item = fitter->Find({"menu item", name})).has_value();
        },
        "the fitter's menu item \"" + name + "\"");
    return *item;
  }

  void PickFitterMenu(const Program& kavolt, const std::vector<std::string>& path) {
    for (const std::string& name : path) {
      Step("pick " + name + " in the fitter's menu");
      const Box place = PlaceInSight(kavolt, FitterItem(kavolt, name), "menu item " + name);
      You().Click(place.CentreX(), place.CentreY());
    }
  }

  // Waits for the fitter's "Attention!" dialog to take the keys with `message`, and answers it.
  void Answer(const Program& kavolt, const std::string& message, const std::string& button) {
    const Accessible alert = ExpectKeyboardIn(kavolt, {"alert", "Attention!"});
    ExpectState(
        [&] {
          const std::optional<Accessible> text = alert.Find({"text", ""});
          return text && text->Text() == message;
        },
        "the message \"" + message + "\"");
    ClickOn(kavolt, {"push button", button, "Attention!"});
    ExpectGone(kavolt, {"alert", "Attention!"});
  }

  void OpenPageFromMenu(const Program& kavolt, const std::string& menu, const std::string& item,
                        const std::string& page) {
    PickFitterMenu(kavolt, {menu, item});
    ExpectPage(kavolt, page);
  }
};

TEST_F(FitterMenu, EveryPageItemOpensItsPage) {
  Program& kavolt = OpenFitter();
  PickFitterMenu(kavolt, {"More.."});
  for (const PageItem& item : kPageItems) {
    OpenPageFromMenu(kavolt, item.menu, item.item, item.page);
  }
}

// A screen reader names every box of every page in words.
TEST_F(FitterMenu, EveryPageNamesItsControlsInWords) {
  Program& kavolt = OpenFitter();
  PickFitterMenu(kavolt, {"More.."});
  for (const PageItem& item : kPageItems) {
    OpenPageFromMenu(kavolt, item.menu, item.item, item.page);
    Step("hear the controls of " + std::string(item.page));
    ExpectEveryControlNamed(kavolt);
  }
}

TEST_F(FitterMenu, EveryToolButtonOpensItsPage) {
  constexpr PageButton kButtons[] = {
      {"Edit the current fitting function.", "Edit Function"},
      {"Set the replicas of the function's parameters.", "Replicas"},
      {"Select the datasets to fit.", "Select Dataset"},
      {"Generate results: curves, residuals and reports.", "Generate Results"},
      {"Simulate curves with the current parameter values.", "Simulate Curves"},
      {"Set linear constraints on the parameters.", "Parameter Constraints"},
      {"Set the control parameters of the fit.", "Control Parameters"},
      {"Edit the script that initializes the parameters.", "Parameter Initializations"},
      {"Edit the script that runs after fitting.", "After Fitting"},
      {"Start or continue the fitting session.", "Fitting Session"},
      {"Select a fitting function or change a function category.", "Select Function"},
      {"Define a new fitting function.", "Define New Function"},
  };
  Program& kavolt = OpenFitter();
  PickFitterMenu(kavolt, {"More.."});  // the short menu's tool bar has only two buttons
  for (const PageButton& button : kButtons) {
    Step("press the button \"" + std::string(button.tip) + "\"");
    ClickOn(kavolt, {"check box", button.tip});
    ExpectPage(kavolt, button.page);
  }
}

TEST_F(FitterMenu, TheShortMenuLeadsToItsPagesAndToTheFullMenu) {
  Program& kavolt = OpenFitter();
  Step("the short menu's tool bar");
  ExpectGone(kavolt, {"check box", "Select the datasets to fit."});
  OpenPageFromMenu(kavolt, "Control", "Select", "Select Function");
  OpenPageFromMenu(kavolt, "Control", "Fit", "Fitting Session");
  PickFitterMenu(kavolt, {"More.."});
  Expect(kavolt, {"check box", "Select the datasets to fit."});
  Expect(kavolt, {"menu item", "Options"});
}

TEST_F(FitterMenu, ItemsWithNothingToDoAreGreyed) {
  Program& kavolt = OpenFitter();
  Step("open the help menu");
  PickFitterMenu(kavolt, {"Help"});
  // No help texts ship, so there is nothing for them to show.
  EXPECT_FALSE(FitterItem(kavolt, "Contents").Enabled());
  EXPECT_FALSE(FitterItem(kavolt, "Search for Help On...").Enabled());
  EXPECT_TRUE(FitterItem(kavolt, "About ZAVE...").Enabled());
  You().Key("Escape");
  ExpectGone(kavolt, {"menu item", "Contents"});
  PickFitterMenu(kavolt, {"More.."});
  Step("open the scripts menu");
  PickFitterMenu(kavolt, {"Scripts"});
  // The page of the scripts during fitting opens from a script only.
  EXPECT_FALSE(FitterItem(kavolt, "During Fitting").Enabled());
  You().Key("Escape");
}

TEST_F(FitterMenu, TheToolbarItemHidesAndShowsTheButtons) {
  const Query select{"check box", "Select a fitting function or change a function category."};
  Program& kavolt = OpenFitter();
  PickFitterMenu(kavolt, {"More.."});
  const Accessible window =
      Expect(kavolt, {"frame", kTitlePrefix + std::string("Fitting Session")});
  const int tall = PlaceInSight(kavolt, window, "the fitter").height;
  PickFitterMenu(kavolt, {"Options", "Toolbar"});
  ExpectGone(kavolt, select);
  ExpectState(
      [&] {
        const std::optional<Box> place = window.Place();
        return place && place->height == tall - kToolbarHeight;
      },
      "the window to become " + std::to_string(kToolbarHeight) + " pixels shorter");
  PickFitterMenu(kavolt, {"Options", "Toolbar"});
  Expect(kavolt, select);
  ExpectState(
      [&] {
        const std::optional<Box> place = window.Place();
        return place && place->height == tall;
      },
      "the window to take its height again");
}

TEST_F(FitterMenu, BasicModeFromEitherMenuAndBack) {
  const Query more{"push button", "More..."};
  Program& kavolt = OpenFitter();
  struct Way {
    const char* menus;
    std::vector<std::string> path;
    const char* shownMenu;  // a menu of the bar that basic mode takes away and More... returns
  };
  const Way ways[] = {{"the short menu", {"Control", "Basic Mode"}, "Control"},
                      {"the full menu", {"More..", "Options", "Basic Mode"}, "Options"}};
  for (const Way& way : ways) {
    Step(std::string("basic mode from ") + way.menus);
    PickFitterMenu(kavolt, way.path);
    Expect(kavolt, more);
    ExpectGone(kavolt, {"menu item", way.shownMenu});
    ClickOn(kavolt, more);
    Expect(kavolt, {"menu item", way.shownMenu});
  }
  Step("basic mode from the window's button");
  ClickOn(kavolt, {"push button", "Basic Mode"});
  Expect(kavolt, more);
  ExpectGone(kavolt, {"menu item", "Options"});
}

TEST_F(FitterMenu, ExitFromEitherMenuClosesTheWindow) {
  Program& kavolt = OpenFitter();
  PickFitterMenu(kavolt, {"Control", "Exit"});
  ExpectPageGone(kavolt, "Fitting Session");
  Type(kavolt, "zave.control(Fit)\n");
  ExpectPage(kavolt, "Fitting Session");
  PickFitterMenu(kavolt, {"More.."});
  PickFitterMenu(kavolt, {"Function", "Exit"});
  ExpectPageGone(kavolt, "Fitting Session");
  EXPECT_TRUE(kavolt.Itself().Running());
}

TEST_F(FitterMenu, ResetFitterStartsAFreshFitAndOpensItsWindow) {
  Program& kavolt = OpenFitter();
  PickFitterMenu(kavolt, {"More.."});
  PickFitterMenu(kavolt, {"Action", "Reset Fitter"});
  ExpectState([&] { return Evaluate(kavolt, "zave.p2") == "--"; }, "xc to be forgotten");
  ExpectPage(kavolt, "Select Function");
}

TEST_F(FitterMenu, SaveAndSaveAsWriteTheFunctionOnThePage) {
  Program& kavolt = OpenFitter();
  PickFitterMenu(kavolt, {"More.."});
  OpenPageFromMenu(kavolt, "Function", "New", "Define New Function");
  TypeInto(kavolt, {"text", "Definition"}, "y = P1*x");
  Step("save it where new functions go");
  PickFitterMenu(kavolt, {"Function", "Save"});
  const std::filesystem::path file = UserFolder() / "FitFunc" / "user1.fdf";
  ExpectState(
      [&] {
        return std::filesystem::exists(file) &&
               test::ReadFile(file).find("y = P1*x") != std::string::npos;
      },
      file.string() + " to hold the formula");
  Step("save it again in a file of the person's choice");
  PickFitterMenu(kavolt, {"Function", "Save As..."});
  ExpectKeyboardIn(kavolt, {"dialog", ""});
  const std::filesystem::path copy = Folder() / "slope.fdf";
  You().Key("ctrl+a");
  You().Type(copy.string() + "\n");
  ExpectGone(kavolt, {"dialog", ""});
  ExpectState(
      [&] {
        return std::filesystem::exists(copy) &&
               test::ReadFile(copy).find("y = P1*x") != std::string::npos;
      },
      copy.string() + " to hold the formula");
}

TEST_F(FitterMenu, AddAndDeleteChangeTheCategorysFunctions) {
  const std::filesystem::path settings = UserFolder() / "zave.ini";
  // The functions that the settings list under the category that the fitter starts in.
  const auto category = [&] {
    const std::string text = test::ReadFile(settings);
    const std::string::size_type start = text.find("[Kavolt Basic Functions]");
    return start == std::string::npos ? std::string()
                                      : text.substr(start, text.find("\n[", start + 1) - start);
  };
  const std::filesystem::path beta = Folder() / "Beta.fdf";
  std::filesystem::copy_file(
      test::ProgramPath("kavolt").parent_path().parent_path() / "share/kavolt/FitFunc/Beta.fdf",
      beta);
  Program& kavolt = OpenFitter();
  PickFitterMenu(kavolt, {"More.."});
  OpenPageFromMenu(kavolt, "Function", "Select", "Select Function");
  Step("add a function's file to the category");
  PickFitterMenu(kavolt, {"Function", "Add..."});
  ExpectKeyboardIn(kavolt, {"dialog", ""});
  You().Key("ctrl+a");
  You().Type(beta.string() + "\n");
  Step("have the file copied to the functions' folder");
  ClickOn(kavolt, {"push button", "Yes"});
  ExpectGone(kavolt, {"dialog", ""});
  ExpectState([&] { return category().find("\nBeta=") != std::string::npos; },
              "Beta in the category in " + settings.string());
  EXPECT_TRUE(std::filesystem::exists(UserFolder() / "FitFunc" / "Beta.fdf"));
  Step("delete another function from it");
  ClickOn(kavolt, {"list item", "Lorentz"});
  PickFitterMenu(kavolt, {"Function", "Delete..."});
  ClickOn(kavolt, {"push button", "Yes"});
  ExpectGone(kavolt, {"list item", "Lorentz"});
  ExpectState([&] { return category().find("\nLorentz=") == std::string::npos; },
              "no Lorentz in the category in " + settings.string());
  EXPECT_NE(category().find("\nGauss="), std::string::npos);
}

// Action > Fit with no dataset bound does what the dataset selection does for the window that is
// active: with none, the dataset page; over a worksheet with no column selected, it asks first.
TEST_F(FitterMenu, FitWithNoDatasetLeadsToTheDatasetsPage) {
  Program& kavolt = StartKavolt();
  Step("open the fitter with a function and no data");
  Type(kavolt, "zave.func$ = Gauss; zave.control(Sele)\n");
  ExpectPage(kavolt, "Select Function");
  PickFitterMenu(kavolt, {"More.."});
  OpenPageFromMenu(kavolt, "Action", "Fit", "Select Dataset");
  Step("fit again from the dataset page, still with no data");
  PickFitterMenu(kavolt, {"Action", "Fit"});
  Answer(kavolt,
         "No fitting dataset is specified. You must have the fitting dataset(s) specified to "
         "continue fitting.",
         "OK");
  ExpectPage(kavolt, "Select Dataset");

  Step("make a worksheet, and fit with none of its columns selected");
  Type(kavolt, "zave.control(Clos); newsheet S A B; zave.control(Sele)\n");
  Expect(kavolt, {"table", "S"});
  ExpectPage(kavolt, "Select Function");
  PickFitterMenu(kavolt, {"Action", "Fit"});
  Answer(kavolt,
         "The dataset selection is invalid. You can hightlight a column or a data range to fit, "
         "or explicitly specify the fitting dataset(s).",
         "Dataset");
  ExpectPage(kavolt, "Select Dataset");
}

// A screen reader hears each new page as the window's new name, told by the window: its title
// then names the page, once the pointer is off the tool bar, whose buttons put their tips there.
TEST_F(FitterMenu, EachNewPageIsHeardByName) {
  Announcements names("object:property-change:accessible-name");
  Program& kavolt = OpenFitter();
  PickFitterMenu(kavolt, {"More.."});
  const pid_t pid = kavolt.Itself().Id();
  for (const PageItem& item : {kPageItems[0], kPageItems[1], kPageItems[10]}) {
    const int before = names.CountFrom(pid, "frame");
    PickFitterMenu(kavolt, {item.menu, item.item});
    const std::optional<Box> page = ExpectPage(kavolt, item.page).Place();
    ASSERT_TRUE(page.has_value());
    You().MoveTo(page->CentreX(), page->CentreY());
    Expect(kavolt, {"frame", std::string(kTitlePrefix) + item.page});
    ExpectState([&] { return names.CountFrom(pid, "frame") > before; },
                "a screen reader to hear the window's new name, " + std::string(item.page));
  }
}

}  // namespace
}  // namespace kavolt::journey
