#include "core/ui/commands.h"

namespace kavolt::core::ui {
namespace {

using platform::forms::CommandItem;
using platform::forms::kNeutral;
using platform::forms::kSeparatorItem;
using platform::forms::PopupItem;
using platform::forms::Resource;
using C = CommandId;

constexpr MenuItem kNew[] = {
    CommandItem("&Worksheet", C::NewWorksheet),
    CommandItem("&Graph", C::NewGraph),
    CommandItem("&Matrix", C::NewMatrix),
    CommandItem("&Notes", C::NewNotes),
};

constexpr MenuItem kFileOfMain[] = {
    PopupItem("&New", kNew),
    kSeparatorItem,
    CommandItem("E&xit", C::AppExit),
};

constexpr MenuItem kFileOfChild[] = {
    PopupItem("&New", kNew),
    CommandItem("&Close", C::FileClose),
    kSeparatorItem,
    CommandItem("E&xit", C::AppExit),
};

constexpr MenuItem kView[] = {
    CommandItem("&Toolbar", C::ViewToolBar),
    CommandItem("&Status Bar", C::ViewStatusBar),
};

constexpr MenuItem kTools[] = {
    CommandItem("&Command Window", C::CommandWindow),
    CommandItem("&Run Script...", C::RunScript),
    kSeparatorItem,
    CommandItem("Curve &Fitter...", C::CurveFitter),
    CommandItem("Code &Editor...", C::CodeEditor),
    CommandItem("&Database Query...", C::DatabaseQuery),
};

constexpr MenuItem kWindow[] = {
    CommandItem("&Cascade", C::WindowCascade),
    CommandItem("&Tile", C::WindowTile),
    CommandItem("&Arrange Icons", C::WindowArrange),
    CommandItem("Close A&ll", C::CloseAllWindows),
};

constexpr MenuItem kHelp[] = {
    CommandItem("&About Kavolt...", C::AppAbout),
};

constexpr MenuItem kWorksheetEdit[] = {
    CommandItem("&Copy", C::EditCopy),
    CommandItem("Cl&ear", C::EditClear),
    CommandItem("Select &All", C::EditSelectAll),
};

constexpr MenuItem kGraphEdit[] = {
    CommandItem("&Copy", C::EditCopy),
};

constexpr MenuItem kPlot[] = {
    CommandItem("&Scatter", C::PlotScatter),
};

constexpr MenuItem kColumn[] = {
    CommandItem("&Add New Columns", C::AddColumn),
    kSeparatorItem,
    CommandItem("Set as &X", C::SetAsX),
    CommandItem("Set as &Y", C::SetAsY),
    CommandItem("Set as Y &Error", C::SetAsYError),
};

constexpr MenuItem kAnalysis[] = {
    CommandItem("Fit &Linear", C::FitLinear),
};

constexpr MenuItem kStatistics[] = {
    CommandItem("&Descriptive Statistics", C::DescriptiveStatistics),
};

constexpr MenuItem kGraph[] = {
    CommandItem("&Rescale to Show All", C::RescaleAxes),
};

constexpr MenuItem kMatrix[] = {
    CommandItem("Set &Dimensions...", C::MatrixDimensions),
};

constexpr MenuItem kNotesEdit[] = {
    CommandItem("&Undo", C::EditUndo),
    kSeparatorItem,
    CommandItem("Cu&t", C::EditCut),
    CommandItem("&Copy", C::EditCopy),
    CommandItem("&Paste", C::EditPaste),
    kSeparatorItem,
    CommandItem("Select &All", C::EditSelectAll),
};

constexpr MenuItem kMainMenu[] = {
    PopupItem("&File", kFileOfMain), PopupItem("&View", kView), PopupItem("&Tools", kTools),
    PopupItem("&Window", kWindow),   PopupItem("&Help", kHelp),
};

constexpr MenuItem kWorksheetMenu[] = {
    PopupItem("&File", kFileOfChild),
    PopupItem("&Edit", kWorksheetEdit),
    PopupItem("&View", kView),
    PopupItem("&Plot", kPlot),
    PopupItem("&Column", kColumn),
    PopupItem("&Analysis", kAnalysis),
    PopupItem("&Statistics", kStatistics),
    PopupItem("&Tools", kTools),
    PopupItem("&Window", kWindow),
    PopupItem("&Help", kHelp),
};

constexpr MenuItem kGraphMenu[] = {
    PopupItem("&File", kFileOfChild), PopupItem("&Edit", kGraphEdit), PopupItem("&View", kView),
    PopupItem("&Graph", kGraph),      PopupItem("&Tools", kTools),    PopupItem("&Window", kWindow),
    PopupItem("&Help", kHelp),
};

constexpr MenuItem kMatrixMenu[] = {
    PopupItem("&File", kFileOfChild), PopupItem("&View", kView),     PopupItem("&Matrix", kMatrix),
    PopupItem("&Tools", kTools),      PopupItem("&Window", kWindow), PopupItem("&Help", kHelp),
};

constexpr MenuItem kNotesMenu[] = {
    PopupItem("&File", kFileOfChild), PopupItem("&Edit", kNotesEdit), PopupItem("&View", kView),
    PopupItem("&Tools", kTools),      PopupItem("&Window", kWindow),  PopupItem("&Help", kHelp),
};

constexpr Resource<Menu> kMenus[] = {
    {kMainFrameResourceId, kNeutral, kMainMenu}, {kWorksheetTemplate, kNeutral, kWorksheetMenu},
    {kGraphTemplate, kNeutral, kGraphMenu},      {kMatrixTemplate, kNeutral, kMatrixMenu},
    {kNotesTemplate, kNeutral, kNotesMenu},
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
