// A graph's picture as an enhanced metafile, for the exporters that take one.
#pragma once

#include <string>

#include "core/project/graph.h"

namespace kavolt::core {

// The picture is 800 by 600 pixels at 5 pixels a millimetre: the frame with its ticks and value
// labels, data as filled squares and curves as lines, in the colours that the window shows.
std::string GraphMetafile(const Graph& graph, const DatasetTable& datasets);

}  // namespace kavolt::core
