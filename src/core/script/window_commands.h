// The commands about windows and their contents.
#pragma once

#include <string_view>

namespace kavolt::core {

class Core;

// win -a NAME             activates a window
// win -t plot             makes a graph
// win -t matrix T NAME    makes a matrix; there are no templates, so T is passed over
void WinCommand(Core& core, std::string_view arguments);

// layer -c                sets count to the number of the active layer's plots, %Z to their names
// layer -a                fits its axes to them
// layer -ao N             widens its axes for the plots after the first N
void LayerCommand(Core& core, std::string_view arguments);

// matrix -ps dim ROWS COLUMNS    resizes the active matrix
void MatrixCommand(Core& core, std::string_view arguments);

// worksheet -p ...        plots the selected Y columns in a new graph; the rest is about drawing
void WorksheetCommand(Core& core, std::string_view arguments);

// doc -uw                 brings the windows up to date, which these always are
// doc -e D {script}       runs the script for each dataset, with its name in %C
void DocCommand(Core& core, std::string_view arguments);

}  // namespace kavolt::core
