#include "fit/pages/fitter_window_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "fit/pages/fitter_strings.h"
#include "support/fitter_pages.h"

namespace kavolt::fit {
namespace {

using enum PageCommand;
using testing::ElementsAre;

// Records what the window asks of its pages and answers as the test sets it up.
class FakeServices : public PageServices {
 public:
  FitFacts facts{.hasFunctions = true,
                 .hasCurrent = true,
                 .independentCount = 1,
                 .duplicates = 0,
                 .functionUsable = true,
                 .datasetsValid = true};
  bool leaveAllowed = true;
  bool closeAllowed = true;
  bool createWorks = true;
  bool saveWorks = true;
  bool sessionEnds = true;
  std::optional<PageCommand> datasetsTarget;
  std::vector<std::string> calls;

  FitFacts Facts(bool) const override { return facts; }
  PageCommand SelectDatasets(bool ask, PageCommand target) override {
    calls.push_back(ask ? "datasets?" : "datasets");
    return datasetsTarget.value_or(target);
  }
  bool ConfirmLeave(PageCommand page) override {
    calls.push_back("leave " + PageName(page));
    return leaveAllowed;
  }
  bool EndSession(bool prompt) override {
    calls.push_back(prompt ? "end?" : "end");
    return sessionEnds;
  }
  bool ClosePage(PageCommand page) override {
    calls.push_back("close " + PageName(page));
    return closeAllowed;
  }
  bool CreatePage(PageCommand page) override {
    calls.push_back("create " + PageName(page));
    return createWorks;
  }
  void DestroyPage() override {}
  bool ReadPageBack(PageCommand) override { return true; }
  bool SaveFunction(bool) override { return saveWorks; }
  void RestoreTableFunction() override { calls.push_back("restore"); }
};

struct Window {
  FakeServices services;
  FitterWindowModel model{services};

  explicit Window(PageCommand start = SelectFunction) {
    model.State().current = start;
    model.FirstOpening();
    services.calls.clear();
  }

