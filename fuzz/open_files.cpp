// Any bytes as the list of files kept open with a workspace: the files that are there open, at
// most one document each, and the list saved from them opens the same documents again.

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/doc/document.h"
#include "editor/doc/editor_app.h"
#include "fuzz_target.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "support/sandbox.h"

namespace {

using namespace kavolt::editor;

class Quiet : public kavolt::platform::Messenger {
 public:
  std::optional<int> Ask(std::string_view, std::span<const std::string_view>) override {
    return std::nullopt;
  }
};

// What a list may name: sources of each kind, a name holding the separator, and a folder.
void MakeFiles() {
  for (const char* name : {"a.c", "b.h", "notes.txt", "x|y.c", "sub/deep.c"})
    kavolt::test::WriteFile(name, "int a;\r\n");
}

struct Opened {
  std::vector<EditorDocument*> documents;  // in the order of opening, each once
  std::map<EditorDocument*, std::string> rects;
};

Opened Restore(EditorApp& app, const kavolt::platform::IniFile& store) {
  Opened opened;
  for (const EditorApp::RestoredFile& file : app.RestoreOpenFileList(store, nullptr)) {
    if (!file.document->PathName().is_absolute()) std::abort();
    if (!opened.rects.contains(file.document)) opened.documents.push_back(file.document);
    opened.rects[file.document] = file.rect;
  }
  if (opened.documents.size() != app.Documents().size()) std::abort();
  return opened;
}

// A place as the settings file keeps it: line breaks become blanks, and the blanks at the end go.
std::string AsKept(const std::string& rect) {
  kavolt::platform::IniFile store;
  store.SetValue(kOpenFilesSection, kOpenFilesCount, "|" + rect);
  const kavolt::platform::IniFile read(store.Text());
  return std::string(read.Value(kOpenFilesSection, kOpenFilesCount).value_or("|").substr(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kavolt::test::Sandbox sandbox;
  static Quiet quiet;
  static kavolt::platform::Messenger* const previous = kavolt::platform::SetMessenger(&quiet);
  static const bool made = (MakeFiles(), true);
  (void)previous;
  (void)made;
  const kavolt::platform::IniFile store(
      std::string_view(reinterpret_cast<const char*>(data), size));

  EditorApp first;
  Opened opened = Restore(first, store);
  if (!opened.documents.empty()) kavolt::fuzz::Accepted();
  EditorDocument* active = opened.documents.empty() ? nullptr : opened.documents.back();
  kavolt::platform::IniFile saved;
  first.SaveOpenFileList(
      saved, active, [&](EditorDocument& document) { return opened.rects[&document]; }, false);

  EditorApp second;
  const Opened again = Restore(second, saved);
  if (again.documents.size() != opened.documents.size()) std::abort();
  // The active one comes last, each other in the application's order.
  std::vector<EditorDocument*> expected;
  for (EditorDocument* document : first.Documents()) {
    if (document != active) expected.push_back(document);
  }
  if (active != nullptr) expected.push_back(active);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (again.documents[i]->PathName() != expected[i]->PathName()) std::abort();
    if (again.rects.at(again.documents[i]) != AsKept(opened.rects.at(expected[i]))) std::abort();
  }
  return 0;
}
