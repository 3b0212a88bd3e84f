#include "core/ui/commands.h"

namespace kavolt::core::ui {
namespace {

using platform::forms::kNeutral;
using platform::forms::Resource;
using C = CommandId;

constexpr MenuItem kNew[] = {
    {"&Worksheet", C::NewWorksheet},
    {"&Graph", C::NewGraph},
    {"&Matrix", C::NewMatrix},
    {"&Notes", C::NewNotes},
};

constexpr MenuItem kFileOfMain[] = {
    {"&New", C::Separator, kNew},
    {"", C::Separator},
    {"E&xit", C::AppExit},
};

constexpr MenuItem kFileOfChild[] = {
    {"&New", C::Separator, kNew},
    {"&Close", C::FileClose},
    {"", C::Separator},
    {"E&xit", C::AppExit},
};

constexpr MenuItem kView[] = {
    {"&Toolbar", C::ViewToolBar},
    {"&Status Bar", C::ViewStatusBar},
};

constexpr MenuItem kTools[] = {
    {"&Command Window", C::CommandWindow},
    {"&Run Script...", C::RunScript},
    {"", C::Separator},
    {"Curve &Fitter...", C::CurveFitter},
    {"Code &Editor...", C::CodeEditor},
    {"&Database Query...", C::DatabaseQuery},
};

constexpr MenuItem kWindow[] = {
    {"&Cascade", C::WindowCascade},
    {"&Tile", C::WindowTile},
    {"&Arrange Icons", C::WindowArrange},
    {"Close &All", C::CloseAllWindows},
};

constexpr MenuItem kHelp[] = {
    {"&About Kavolt...", C::AppAbout},
};

constexpr MenuItem kWorksheetEdit[] = {
    {"&Copy", C::EditCopy},
    {"Cl&ear", C::EditClear},
    {"Select &All", C::EditSelectAll},
};

constexpr MenuItem kGraphEdit[] = {
    {"&Copy", C::EditCopy},
};

constexpr MenuItem kPlot[] = {
    {"&Scatter", C::PlotScatter},
};

constexpr MenuItem kColumn[] = {
    {"&Add New Columns", C::AddColumn},
    {"", C::Separator},
    {"Set as &X", C::SetAsX},
    {"Set as &Y", C::SetAsY},
    {"Set as Y &Error", C::SetAsYError},
};

constexpr MenuItem kAnalysis[] = {
    {"Fit &Linear", C::FitLinear},
};

constexpr MenuItem kStatistics[] = {
    {"&Descriptive Statistics", C::DescriptiveStatistics},
};

constexpr MenuItem kGraph[] = {
    {"&Rescale to Show All", C::RescaleAxes},
};

constexpr MenuItem kMatrix[] = {
    {"Set &Dimensions...", C::MatrixDimensions},
};

constexpr MenuItem kNotesEdit[] = {
    {"&Undo", C::EditUndo},
    {"", C::Separator},
    {"Cu&t", C::EditCut},
    {"&Copy", C::EditCopy},
    {"&Paste", C::EditPaste},
    {"", C::Separator},
    {"Select &All", C::EditSelectAll},
};

constexpr MenuItem kMainMenu[] = {
    {"&File", C::Separator, kFileOfMain}, {"&View", C::Separator, kView},
    {"&Tools", C::Separator, kTools},     {"&Window", C::Separator, kWindow},
    {"&Help", C::Separator, kHelp},
};

constexpr MenuItem kWorksheetMenu[] = {
    {"&File", C::Separator, kFileOfChild},
    {"&Edit", C::Separator, kWorksheetEdit},
    {"&View", C::Separator, kView},
    {"&Plot", C::Separator, kPlot},
    {"&Column", C::Separator, kColumn},
    {"&Analysis", C::Separator, kAnalysis},
    {"&Statistics", C::Separator, kStatistics},
    {"&Tools", C::Separator, kTools},
    {"&Window", C::Separator, kWindow},
    {"&Help", C::Separator, kHelp},
};

constexpr MenuItem kGraphMenu[] = {
    {"&File", C::Separator, kFileOfChild}, {"&Edit", C::Separator, kGraphEdit},
    {"&View", C::Separator, kView},        {"&Graph", C::Separator, kGraph},
    {"&Tools", C::Separator, kTools},      {"&Window", C::Separator, kWindow},
    {"&Help", C::Separator, kHelp},
};

constexpr MenuItem kMatrixMenu[] = {
    {"&File", C::Separator, kFileOfChild}, {"&View", C::Separator, kView},
    {"&Matrix", C::Separator, kMatrix},    {"&Tools", C::Separator, kTools},
    {"&Window", C::Separator, kWindow},    {"&Help", C::Separator, kHelp},
};

constexpr MenuItem kNotesMenu[] = {
    {"&File", C::Separator, kFileOfChild}, {"&Edit", C::Separator, kNotesEdit},
    {"&View", C::Separator, kView},        {"&Tools", C::Separator, kTools},
    {"&Window", C::Separator, kWindow},    {"&Help", C::Separator, kHelp},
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
