#include "fit/pages/fitter_window_model.h"

#include <algorithm>
#include <cctype>

#include "fit/pages/fitter_strings.h"

namespace kavolt::fit {
namespace {

using enum PageCommand;

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool IsDefinitionPage(PageCommand page) { return page == EditFunction || page == NewFunction; }

// The pages that the script names by their first four letters, through the start-page rules.
struct NamedPage {
  std::string_view prefix;
  PageCommand page;
};
constexpr NamedPage kStartPages[] = {
    {"repl", Replicas},    {"resu", Results},        {"simu", Simulate}, {"cont", Control},
    {"cons", Constraints}, {"init", Initialization}, {"afte", AfterFit}, {"para", DuringFit},
    {"befo", BeforeFit},   {"data", Datasets},
};

constexpr std::size_t kPrefixLength = 4;

}  // namespace

void FitterWindowModel::SetStartPage(PageCommand command) {
  const FitFacts facts = services_.Facts(true);
  if (!facts.functionUsable || (command == Results && !facts.datasetsValid)) {
    state_.current = SelectFunction;
    return;
  }
  if (command != state_.current) state_.savedRect.width = state_.savedRect.height = 0;
  state_.current = command;
  state_.basicMode = false;
}

Opening FitterWindowModel::OpenPage(std::string_view name) {
  const std::string_view prefix = name.substr(0, std::min(name.size(), kPrefixLength));
  if (SameText(prefix, "clos")) {
    Close();
    return Opening::Closed;
  }
  if (state_.windowOpen) return Opening::Raised;

  const auto usablePage = [this] {
    const FitFacts facts = services_.Facts(true);
    return facts.functionUsable && facts.datasetsValid ? Fitting : SelectFunction;
  };
  if (name.empty()) {
    const PageCommand page = services_.SelectDatasets(false, usablePage());
    if (page != SelectFunction && page != Fitting) state_.fullMenu = true;
    state_.current = page;
  } else if (SameText(name, "fit")) {
    state_.current = usablePage();
  } else if (SameText(name, "new")) {
    state_.current = NewFunction;
  } else if (SameText(prefix, "sele")) {
    state_.current = SelectFunction;
  } else if (SameText(prefix, "edit")) {
    state_.current = services_.Facts(true).functionUsable ? EditFunction : SelectFunction;
  } else if (const auto* named = std::ranges::find_if(
                 kStartPages, [&](const NamedPage& p) { return SameText(prefix, p.prefix); });
             named != std::end(kStartPages)) {
    SetStartPage(named->page);
  }
  return Opening::Opened;
}

void FitterWindowModel::FirstOpening() {
  if (!services_.Facts(false).hasFunctions) state_.current = SelectFunction;
  state_.windowOpen = true;
  state_.formFileSwitch = false;
  state_.pageOpen = services_.CreatePage(state_.current);
}

bool FitterWindowModel::CheckLeave() {
  if (state_.current == SelectFunction) return services_.ConfirmLeave(SelectFunction);
  if (IsDefinitionPage(state_.current) && !state_.formFileSwitch)
    return services_.ConfirmLeave(state_.current);
  return true;
}

bool FitterWindowModel::CheckNewFunctionAllowed(PageCommand target) {
  return target != NewFunction || services_.EndSession(true);
}

std::optional<PageCommand> FitterWindowModel::ChooseTarget(PageCommand id) {
  const FitFacts facts = services_.Facts(false);
  const bool withFunction = facts.hasFunctions && facts.hasCurrent;
  const auto usable = [this] { return services_.Facts(true).functionUsable; };
  auto when = [id](bool allowed) { return allowed ? std::optional(id) : std::nullopt; };
  switch (id) {
    case SelectFunction:
    case NewFunction:
    case Control:
      return id;
    case EditFunction:
    case Initialization:
    case AfterFit:
    case DuringFit:
    case BeforeFit:
      return when(withFunction);
    case Fitting:
      return services_.SelectDatasets(true, state_.current);
    case Results:
    case Constraints:
    case Datasets:
      return when(usable());
    case Simulate:
      return when(usable() && facts.hasCurrent && facts.independentCount == 1);
    case Replicas:
      return when(withFunction && facts.duplicates >= 0);
    default:
      return state_.current;
  }
}

bool FitterWindowModel::ShowPage(PageCommand target) {
  services_.DestroyPage();
  state_.pageOpen = false;
  if (!services_.CreatePage(target)) return false;
  state_.pageOpen = true;
  state_.current = target;
  state_.pendingSwitch = false;
  return true;
}

bool FitterWindowModel::RebuildCurrent() {
  services_.DestroyPage();
  state_.pageOpen = services_.CreatePage(state_.current);
  if (state_.pageOpen) state_.pendingSwitch = false;
  return state_.pageOpen;
}

bool FitterWindowModel::SwitchPage(int command) {
  const auto id = static_cast<PageCommand>(command);
  if (!state_.pendingSwitch) {
    if (!state_.formFileSwitch && id == state_.current) return false;
    if (!CheckLeave() || !CheckNewFunctionAllowed(id)) return false;
  }
  if (state_.pageOpen) {
    state_.readBack = true;
    if (!services_.ClosePage(state_.current)) {
      if (IsDefinitionPage(state_.current)) return false;
      return RebuildCurrent();
    }
  }
  const std::optional<PageCommand> target = ChooseTarget(id);
  // A command whose condition fails is not taken: the page that was left is built again.
  return target.has_value() ? ShowPage(*target) : RebuildCurrent();
}

CommandOutcome FitterWindowModel::RunCommand(int id) {
  using enum WindowCommand;
  using Effect = CommandEffect;
  switch (static_cast<WindowCommand>(id)) {
    case NewCategory:
    case RenameCategory:
    case DeleteCategory:
    case DeleteFunction:
    case AddFunctions:
      return {state_.current == SelectFunction ? Effect::PageMenuCommand : Effect::CommandStates};
    case HelpContents:
    case HelpSearch:
      return {};
    case About:
      return {Effect::About};
    case ResetFitter:
      return {Effect::ResetFitter};
    case Exit:
      return {Effect::CloseWindow};
    case BasicModeButton:
    case WindowCommand::BasicMode:
    case MoreButton:
      return {Effect::ModeSwitched, SwitchMode()};
    case Toolbar:
      state_.toolbar = !state_.toolbar;
      return {Effect::ToolbarToggled};
    case MoreMenu:
    case ShortMenu:
      state_.fullMenu = id == static_cast<int>(MoreMenu);
      return {Effect::MenuChanged};
    case Save:
    case SaveAs:
      SaveCurrentFunction(id == static_cast<int>(SaveAs));
      return {};
  }
  return {SwitchPage(id) ? Effect::PageBuilt : Effect::PageKept};
}

PageCommand FitterWindowModel::SwitchMode() {
  state_.basicMode = !state_.basicMode;
  const PageCommand target = BasicModePage(state_.current);
  if (target == state_.current) state_.pendingSwitch = true;
  return target;
}

void FitterWindowModel::Close() {
  if (!state_.windowOpen) return;
  if (state_.pageOpen) {
    state_.readBack = true;
    if (!services_.ClosePage(state_.current) && IsDefinitionPage(state_.current))
      services_.RestoreTableFunction();
  }
  services_.EndSession(false);
  services_.DestroyPage();
  state_.pageOpen = false;
  state_.windowOpen = false;
}

int FitterWindowModel::SaveCurrentFunction(bool saveAs) {
  state_.readBack = false;
  if (!services_.ReadPageBack(state_.current) && IsDefinitionPage(state_.current)) return 1;
  // A write that failed leaves the function marked as modified, so that it is offered again.
  if (services_.SaveFunction(saveAs)) state_.saved = true;
  return 0;
}

std::vector<CommandState> FitterWindowModel::CommandStates() const {
  if (state_.basicMode) return {};
  const FitFacts facts = services_.Facts(false);
  const bool current = facts.hasCurrent;
  const bool onSelection = state_.current == SelectFunction;
  std::vector<CommandState> states;
  const auto set = [&states](auto command, bool enabled) {
    states.push_back({static_cast<int>(command), enabled});
  };
  using W = WindowCommand;
  for (PageCommand page : {Fitting, Results, Control, Constraints, Datasets, AfterFit})
    set(page, current);
  set(W::Save, current);
  set(W::SaveAs, current);
  set(BeforeFit, current);
  set(EditFunction, state_.current != NewFunction);
  set(Simulate, current && facts.independentCount == 1);
  set(Replicas, current && facts.duplicates >= 0);
  set(DuringFit, false);
  // No help texts ship, so the help items have nothing to show.
  set(W::HelpContents, false);
  set(W::HelpSearch, false);
  set(W::AddFunctions, onSelection && !facts.categoryLocked);
  set(W::DeleteFunction, onSelection && facts.hasFunctions && current && !facts.categoryLocked);
  set(NewFunction, !facts.categoryLocked);
  for (W command : {W::NewCategory, W::RenameCategory, W::DeleteCategory})
    set(command, onSelection);
  set(Initialization, facts.replicaCount == 0);
  return states;
}

std::string FitterWindowModel::Title(int command) const {
  const PageInfo* page = FindPage(command);
  std::string title(kTitlePrefix.substr(0, kTitlePrefixLimit));
  title += page != nullptr ? page->title : FitterText(command);
  if (title.size() > kTitleLimit) title.resize(kTitleLimit);
  return title;
}

PixelRect KeptOnScreen(PixelRect window, PixelRect screen) {
  const auto inside = [](int at, int size, int from, int room) {
    return std::max(from, std::min(at, from + room - size));
  };
  window.x = inside(window.x, window.width, screen.x, screen.width);
  window.y = inside(window.y, window.height, screen.y, screen.height);
  return window;
}

std::vector<ButtonPlace> LayoutToolbar(PixelRect area, bool fullMenu, bool toolbar) {
  const int x = area.x;
  const int g = (area.width - 300) / 4;
  const int G = g + kButtonSize;
  struct Slot {
    PageCommand command;
    int x;
    bool inShortMenu;
  };
  const Slot slots[] = {
      {SelectFunction, x, true},
      {EditFunction, x + 25, false},
      {NewFunction, x + 50, false},
      {Replicas, x + 75, false},
      {Datasets, x + 75 + G, false},
      {Fitting, x + 75 + 2 * G, true},
      {Results, x + 100 + 2 * G, false},
      {Simulate, x + 125 + 2 * G, false},
      {Constraints, x + 125 + 3 * G, false},
      {Control, x + 150 + 3 * G, false},
      {Initialization, x + 150 + 4 * G, false},
      {AfterFit, x + 175 + 4 * G, false},
  };
  constexpr int kButtonTop = 3;
  std::vector<ButtonPlace> places;
  for (const Slot& slot : slots) {
    int left = slot.x;
    if (!fullMenu && slot.command == Fitting) left = x + kButtonSize;
    places.push_back({slot.command,
                      {left, kButtonTop, kButtonSize, kButtonSize},
                      toolbar && (fullMenu || slot.inShortMenu)});
  }
  return places;
}

ToolbarGeometry PlaceForToolbar(int backgroundHeight, int areaHeight, bool toolbar, bool toggle) {
  const int up = toolbar ? 0 : kToolbarHeight;
  constexpr int kStatusGap = 36;
  ToolbarGeometry geometry{};
  geometry.backgroundY = toolbar ? kToolbarHeight : 0;
  geometry.statusY = backgroundHeight + kStatusGap - up;
  geometry.pageAreaY = (backgroundHeight - areaHeight) / 2 + (toolbar ? kToolbarHeight : 0);
  geometry.heightChange = toolbar ? (toggle ? kToolbarHeight : 0) : -kToolbarHeight;
  return geometry;
}

}  // namespace kavolt::fit
