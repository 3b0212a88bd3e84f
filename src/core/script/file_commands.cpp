#include "core/script/file_commands.h"

#include <optional>
#include <string>
#include <utility>

#include "core/core.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "coreutil/tokens.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::core {
namespace {

namespace fs = std::filesystem;

constexpr char kPresetOption[] = "-s";
constexpr int kPathVariable = 'P' - 'A';
constexpr int kNameVariable = 'N' - 'A';
constexpr char kCancelVariable[] = "FileCancel";

FileChooser& Chooser() {
  static FileChooser chooser;
  return chooser;
}

std::optional<fs::path>& Preset() {
  static std::optional<fs::path> preset;
  return preset;
}

struct Message {
  std::string_view name;
  std::string_view text;
};

constexpr Message kMessages[] = {
    {"QDARead.NewVersion",
     "The data file comes from a newer version of its program than this import knows. Check the "
     "imported columns."},
    {"QDARead.Untested",
     "Data files of version 7 have not been tested with this import. Check the imported columns."},
    {"QDARead.UnknownData",
     "The data file holds a column of a type that this import does not know. That column and the "
     "ones after it were not read."},
    {"QDARead.CannotOpen", "The data file cannot be opened. Nothing was imported."},
    {"QDARead.Damaged",
     "The data file is shorter than its columns say, or damaged. Nothing was imported."},
};

constexpr char kAppFile[] = R"(// Sections that scripts which import files run before they read.

// Puts the file object back to its defaults.
[Init]
file.byteorder = 0
file.signed = 1

// %1 and on name the kind of file. Picks the file: %P is its folder, %N its name, and FileCancel
// is 1 when none was picked.
[Open]
getfile %1 %2 %3 %4
)";

}  // namespace

void SetFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

void GetFile(Core& core, std::string_view arguments) {
  const auto words = coreutil::SplitWords(arguments);
  if (!words.empty() && platform::EqualsNoCase(words[0], kPresetOption)) {
    if (words.size() != 2) Fail("usage: getfile -s FILE");
    Preset() = platform::PathFromText(words[1]);
    return;
  }
  std::optional<fs::path> picked = std::exchange(Preset(), std::nullopt);
  if (!picked && Chooser()) picked = Chooser()(platform::Trim(arguments));
  Interpreter& script = core.Script();
  script.Variables()[kCancelVariable].Set(picked ? 0 : 1);
  if (!picked) return;
  const fs::path folder = picked->parent_path();
  script.SetTextVariable(kPathVariable, folder.empty() ? "" : (folder / "").string());
  script.SetTextVariable(kNameVariable, picked->filename().string());
}

std::optional<std::string_view> NamedMessage(std::string_view name) {
  for (const Message& message : kMessages) {
    if (platform::EqualsNoCase(message.name, name)) return message.text;
  }
  return std::nullopt;
}

std::string_view AppFileScript() { return kAppFile; }

}  // namespace kavolt::core
