#include "editor/doc/editor_app.h"

#include <algorithm>
#include <limits>
#include <ostream>

#include "coreutil/number_text.h"
#include "editor/doc/core_services.h"
#include "editor/doc/debug_host.h"
#include "editor/doc/strings.h"
#include "editor/frame/persistence.h"
#include "platform/forms/localized.h"
#include "platform/messages.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;

constexpr char kRectSeparator = '|';
constexpr std::string_view kDesktopOpener = "xdg-open";

// The position of a document's kind in the order of registration.
std::size_t KindRank(DocKind kind) {
  const auto kinds = DocKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].kind == kind) return i;
  }
  return kinds.size();
}

std::string Describe(const fs::path& path, std::string_view why) {
  return "Cannot open " + path.string() + ": " + std::string(why);
}

// A file that is no regular file is refused with a reason in words before any load is tried.
std::optional<std::string> WhyNotOpenable(const fs::path& path) {
  // The system would stop at the NUL and open another file than the one named.
  if (path.native().find('\0') != std::string::npos) return "a file name holds no NUL";
  std::error_code failure;
  const fs::file_status status = fs::status(path, failure);
  if (failure || !fs::exists(status)) return "no such file";
  if (fs::is_directory(status)) return "it is a folder";
  if (!fs::is_regular_file(status)) return "it is not a regular file";
  return std::nullopt;
}

}  // namespace

std::optional<OpenFileEntry> ParseOpenFileEntry(std::string_view text) {
  const std::size_t bar = text.rfind(kRectSeparator);
  if (text.empty() || bar == std::string_view::npos || bar == 0) return std::nullopt;
  return OpenFileEntry{fs::path(std::string(text.substr(0, bar))),
                       std::string(text.substr(bar + 1))};
}

std::string FormatOpenFileEntry(const OpenFileEntry& entry) {
  return entry.path.string() + kRectSeparator + entry.rect;
}

std::vector<std::string> OpenerArguments(const fs::path& path) {
  return {std::string(kDesktopOpener), path.string()};
}

EditorApp::EditorApp() = default;
EditorApp::~EditorApp() = default;

std::vector<EditorDocument*> EditorApp::Documents() const {
  std::vector<EditorDocument*> documents;
  for (const auto& document : documents_) documents.push_back(document.get());
  std::stable_sort(documents.begin(), documents.end(), [](EditorDocument* a, EditorDocument* b) {
    return KindRank(a->Kind()) < KindRank(b->Kind());
  });
  return documents;
}

EditorDocument* EditorApp::FindDocument(const fs::path& path) const {
  for (const auto& document : documents_) {
    if (document->HasPath(path)) return document.get();
  }
  return nullptr;
}

EditorDocument& EditorApp::Add(std::unique_ptr<EditorDocument> document) {
  ++documentChanges_;
  return *documents_.emplace_back(std::move(document));
}

EditorDocument* EditorApp::OpenDocumentFile(const fs::path& path) {
  if (EditorDocument* open = FindDocument(path)) {
    if (windows_ != nullptr) windows_->ActivateViews(*open);
    return open;
  }
  if (const std::optional<std::string> why = WhyNotOpenable(path)) {
    platform::ShowMessage(Describe(path, *why));
    return nullptr;
  }
  auto document = std::make_unique<EditorDocument>(KindForPath(path).kind, this);
  if (!document->OpenDocument(path)) {
    platform::ShowMessage(document->ErrorText());
    return nullptr;
  }
  EditorDocument& opened = Add(std::move(document));
  if (windows_ != nullptr) windows_->OpenViews(opened);
  return &opened;
}

EditorDocument* EditorApp::NewDocument(DocKind kind) {
  auto document = std::make_unique<EditorDocument>(kind, this);
  document->NewDocument();
  document->SetTitle("Untitled" + std::to_string(++untitled_));
  EditorDocument& made = Add(std::move(document));
  if (windows_ != nullptr) windows_->OpenViews(made);
  return &made;
}

EditorDocument* EditorApp::NewFileAt(DocKind kind, const fs::path& path,
                                     const std::optional<fs::path>& templateFile) {
  auto document = std::make_unique<EditorDocument>(kind, this);
  document->NewDocument();
  if (templateFile && !document->Buffer().LoadFile(*templateFile)) {
    platform::ShowMessage(document->Buffer().ErrorText());
    return nullptr;
  }
  document->Buffer().SetReadOnly(false);  // the template may be read-only; the new file is not
  if (!document->DoSave(path, true)) return nullptr;
  EditorDocument& made = Add(std::move(document));
  if (windows_ != nullptr) windows_->OpenViews(made);
  return &made;
}

EditorDocument* EditorApp::OpenSourceFile(const fs::path& path, std::int32_t line) {
  const fs::path source = SourceOfDerived(path);
  if (source.empty()) return nullptr;
  EditorDocument* document = OpenDocumentFile(source);
  if (document != nullptr && windows_ != nullptr && line >= 0) windows_->GoToLine(*document, line);
  return document;
}

bool EditorApp::OpenOrLaunch(const fs::path& path, std::int32_t line) {
  if (IsEditableFile(path)) return OpenSourceFile(path, line) != nullptr;
  if (windows_ != nullptr && windows_->Launch(OpenerArguments(path))) return true;
  platform::ShowMessage(Describe(path, "no program to open it could be started"));
  return false;
}

void EditorApp::CloseDocument(EditorDocument& document) {
  const bool hostCode = document.Kind() == DocKind::HostCode;
  const bool hostTarget = document.HostTarget() != 0;
  if (windows_ != nullptr) windows_->CloseViews(document);
  std::erase_if(documents_, [&](const auto& held) { return held.get() == &document; });
  ++documentChanges_;
  if (hostCode) NotifyHostCodeClosed(hostTarget);
}

