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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kavolt::platform::IniFile file(std::string_view(reinterpret_cast<const char*>(data), size));
  EditorOptions options;
  options.Load(file);
  kavolt::platform::IniFile saved;
  options.Save(saved);
  EditorOptions back;
  back.Load(kavolt::platform::IniFile(saved.Text()));
  if (!Same(options, back)) std::abort();

  for (const auto section : file.SectionNames()) {
    const Placement placement = LoadPlacement(file, section);
    if (placement.rect && ParseRect(FormatRect(*placement.rect)) != placement.rect) std::abort();
    const auto history = LoadHistory(file, section, "File%d");
    if (history.size() > static_cast<std::size_t>(kHistoryLimit)) std::abort();
    LoadTextHistory(file, section, "Find%d");
  }
  return 0;
}
