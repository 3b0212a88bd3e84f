// Commands that pick files and name messages for scripts that import data.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace kavolt::core {

class Core;

// Asks the user for a file of a kind ("Kaleidagraph Any"); none when the user cancels. Without one
// installed nothing is asked, and only a file named by "getfile -s" is taken.
using FileChooser = std::function<std::optional<std::filesystem::path>(std::string_view kind)>;
void SetFileChooser(FileChooser chooser);

// getfile KIND...: %P becomes the folder of the file picked (ending in "/"), %N its name, and the
// variable FileCancel 0; 1 when none was picked. "getfile -s FILE" names the file that the next
// getfile takes without asking.
void GetFile(Core& core, std::string_view arguments);

// The text of a message that scripts name with "$Name", or none.
std::optional<std::string_view> NamedMessage(std::string_view name);

// The sections that import scripts run first: [Init] puts the file object back to its defaults,
// [Open] (%1 and on: the kind of file) picks the file as getfile does.
inline constexpr char kAppFileScriptName[] = "appfile";
std::string_view AppFileScript();

}  // namespace kavolt::core
