// The editor's application: its documents by kind, the requests broadcast to them, opening files
// (or handing them to the desktop), saving all, and the list of files open between sessions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/doc/document.h"
#include "platform/ini_file.h"

namespace kavolt::editor {

// One entry of the open-file list: "path|rect". A name may hold '|', the rectangle never does.
struct OpenFileEntry {
  std::filesystem::path path;
  std::string rect;
};
std::optional<OpenFileEntry> ParseOpenFileEntry(std::string_view text);
std::string FormatOpenFileEntry(const OpenFileEntry& entry);

inline constexpr std::string_view kOpenFilesSection = "OpenFiles";
inline constexpr std::string_view kOpenFilesCount = "Count";
inline constexpr std::string_view kOpenFilesState = "FrameState";
inline constexpr std::string_view kOpenFileKey = "File%d";

// The argument vector that hands a file to the desktop's opener: no shell, nothing quoted.
std::vector<std::string> OpenerArguments(const std::filesystem::path& path);

// What the application asks of its windows.
class EditorWindows {
 public:
  virtual ~EditorWindows() = default;
  // A document was opened or made: its child frame and view come into being.
  virtual void OpenViews(EditorDocument& document) = 0;
  // Activates the frame of an open document and answers its first view.
  virtual void ActivateViews(EditorDocument& document) = 0;
  virtual void GoToLine(EditorDocument& document, std::int32_t line) = 0;
  virtual void CloseViews(EditorDocument& document) = 0;
  virtual std::optional<std::filesystem::path> PromptSaveName(const std::string& seed) = 0;
  // Starts a program with the arguments, waiting for nothing; false when it could not start.
  virtual bool Launch(const std::vector<std::string>& arguments) = 0;
};

class EditorApp : public DocumentHost {
 public:
  EditorApp();
  ~EditorApp() override;

  void SetWindows(EditorWindows* windows) { windows_ = windows; }
  EditorWindows* Windows() const { return windows_; }

  // The per-user flag: which settings path the store uses.
  bool PerUser() const { return perUser_; }
  void SetPerUser(bool on) { perUser_ = on; }

  // All documents, in the order of their kinds' registration, then of opening.
  std::vector<EditorDocument*> Documents() const;
  EditorDocument* FindDocument(const std::filesystem::path& path) const;
  // Counts the documents' openings, closings and changes of path: while it stays, what
  // FindDocument answered for a path holds.
  std::uint64_t DocumentChanges() const { return documentChanges_; }

  // Opens the file, or activates its document when it is open. On failure a message says why
  // and none is made.
  EditorDocument* OpenDocumentFile(const std::filesystem::path& path);
  EditorDocument* NewDocument(DocKind kind);
  // A new file at the path, saved there at once; from a template file its text is read, and the
  // template is left as it is, its read-only state included.
  EditorDocument* NewFileAt(DocKind kind, const std::filesystem::path& path,
                            const std::optional<std::filesystem::path>& templateFile);
  // OpenSourceFile: a compiled file opens its source; the document goes to the line (-1 none).
  EditorDocument* OpenSourceFile(const std::filesystem::path& path, std::int32_t line);
  bool OpenOrLaunch(const std::filesystem::path& path, std::int32_t line);
  void CloseDocument(EditorDocument& document);

  std::intptr_t BroadcastRequest(std::int32_t code, std::intptr_t argument = 0,
                                 const std::filesystem::path& path = {});
  // With ask, every modified document asks; without, each saves. False when any save failed or
  // the user cancelled, and at once while another save-all runs.
  bool SaveAllDocuments(bool ask);
  // Asks about every modified document, as closing the window does: false on Cancel.
  bool SaveAllModified();
  // With nobody there to answer, every modified document is kept without a question (see
  // EditorDocument::SaveUnattended), and the log says where each went.
  void SaveUnattended(std::ostream& log);

  void SaveOpenFileList(platform::IniFile& store, EditorDocument* active,
                        const std::function<std::string(EditorDocument&)>& rectOf,
                        bool maximised) const;
  struct RestoredFile {
    EditorDocument* document;
    std::string rect;
  };
  std::vector<RestoredFile> RestoreOpenFileList(const platform::IniFile& store, bool* maximised);

  // The document that a paused run shows, or null.
  void SetPausedDocument(const EditorDocument* document) { paused_ = document; }
  bool IsPausedIn(const EditorDocument& document) const override { return paused_ == &document; }
  bool IsPaused() const { return paused_ != nullptr; }

  // Apply of the host-code bar: a modified document is saved (and so handed over) first, then the
  // core applies its code. False when either fails.
  bool ApplyHostCode(EditorDocument& document);

 private:
  std::optional<std::filesystem::path> PromptSaveName(const std::string& seed) override;
  void CloseViews(EditorDocument& document) override;
  void NoteModified(const std::filesystem::path& path) override;
  void NotePathChanged() override { ++documentChanges_; }
  EditorDocument& Add(std::unique_ptr<EditorDocument> document);

  std::vector<std::unique_ptr<EditorDocument>> documents_;
  EditorWindows* windows_ = nullptr;
  bool perUser_ = true;
  bool savingAll_ = false;
  const EditorDocument* paused_ = nullptr;
  int untitled_ = 0;
  std::uint64_t documentChanges_ = 0;
};

}  // namespace kavolt::editor
