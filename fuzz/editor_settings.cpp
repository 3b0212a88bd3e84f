// Any bytes as the editor's settings file: its options, window places and histories are read
// without fault, and the options save to values that read back the same.

#include <cstdlib>

#include "editor/dialogs/find_history.h"
#include "editor/frame/editor_options.h"
#include "editor/frame/persistence.h"
#include "fuzz_target.h"

namespace {

using namespace kavolt::editor;

bool Same(const EditorOptions& a, const EditorOptions& b) {
  return a.tabSize == b.tabSize && a.autoIndent == b.autoIndent && a.keywordCase == b.keywordCase &&
         a.syntaxColoring == b.syntaxColoring && a.semicolonMarking == b.semicolonMarking &&
         a.colours == b.colours && a.font == b.font;
}

EditorOptions SavedAndLoaded(const EditorOptions& options) {
  kavolt::platform::IniFile file;
  options.Save(file);
  EditorOptions back;
  back.Load(kavolt::platform::IniFile(file.Text()));
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kavolt::platform::IniFile file(std::string_view(reinterpret_cast<const char*>(data), size));
  EditorOptions options;
  options.Load(file);
  if (!Same(options, EditorOptions())) kavolt::fuzz::Accepted();
  // Saving turns line breaks into blanks and loading trims, so the first save may differ from
  // what was read; from there on the options save and load as they are.
  const EditorOptions saved = SavedAndLoaded(options);
  if (!Same(SavedAndLoaded(saved), saved)) std::abort();

  for (const auto section : file.SectionNames()) {
    const Placement placement = LoadPlacement(file, section);
    if (placement.rect && ParseRect(FormatRect(*placement.rect)) != placement.rect) std::abort();
    const auto history = LoadHistory(file, section, "File%d");
    if (history.size() > static_cast<std::size_t>(kHistoryLimit)) std::abort();
    LoadTextHistory(file, section, "Find%d");
  }
  return 0;
}
