// The script words that programs driving the application send it: windows opened and worked on
// by name, a worksheet cleared, a curve integrated, procedures, a timer, the clipboard, the end.
#pragma once

#include <memory>
#include <string_view>

#include "core/script/commands.h"
#include "core/script/object_table.h"

namespace kavolt::core {

// ClearWorkSheet NAME         empties the worksheet, making it with columns A to D if need be
// integ DATASET               the area under the curve, by trapezoids, into integ.area
// def NAME {script}           a procedure; TimerProc is the one the timer runs
// timer SECONDS               runs TimerProc every so many seconds; 0 stops it
// exit                        ends the application, asking nothing
// Clipboard -Copy NAME        the graph window's picture on the clipboard
std::span<const Command> LinkCommands();

// win -O NAME (x1=A;x2=B;y1=C;y2=D)   opens the graph, made if missing with the current dataset
//                                     plotted, with those axis ranges
// win -o NAME {script}                runs the script with the window active
bool RunLinkWinOption(Core& core, std::string_view arguments);

// doc -s      the project counts as saved
// doc -mc 1   the user has the application now
// doc -o F    refused: there are no project files
bool RunLinkDocOption(Core& core, std::string_view arguments);

// system.path.program$ (the shipped files' folder, with a trailing "/") and system.version
std::unique_ptr<ScriptObject> CreateSystemObject(Core& core);
// integ.area, which the integ word sets
std::unique_ptr<ScriptObject> CreateIntegObject(Core& core);

// ed.open(FILE) shows the file in the application's editor; ed.file$ is the one it showed last
std::unique_ptr<ScriptObject> CreateEditorObject(Core& core);

// The folder of the shipped files, with its trailing "/".
std::string ProgramFolderText();

}  // namespace kavolt::core
