// Opens the file named on the command line in Kavolt: a project in a new instance, a C source in
// the shared one's editor.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::runfile {

struct Launch {
  std::string_view className;
  std::string line;  // the script line that opens the file
};

// What the command line asks for; nothing for an empty one, another extension, or a name that
// would change what the script line does.
std::optional<Launch> Classify(std::string_view commandLine);

// Whether a name may stand in a script line: no control characters, no ";", "//", "%" before a
// letter, "$(", braces or double quotes, and parentheses that pair up.
bool IsSafeFileName(std::string_view name);

// Runs the launch through an object of its class: "doc -mc 1", then the line. Any failure ends
// it silently. `execute` stands for the object's Execute; none when it cannot be created.
// A project is not opened, since the application keeps no project files: the refusal says so in
// words, and nothing is started.
using Executor = std::function<bool(const std::string& line)>;
using Creator = std::function<std::optional<Executor>(std::string_view className)>;
struct Outcome {
  bool opened = false;  // both lines ran
  std::optional<std::string> refusal;
};
Outcome Run(std::string_view commandLine, const Creator& create);

}  // namespace kavolt::runfile
