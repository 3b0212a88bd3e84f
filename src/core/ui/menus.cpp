#include "core/ui/commands.h"

namespace kavolt::core::ui {
namespace {

using platform::forms::kNeutral;
using platform::forms::Resource;
using C = CommandId;

constexpr MenuItem Item(std::string_view text, CommandId id) {
  return {text, static_cast<int>(id)};
}
constexpr MenuItem Popup(std::string_view text, Menu items) {
  return {text, platform::forms::kMenuSeparator, items};
}
constexpr MenuItem kSeparator{};

constexpr MenuItem kNew[] = {
    Item("&Worksheet", C::NewWorksheet),
    Item("&Graph", C::NewGraph),
    Item("&Matrix", C::NewMatrix),
    Item("&Notes", C::NewNotes),
};

constexpr MenuItem kFileOfMain[] = {
    Popup("&New", kNew),
    kSeparator,
    Item("E&xit", C::AppExit),
};

constexpr MenuItem kFileOfChild[] = {
    Popup("&New", kNew),
    Item("&Close", C::FileClose),
    kSeparator,
    Item("E&xit", C::AppExit),
};

constexpr MenuItem kView[] = {
    Item("&Toolbar", C::ViewToolBar),
    Item("&Status Bar", C::ViewStatusBar),
};

constexpr MenuItem kTools[] = {
    Item("&Command Window", C::CommandWindow),
    Item("&Run Script...", C::RunScript),
    kSeparator,
    Item("Curve &Fitter...", C::CurveFitter),
    Item("Code &Editor...", C::CodeEditor),
    Item("&Database Query...", C::DatabaseQuery),
};

constexpr MenuItem kWindow[] = {
    Item("&Cascade", C::WindowCascade),
    Item("&Tile", C::WindowTile),
    Item("&Arrange Icons", C::WindowArrange),
    Item("Close &All", C::CloseAllWindows),
};

constexpr MenuItem kHelp[] = {
    Item("&About Kavolt...", C::AppAbout),
};

constexpr MenuItem kWorksheetEdit[] = {
    Item("&Copy", C::EditCopy),
    Item("Cl&ear", C::EditClear),
    Item("Select &All", C::EditSelectAll),
};

constexpr MenuItem kGraphEdit[] = {
    Item("&Copy", C::EditCopy),
};

constexpr MenuItem kPlot[] = {
    Item("&Scatter", C::PlotScatter),
};

constexpr MenuItem kColumn[] = {
    Item("&Add New Columns", C::AddColumn),
    kSeparator,
    Item("Set as &X", C::SetAsX),
    Item("Set as &Y", C::SetAsY),
    Item("Set as Y &Error", C::SetAsYError),
};

constexpr MenuItem kAnalysis[] = {
    Item("Fit &Linear", C::FitLinear),
};

constexpr MenuItem kStatistics[] = {
    Item("&Descriptive Statistics", C::DescriptiveStatistics),
};

constexpr MenuItem kGraph[] = {
    Item("&Rescale to Show All", C::RescaleAxes),
};

constexpr MenuItem kMatrix[] = {
    Item("Set &Dimensions...", C::MatrixDimensions),
};

constexpr MenuItem kNotesEdit[] = {
    Item("&Undo", C::EditUndo),
    kSeparator,
    Item("Cu&t", C::EditCut),
    Item("&Copy", C::EditCopy),
    Item("&Paste", C::EditPaste),
    kSeparator,
    Item("Select &All", C::EditSelectAll),
};

constexpr MenuItem kMainMenu[] = {
    Popup("&File", kFileOfMain), Popup("&View", kView), Popup("&Tools", kTools),
    Popup("&Window", kWindow),   Popup("&Help", kHelp),
};

constexpr MenuItem kWorksheetMenu[] = {
    Popup("&File", kFileOfChild),
    Popup("&Edit", kWorksheetEdit),
    Popup("&View", kView),
    Popup("&Plot", kPlot),
    Popup("&Column", kColumn),
    Popup("&Analysis", kAnalysis),
    Popup("&Statistics", kStatistics),
    Popup("&Tools", kTools),
    Popup("&Window", kWindow),
    Popup("&Help", kHelp),
};

constexpr MenuItem kGraphMenu[] = {
    Popup("&File", kFileOfChild), Popup("&Edit", kGraphEdit), Popup("&View", kView),
    Popup("&Graph", kGraph),      Popup("&Tools", kTools),    Popup("&Window", kWindow),
    Popup("&Help", kHelp),
};

constexpr MenuItem kMatrixMenu[] = {
    Popup("&File", kFileOfChild), Popup("&View", kView),     Popup("&Matrix", kMatrix),
    Popup("&Tools", kTools),      Popup("&Window", kWindow), Popup("&Help", kHelp),
};

constexpr MenuItem kNotesMenu[] = {
    Popup("&File", kFileOfChild), Popup("&Edit", kNotesEdit), Popup("&View", kView),
    Popup("&Tools", kTools),      Popup("&Window", kWindow),  Popup("&Help", kHelp),
};

constexpr Resource<Menu> kMenus[] = {
    {kMainFrameResourceId, kNeutral, kMainMenu},
    {500, kNeutral, kWorksheetMenu},
    {502, kNeutral, kGraphMenu},
    {505, kNeutral, kMatrixMenu},
    {508, kNeutral, kNotesMenu},
};

struct Prompt {
  CommandId id;
  std::string_view text;
};

constexpr Prompt kPrompts[] = {
    {C::NewWorksheet, "Create a new worksheet"},
    {C::NewGraph, "Create a new graph"},
    {C::NewMatrix, "Create a new matrix"},
    {C::NewNotes, "Create a new notes window"},
    {C::RunScript, "Run a script file in the command window"},
    {C::CommandWindow, "Show or hide the command window"},
    {C::CurveFitter, "Open the curve fitter's window"},
    {C::CodeEditor, "Open the code editor"},
    {C::DatabaseQuery, "Build a database query and keep it for the next import"},
    {C::PlotScatter, "Plot the selected Y columns as points in a new graph"},
    {C::AddColumn, "Add a column to the worksheet"},
    {C::SetAsX, "Make the selected columns X columns"},
    {C::SetAsY, "Make the selected columns Y columns"},
    {C::SetAsYError, "Make the selected columns Y error columns"},
    {C::DescriptiveStatistics, "Descriptive statistics of the selected column"},
    {C::FitLinear, "Fit a straight line to the selected column and print it"},
    {C::RescaleAxes, "Fit the axes to all the points"},
    {C::MatrixDimensions, "Set the number of rows and columns of the matrix"},
    {C::CloseAllWindows, "Close all windows"},
    {C::EditClear, "Erase the selection"},
    {C::EditCopy, "Copy the selection, or the graph's picture, and put it on the Clipboard"},
    {C::EditCut, "Cut the selection and put it on the Clipboard"},
    {C::EditPaste, "Insert Clipboard contents"},
    {C::EditSelectAll, "Select the entire document"},
    {C::EditUndo, "Undo the last action"},
    {C::FileClose, "Close the active document"},
    {C::WindowArrange, "Arrange icons at the bottom of the window"},
    {C::WindowCascade, "Arrange windows so they overlap"},
    {C::WindowTile, "Arrange windows as non-overlapping tiles"},
    {C::AppAbout, "Display program information, version number and copyright"},
    {C::AppExit, "Quit the application"},
    {C::ViewToolBar, "Show or hide the toolbar"},
    {C::ViewStatusBar, "Show or hide the status bar"},
};

}  // namespace

const platform::forms::ResourceTable<Menu>& Menus() {
  static constexpr platform::forms::ResourceTable<Menu> menus{kMenus};
  return menus;
}

std::string_view PromptOf(CommandId id) {
  for (const auto& prompt : kPrompts) {
    if (prompt.id == id) return prompt.text;
  }
  return {};
}

}  // namespace kavolt::core::ui
