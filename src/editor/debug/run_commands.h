// What the run commands of a script view hand to the core: the section at the caret, the lines of
// a selection, and the Scrivel command that runs a file or one of its sections.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/text/text_buffer.h"

namespace kavolt::editor {

// The file that a run of the selection writes, in the user's folder.
inline constexpr std::string_view kSelectionScratchFile = "codeedit_selection.kgs";

// The section whose header "[Name]" stands on the line, if one does.
std::optional<std::string> SectionAtLine(const TextBuffer& buffer, std::int32_t line);

// The whole lines that the selection touches, each ended with CR LF: a selection that ends at
// the start of a line leaves that line out.
std::string SelectedLines(const TextBuffer& buffer, const TextRange& selection);

// Runs the section of the file, or its statements outside any section when the name is empty.
std::string RunCommandText(std::string_view path, std::string_view section);

}  // namespace kavolt::editor
