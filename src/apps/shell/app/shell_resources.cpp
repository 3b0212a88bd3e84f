#include "apps/shell/app/shell_resources.h"

#include <fmt/format.h>

#include <vector>

namespace kavolt::shell {
namespace {

using platform::forms::kNeutral;
using platform::forms::Resource;

constexpr char kWorksheetString[] =
    "\nData\nWorksheet\nKavolt Worksheet (*.kgw)\n.KGW\nKavolt50.Worksheet\nKavolt Worksheet";
constexpr char kGraphString[] =
    "\nGraph\nGraph\nGraph files (*.kgg)\n.KGG\nKavolt50.Graph\nKavolt Graph";
constexpr char kMatrixString[] =
    "\nMatrix\nMatrix\nKavolt Matrix (*.kgm)\n.KGM\nKavolt50.Matrix\nKavolt Matrix";

constexpr Resource<std::string_view> kStrings[] = {
    {kOleInitFailed, kNeutral,
     "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {kCreateFailed, kNeutral,
     "Failed to create object.  Make sure the object is entered in the system registry."},
    {kTipHeadingString, kNeutral, "Did you know..."},
    {kNoTipsFileString, kNeutral, "Tips.txt file does not exist in the startup directory.  "},
    {kTipsUnreadableString, kNeutral, "Trouble reading the tips file"},
    {kMainFrameString, kNeutral, "Kavolt 1.0"},
    {500, kNeutral, kWorksheetString},
    {501, kNeutral, kWorksheetString},
    {502, kNeutral, kGraphString},
    {503, kNeutral, kGraphString},
    {504, kNeutral,
     "\nLayout\nLayout\nKavolt Layout (*.kgl)\n.KGL\nKavolt50.Layout\nKavolt Layout"},
    {505, kNeutral, kMatrixString},
    {506, kNeutral, kMatrixString},
    {507, kNeutral, "\nExcel\nExcel\nExcel workbook (*.xls)\n.XLS\nKavolt50.Excel\nExcel Workbook"},
    {508, kNeutral, "\nNotes\nNotes\nNotes\n.TXT\nnotes.txt\nKavolt Notes"},
    {kExportFilterString, kNeutral, "Kavolt graphic export filter"},
    {kTipsFileString, kNeutral, "Tips.txt"},
    {kApplicationTitleString, kNeutral, "Kavolt 1.0"},
    // The prompts of the status bar.
    {10097, kNeutral, "Run a script file in the command window"},
    {36127, kNeutral, "Show or hide the command window"},
    {36328, kNeutral, "Plot the selected Y columns as points in a new graph"},
    {36436, kNeutral, "Add a column to the worksheet"},
    {36448, kNeutral, "Make the selected columns X columns"},
    {36449, kNeutral, "Make the selected columns Y columns"},
    {36464, kNeutral, "Make the selected columns Y error columns"},
    {36465, kNeutral, "Descriptive statistics of the selected column"},
    {36466, kNeutral, "Fit a straight line to the selected column"},
    {57632, kNeutral, "Erase the selection\nErase"},
    {57633, kNeutral, "Erase everything\nErase All"},
    {57634, kNeutral, "Copy the selection and put it on the Clipboard\nCopy"},
    {57635, kNeutral, "Cut the selection and put it on the Clipboard\nCut"},
    {57636, kNeutral, "Find the specified text\nFind"},
    {57637, kNeutral, "Insert Clipboard contents\nPaste"},
    {57638, kNeutral, "Insert Clipboard contents and a link to its source\nPaste Link"},
    {57639, kNeutral, "Insert Clipboard contents with options\nPaste Special"},
    {57640, kNeutral, "Repeat the last action\nRepeat"},
    {57641, kNeutral, "Replace specific text with different text\nReplace"},
    {57642, kNeutral, "Select the entire document\nSelect All"},
    {57643, kNeutral, "Undo the last action\nUndo"},
    {57664, kNeutral, "Display program information, version number and copyright\nAbout"},
    {57873, kNeutral, "Show or hide the command window\nCommand Window"},
    {57874, kNeutral, "Open a new worksheet\nNew Worksheet"},
    {57875, kNeutral, "Open a new notes window\nNew Notes"},
};

std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

const platform::forms::ResourceTable<std::string_view>& Strings() {
  static constexpr platform::forms::ResourceTable<std::string_view> strings{kStrings};
  return strings;
}

std::string_view LoadString(int id) {
  const std::string_view* text = Strings().Find(id);
  return text ? *text : std::string_view();
}

std::string_view DocumentString(int templateId, DocField field) {
  const std::vector<std::string_view> fields = Fields(LoadString(templateId));
  const auto index = static_cast<std::size_t>(field);
  return index < fields.size() ? fields[index] : std::string_view();
}

std::string VersionText() {
  const VersionBlock& v = kVersionBlock;
  return fmt::format("{} {} (file version {}, {} {}): {}\n", v.productName, v.productVersion,
                     v.fileVersion, v.specialBuild, v.privateBuild, v.comments);
}

}  // namespace kavolt::shell