// Only Kavolt C documents say so; the core keeps the files that are modified.
void EditorApp::NoteModified(const fs::path& path) { NotifyModified(path.string()); }

bool EditorApp::ApplyHostCode(EditorDocument& document) {
  if (document.Kind() != DocKind::HostCode) return false;
  if (document.IsModified() && !document.SaveDocument(document.PathName())) return false;
  return editor::ApplyHostCode(document.HostTarget() != 0);
}

void EditorApp::CloseViews(EditorDocument& document) { CloseDocument(document); }

std::optional<fs::path> EditorApp::PromptSaveName(const std::string& seed) {
  if (windows_ == nullptr) return std::nullopt;
  return windows_->PromptSaveName(seed);
}

std::intptr_t EditorApp::BroadcastRequest(std::int32_t code, std::intptr_t argument,
                                          const fs::path& path) {
  for (EditorDocument* document : Documents()) {
    const bool needsLine = code == kAskStopAtLine || code == kFindFunction;
    if (needsLine &&
        !(document->KindInfo().opensAtLine && MatchesExtension(document->KindInfo(), path))) {
      continue;
    }
    if (const std::intptr_t answer = document->HandleRequest(code, argument, path)) return answer;
  }
  return 0;
}

bool EditorApp::SaveAllDocuments(bool ask) {
  if (savingAll_) return false;
  savingAll_ = true;
  bool allSaved = true;
  if (ask) {
    allSaved = SaveAllModified();
  } else {
    std::vector<std::string> failed;
    for (EditorDocument* document : Documents()) {
      if (!document->IsModified() || document->PathName().empty()) continue;
      if (!document->SaveDocument(document->PathName())) {
        failed.push_back(document->PathName().string() + ": " + document->ErrorText());
      }
    }
    // A build must not run on files that did not reach the disk.
    for (const std::string& failure : failed) {
      platform::ShowMessage(
          platform::forms::FormatPrintf(LoadEditorString(kSaveFailedString), {failure}));
    }
    allSaved = failed.empty();
  }
  savingAll_ = false;
  return allSaved;
}

void EditorApp::SaveUnattended(std::ostream& log) {
  fs::path folder = CoreFolderOf(abi::CoreFolder::Default);
  std::error_code failure;
  if (folder.empty()) folder = fs::current_path(failure);
  for (EditorDocument* document : Documents()) {
    if (!document->IsModified()) continue;
    const EditorDocument::UnattendedSave saved = document->SaveUnattended(folder);
    const std::string name =
        document->PathName().empty() ? document->Title() : document->PathName().string();
    if (!saved.failure.empty()) {
      log << "The editor could not keep the text of " << name << ": " << saved.failure << '\n';
    } else if (!saved.spared.empty()) {
      log << "The editor did not write over " << saved.spared.string()
          << ", which another program changed since the editor read it; the text is saved as "
          << saved.written.string() << '\n';
    } else if (document->PathName().empty() || document->PathName() != saved.written) {
      log << "The editor saved the untitled text " << name << " as " << saved.written.string()
          << '\n';
    } else {
      log << "The editor saved " << saved.written.string() << '\n';
    }
  }
  log.flush();
}

bool EditorApp::SaveAllModified() {
  for (EditorDocument* document : Documents()) {
    if (!document->SaveModified()) return false;
  }
  return true;
}

void EditorApp::SaveOpenFileList(platform::IniFile& store, EditorDocument* active,
                                 const std::function<std::string(EditorDocument&)>& rectOf,
                                 bool maximised) const {
  store.RemoveSection(kOpenFilesSection);
  int counter = 1;
  auto write = [&](EditorDocument& document) {
    if (document.PathName().empty()) return;
    store.SetValue(kOpenFilesSection, HistoryKey(kOpenFileKey, counter++),
                   FormatOpenFileEntry({document.PathName(), rectOf(document)}));
  };
  for (EditorDocument* document : Documents()) {
    if (document != active) write(*document);
  }
  if (active != nullptr) write(*active);  // last, so that it is on top when restored
  store.SetValue(kOpenFilesSection, kOpenFilesCount, std::to_string(counter - 1));
  store.SetValue(kOpenFilesSection, kOpenFilesState,
                 std::to_string(maximised ? kShowMaximized : kShowNormal));
}

std::vector<EditorApp::RestoredFile> EditorApp::RestoreOpenFileList(const platform::IniFile& store,
                                                                    bool* maximised) {
  // A number that no int holds counts as none.
  auto integer = [&](std::string_view key) {
    const auto value = store.Value(kOpenFilesSection, key);
    const auto number = value ? coreutil::ParseNumber(*value) : std::nullopt;
    if (!number || !(*number >= 0 && *number <= std::numeric_limits<int>::max())) return 0;
    return static_cast<int>(*number);
  };
  // The stored count is only a bound: no more entries are sought than the section holds.
  const int count =
      std::min(integer(kOpenFilesCount), static_cast<int>(store.Entries(kOpenFilesSection).size()));
  std::vector<RestoredFile> restored;
  for (int i = 1; i <= count; ++i) {
    const auto text = store.Value(kOpenFilesSection, HistoryKey(kOpenFileKey, i));
    const auto entry = text ? ParseOpenFileEntry(*text) : std::nullopt;
    if (!entry) continue;
    if (EditorDocument* document = OpenSourceFile(fs::absolute(entry->path), -1)) {
      restored.push_back({document, entry->rect});
    }
  }
  if (maximised != nullptr) *maximised = integer(kOpenFilesState) == kShowMaximized;
  return restored;
}

}  // namespace kavolt::editor