  bool Switch(PageCommand page) { return model.SwitchPage(static_cast<int>(page)); }
  // Gives a command as its menu item or button does.
  template <class Command>
  CommandOutcome Run(Command command) {
    return model.RunCommand(static_cast<int>(command));
  }
};

TEST(FitterWindowModel, TheCurrentPageRebuildsOnlyWhileItsFormAndFileTextSwap) {
  Window window(EditFunction);
  EXPECT_FALSE(window.Switch(EditFunction));
  EXPECT_TRUE(window.services.calls.empty());

  window.model.State().formFileSwitch = true;
  EXPECT_TRUE(window.Switch(EditFunction));
  EXPECT_THAT(window.services.calls, ElementsAre("close Edit Function", "create Edit Function"));
}

TEST(FitterWindowModel, ARefusedCloseKeepsTheDefinitionPageAndRebuildsAnyOther) {
  Window edit(EditFunction);
  edit.services.closeAllowed = false;
  EXPECT_FALSE(edit.Switch(Fitting));
  EXPECT_THAT(edit.services.calls, ElementsAre("leave Edit Function", "close Edit Function"));
  EXPECT_EQ(edit.model.State().current, EditFunction);

  Window control(Control);
  control.services.closeAllowed = false;
  EXPECT_TRUE(control.Switch(SelectFunction));
  EXPECT_THAT(control.services.calls,
              ElementsAre("close Control Parameters", "create Control Parameters"));
  EXPECT_EQ(control.model.State().current, Control);
}

TEST(FitterWindowModel, CommandsWhoseConditionFailsRebuildTheCurrentPage) {
  struct Case {
    PageCommand command;
    FitFacts facts;
    PageCommand landsOn;
  };
  constexpr auto kUnknown = static_cast<PageCommand>(4242);
  const FitFacts none{};
  const FitFacts twoVariables{
      .hasFunctions = true, .hasCurrent = true, .independentCount = 2, .functionUsable = true};
  const FitFacts noDuplicates{.hasFunctions = true, .hasCurrent = true, .duplicates = -1};
  for (const Case& c : std::initializer_list<Case>{
           {EditFunction, none, Datasets},
           {Initialization, none, Datasets},
           {Results, none, Datasets},
           {Simulate, twoVariables, Datasets},
           {Simulate, noDuplicates, Datasets},
           {Replicas, noDuplicates, Datasets},
           {Control, none, Control},
           {NewFunction, none, NewFunction},
           {kUnknown, none, Datasets},  // an unknown command rebuilds the page it came from
       }) {
    Window window(Datasets);
    window.services.facts = c.facts;
    window.Switch(c.command);
    EXPECT_EQ(window.model.State().current, c.landsOn) << static_cast<int>(c.command);
    EXPECT_TRUE(window.model.State().pageOpen) << static_cast<int>(c.command);
  }
}

TEST(FitterWindowModel, FittingTakesThePageThatTheDatasetChoiceNames) {
  Window window;
  window.services.datasetsTarget = Datasets;
  EXPECT_TRUE(window.Switch(Fitting));
  EXPECT_THAT(window.services.calls, ElementsAre("leave Select Function", "close Select Function",
                                                 "datasets?", "create Select Dataset"));
  EXPECT_EQ(window.model.State().current, Datasets);
}

TEST(FitterWindowModel, ANewFunctionNeedsTheSessionEnded) {
  Window window(Fitting);
  window.services.sessionEnds = false;
  EXPECT_FALSE(window.Switch(NewFunction));
  EXPECT_EQ(window.model.State().current, Fitting);
  window.services.sessionEnds = true;
  EXPECT_TRUE(window.Switch(NewFunction));
  EXPECT_EQ(window.model.State().current, NewFunction);
}

TEST(FitterWindowModel, LeavingTheSelectionOrADefinitionAsksTheirCheck) {
  Window window;
  window.services.leaveAllowed = false;
  EXPECT_FALSE(window.Switch(Control));
  EXPECT_EQ(window.model.State().current, SelectFunction);

  Window swapping(NewFunction);
  swapping.services.leaveAllowed = false;
  swapping.model.State().formFileSwitch = true;  // the names are checked once the form is back
  EXPECT_TRUE(swapping.Switch(Control));
}

TEST(FitterWindowModel, ModeSwitchLandsOnTheSelectionOrRebuildsFromTheOtherTemplate) {
  Window control(Control);
  EXPECT_EQ(control.model.SwitchMode(), SelectFunction);
  EXPECT_TRUE(control.model.State().basicMode);
  EXPECT_FALSE(control.model.State().pendingSwitch);

  Window fitting(Fitting);
  EXPECT_EQ(fitting.model.SwitchMode(), Fitting);
  EXPECT_TRUE(fitting.model.State().pendingSwitch);
  EXPECT_TRUE(fitting.Switch(Fitting));
  EXPECT_FALSE(fitting.model.State().pendingSwitch);
  EXPECT_THAT(fitting.services.calls,
              ElementsAre("close Fitting Session", "datasets?", "create Fitting Session"));
}

TEST(FitterWindowModel, ClosingARefusingDefinitionPageBringsBackTheTableFunction) {
  Window window(NewFunction);
  window.services.closeAllowed = false;
  window.model.Close();
  EXPECT_THAT(window.services.calls, ElementsAre("close Define New Function", "restore", "end"));
  EXPECT_FALSE(window.model.State().windowOpen);
  EXPECT_FALSE(window.model.State().pageOpen);
}

TEST(FitterWindowModel, OnlyAWriteThatSucceededCountsAsSaved) {
  Window window(EditFunction);
  window.services.saveWorks = false;
  EXPECT_EQ(window.model.SaveCurrentFunction(false), 0);
  EXPECT_FALSE(window.model.State().saved);
  window.services.saveWorks = true;
  window.model.SaveCurrentFunction(true);
  EXPECT_TRUE(window.model.State().saved);
}

TEST(FitterWindowModel, CommandsOfTheWindowChangeItsStateAndSayWhatToShow) {
  using Effect = CommandEffect;
  Window window(Fitting);
  WindowState& state = window.model.State();
  EXPECT_EQ(window.Run(WindowCommand::NewCategory).effect,
            Effect::CommandStates);  // not on the selection
  EXPECT_EQ(window.Run(WindowCommand::Toolbar).effect, Effect::ToolbarToggled);
  EXPECT_FALSE(state.toolbar);
  EXPECT_EQ(window.Run(WindowCommand::ShortMenu).effect, Effect::MenuChanged);
  EXPECT_FALSE(state.fullMenu);
  window.Run(WindowCommand::MoreMenu);
  EXPECT_TRUE(state.fullMenu);
  EXPECT_EQ(window.Run(WindowCommand::About).effect, Effect::About);
  EXPECT_EQ(window.Run(WindowCommand::ResetFitter).effect, Effect::ResetFitter);
  EXPECT_EQ(window.Run(WindowCommand::Exit).effect, Effect::CloseWindow);
  EXPECT_EQ(window.Run(WindowCommand::HelpContents).effect, Effect::None);
  EXPECT_TRUE(window.services.calls.empty());

  const CommandOutcome basic = window.Run(WindowCommand::MoreButton);
  EXPECT_EQ(basic.effect, Effect::ModeSwitched);
  EXPECT_EQ(basic.page, Fitting);  // basic mode has a session page
  EXPECT_TRUE(state.basicMode);

  EXPECT_EQ(window.Run(Datasets).effect, Effect::PageBuilt);
  EXPECT_EQ(state.current, Datasets);
  EXPECT_EQ(window.Run(Datasets).effect, Effect::PageKept);
  EXPECT_EQ(window.Run(SelectFunction).effect, Effect::PageBuilt);
  EXPECT_EQ(window.Run(WindowCommand::RenameCategory).effect, Effect::PageMenuCommand);

  window.Run(WindowCommand::Save);
  EXPECT_TRUE(state.saved);
}

TEST(FitterWindowModel, ScriptNamesPagesByTheirFirstFourLetters) {
  struct Case {
    std::string_view name;
    bool usable;
    PageCommand expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Fit", true, Fitting},
           {"FIT", false, SelectFunction},
           {"Fitting", true, Results},  // "Fitt" names no page: the current one stays
           {"", true, Fitting},
           {"", false, SelectFunction},
           {"new", true, NewFunction},
           {"Newest", true, Results},
           {"Selection", true, SelectFunction},
           {"Edit", true, EditFunction},
           {"edit", false, SelectFunction},
           {"Replicas", true, Replicas},
           {"Initialize", true, Initialization},
           {"Parameters", true, DuringFit},
           {"Before", true, BeforeFit},
           {"Datasets", true, Datasets},
           {"Control", true, Control},
           {"Constraints", true, Constraints},
           {"Results", false, SelectFunction},  // through the start page, which needs a function
       }) {
    FakeServices services;
    services.facts.functionUsable = c.usable;
    FitterWindowModel model(services);
    model.State().current = Results;
    EXPECT_EQ(model.OpenPage(c.name), Opening::Opened) << c.name;
    EXPECT_EQ(model.State().current, c.expected) << c.name;
  }
}

TEST(FitterWindowModel, ScriptClosesOrRaisesAnOpenWindow) {
  Window window(Control);
  EXPECT_EQ(window.model.OpenPage("Data"), Opening::Raised);
  EXPECT_EQ(window.model.State().current, Control);
  EXPECT_EQ(window.model.OpenPage("CLOSE"), Opening::Closed);
  EXPECT_FALSE(window.model.State().windowOpen);
}

TEST(FitterWindowModel, AnEmptyNameTakesTheDatasetChoiceAndItsFullMenu) {
  FakeServices services;
  services.datasetsTarget = Datasets;
  FitterWindowModel model(services);
  EXPECT_FALSE(model.State().fullMenu);  // a window opens with the short menu
  model.OpenPage("");
  EXPECT_EQ(model.State().current, Datasets);
  EXPECT_TRUE(model.State().fullMenu);
  EXPECT_THAT(services.calls, ElementsAre("datasets"));
}

TEST(FitterWindowModel, StartPageClearsBasicModeAndTheKeptSize) {
  FakeServices services;
  FitterWindowModel model(services);
  model.State().basicMode = true;
  model.State().savedRect = {10, 20, 300, 400};
  model.SetStartPage(Control);
  EXPECT_EQ(model.State().current, Control);
  EXPECT_FALSE(model.State().basicMode);
  EXPECT_EQ(model.State().savedRect.width, 0);

  services.facts.datasetsValid = false;
  model.SetStartPage(Results);
  EXPECT_EQ(model.State().current, SelectFunction);
}

TEST(FitterWindowModel, EnablingRules) {
  FakeServices services;
  services.facts = {.hasFunctions = true,
                    .hasCurrent = true,
                    .independentCount = 2,
                    .duplicates = -1,
                    .replicaCount = 1,
                    .categoryLocked = true};
  FitterWindowModel model(services);
  model.State().current = NewFunction;
  std::map<int, bool> enabled;
  const auto on = [&enabled](auto command) { return enabled.at(static_cast<int>(command)); };
  for (const CommandState& state : model.CommandStates()) enabled[state.id] = state.enabled;
  EXPECT_TRUE(on(Fitting));
  EXPECT_FALSE(on(EditFunction));  // not while a new function is being defined
  EXPECT_FALSE(on(Simulate));      // two independent variables
  EXPECT_FALSE(on(Replicas));
  EXPECT_FALSE(on(DuringFit));
  EXPECT_FALSE(on(WindowCommand::HelpContents));  // no help texts ship
  EXPECT_FALSE(on(WindowCommand::HelpSearch));
  EXPECT_FALSE(on(NewFunction));                 // the category is locked
  EXPECT_FALSE(on(WindowCommand::NewCategory));  // category commands only on the selection page
  EXPECT_FALSE(on(Initialization));              // replicas lock the initialization script

  model.State().current = SelectFunction;
  services.facts = {.hasFunctions = true, .hasCurrent = true};
  enabled.clear();
  for (const CommandState& state : model.CommandStates()) enabled[state.id] = state.enabled;
  EXPECT_TRUE(on(EditFunction));
  EXPECT_TRUE(on(WindowCommand::DeleteFunction));
  EXPECT_TRUE(on(WindowCommand::AddFunctions));
  EXPECT_TRUE(on(WindowCommand::DeleteCategory));
  EXPECT_TRUE(on(Initialization));

  model.State().basicMode = true;
  EXPECT_TRUE(model.CommandStates().empty());
}

TEST(FitterWindowModel, TitleNamesThePage) {
  Window window;
  EXPECT_EQ(window.model.Title(static_cast<int>(NewFunction)),
            "NonLinear Curve Fitting:  Define New Function");
  EXPECT_EQ(window.model.Title(static_cast<int>(DuringFit)),
            "NonLinear Curve Fitting:  During Fitting");
  EXPECT_EQ(window.model.Title(static_cast<int>(WindowCommand::MoreButton)),
            "NonLinear Curve Fitting:  Press button 'Basic Mode' to return to the basic mode.");
}

TEST(FitterToolbar, FullMenuSpansThePageAreaInFiveGroups) {
  // An area 400 wide: g = 25, G = 50.
  const auto places = LayoutToolbar({8, 40, 400, 300}, true, true);
  std::map<PageCommand, int> left;
  for (const ButtonPlace& place : places) {
    EXPECT_TRUE(place.visible);
    EXPECT_EQ(place.rect.y, 3);
    left[place.command] = place.rect.x;
  }
  EXPECT_EQ(left.at(SelectFunction), 8);
  EXPECT_EQ(left.at(Replicas), 83);
  EXPECT_EQ(left.at(Datasets), 133);
  EXPECT_EQ(left.at(Fitting), 183);
  EXPECT_EQ(left.at(Control), 308);
  EXPECT_EQ(left.at(AfterFit) + kButtonSize, 8 + 400);
}

TEST(FitterToolbar, ShortMenuShowsOnlySelectionAndFitting) {
  std::vector<PageCommand> shown;
  for (const ButtonPlace& place : LayoutToolbar({8, 40, 400, 300}, false, true)) {
    if (!place.visible) continue;
    shown.push_back(place.command);
    EXPECT_EQ(place.rect.x, place.command == Fitting ? 33 : 8);
  }
  EXPECT_THAT(shown, ElementsAre(SelectFunction, Fitting));
  for (const ButtonPlace& place : LayoutToolbar({8, 40, 400, 300}, true, false))
    EXPECT_FALSE(place.visible);
}

TEST(FitterToolbar, WithoutItTheLowerPartsMoveUpAndTheWindowShrinks) {
  const ToolbarGeometry on = PlaceForToolbar(400, 380, true, true);
  const ToolbarGeometry off = PlaceForToolbar(400, 380, false, true);
  EXPECT_EQ(on.statusY - off.statusY, kToolbarHeight);
  EXPECT_EQ(on.pageAreaY - off.pageAreaY, kToolbarHeight);
  EXPECT_EQ(off.backgroundY, 0);
  EXPECT_EQ(off.heightChange, -kToolbarHeight);
  EXPECT_EQ(on.heightChange, kToolbarHeight);
  EXPECT_EQ(PlaceForToolbar(400, 380, true, false).heightChange, 0);
}

TEST(FitterPages, TemplatesByMode) {
  struct Case {
    PageCommand command;
    int advanced;
    int basic;
  };
  for (const Case& c : std::initializer_list<Case>{
           {SelectFunction, 23380, 23395},
           {EditFunction, 23403, 23403},
           {NewFunction, 23381, 23381},
           {Fitting, 23382, 23397},
           {Datasets, 23386, 23400},
           {Results, 23385, 23385},
           {BeforeFit, 23408, 23408},
           {None, 0, 0},
       }) {
    EXPECT_EQ(PageIdForCommand(c.command, false), c.advanced);
    EXPECT_EQ(PageIdForCommand(c.command, true), c.basic);
  }
  for (PageCommand lacking : {Results, Control, Constraints, Initialization, Simulate, AfterFit,
                              Replicas, DuringFit, BeforeFit})
    EXPECT_EQ(BasicModePage(lacking), SelectFunction);
  for (PageCommand kept : {SelectFunction, EditFunction, NewFunction, Fitting, Datasets})
    EXPECT_EQ(BasicModePage(kept), kept);
}

}  // namespace
}  // namespace kavolt::fit

namespace kavolt::fit {
namespace {

// A window kept partly off the screen comes back wholly on it, as near its old place as it fits.
TEST(FitterWindowPlace, AWindowComesBackWhollyOnTheScreen) {
  constexpr PixelRect kScreen{0, 0, 1280, 1024};
  struct Case {
    PixelRect kept, shown;
  };
  for (const Case& place : {
           Case{{100, 200, 400, 500}, {100, 200, 400, 500}},   // on the screen: unchanged
           Case{{1180, 200, 400, 500}, {880, 200, 400, 500}},  // off the right edge
           Case{{-150, -40, 400, 500}, {0, 0, 400, 500}},      // off the left and top
           Case{{300, 900, 400, 500}, {300, 524, 400, 500}},   // off the bottom
           Case{{50, 50, 1400, 1100}, {0, 0, 1400, 1100}},     // larger than the screen
       }) {
    const PixelRect shown = KeptOnScreen(place.kept, kScreen);
    EXPECT_EQ(std::tie(shown.x, shown.y, shown.width, shown.height),
              std::tie(place.shown.x, place.shown.y, place.shown.width, place.shown.height))
        << place.kept.x << "," << place.kept.y;
  }
}

}  // namespace
}  // namespace kavolt::fit
