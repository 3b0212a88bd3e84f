// One open file of the editor: its text buffer, its path and title with the modified marker, the
// times that tell when another program changed the file, and its answers to the editor requests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/doc/doc_kinds.h"
#include "editor/text/text_buffer.h"

namespace kavolt::editor {

class EditorDocument;

// The numbered requests that the application sends to every document and view.
enum EditorRequest : std::int32_t {
  kIdleCheck = 0,
  kSaveModified = 1,
  kAskStopAtLine = 2,
  kFindFunction = 3,
  kDropModifiedMarks = 4,
  kTakeOptions = 5,
  kWriteOpenFileEntry = 6,
  kSwitchColouring = 7,
  kQueryBreakpoints = 8,
  kRemoveBreakpoints = 9,
  kProtectLines = 10,
  kCloseFile = 11,
  kSetHostTarget = 12,
  kSaveAndCloseFile = 13,
};

// The record of request 10.
struct LineProtection {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::uint32_t bits = 0;
};
enum ProtectionBits : std::uint32_t {
  kUnprotectRange = 0x1,
  kOppositeBefore = 0x2,
  kOppositeAfter = 0x4,
  kNotifyViews = 0x8,
};

// What a view of a document answers of the requests that the document passes on.
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  virtual std::intptr_t OnEditorRequest(std::int32_t code, std::intptr_t argument,
                                        const std::filesystem::path& path) = 0;
};

// What a document asks of the editor around it.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // The save-as file dialog, seeded with a name; none on cancel.
  virtual std::optional<std::filesystem::path> PromptSaveName(const std::string& seed) = 0;
  // A Kavolt C document tells the core's editor host while it is modified.
  virtual void NoteModified(const std::filesystem::path&) {}
  // The document is closing: its views go.
  virtual void CloseViews(EditorDocument&) {}
  // A run is paused in the document: nothing may close it.
  virtual bool IsPausedIn(const EditorDocument&) const { return false; }
  // The document took another path: a file looked up by its path may now be this one.
  virtual void NotePathChanged() {}
};

// The buffer of a document keeps the document's modified flag and title marker in step.
class DocTextBuffer : public TextBuffer {
 public:
  explicit DocTextBuffer(EditorDocument& owner) : owner_(owner) {}
  void SetModified(bool on) override;

 private:
  EditorDocument& owner_;
};

// Whether two paths name one file: compared exactly once made absolute and canonical as far as
// they exist, for on this system two names that differ in case are two files.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b);

class EditorDocument {
 public:
  EditorDocument(DocKind kind, DocumentHost* host);
  EditorDocument(const EditorDocument&) = delete;
  EditorDocument& operator=(const EditorDocument&) = delete;
  ~EditorDocument();

  DocKind Kind() const { return kind_; }
  const DocKindInfo& KindInfo() const { return DescribeKind(kind_); }
  TextBuffer& Buffer() { return buffer_; }
  const TextBuffer& Buffer() const { return buffer_; }

  const std::filesystem::path& PathName() const { return path_; }
  void SetPathName(const std::filesystem::path& path);
  // The title without the marker, and as captions show it.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  std::string DisplayTitle() const;

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool on);

  // Starts an untitled document of one empty line.
  bool NewDocument();
  // Loads the file. On failure ErrorText says why, and the text that was there stays.
  bool OpenDocument(const std::filesystem::path& path);
  // Writes the text to the path and makes it the document's path.
  bool SaveDocument(const std::filesystem::path& path);
  // Saves under the given name, or asks for one when there is none; shows a message on failure.
  bool DoSave(std::optional<std::filesystem::path> name, bool replace);
  bool DoFileSave();
  // Asks whether to save a modified document: false for Cancel or a failed save.
  bool SaveModified();
  // What a save with nobody there to answer did: the file written, the file that another
  // program changed and that was left as it was, and why nothing was written.
  struct UnattendedSave {
    std::filesystem::path written;
    std::filesystem::path spared;
    std::string failure;
  };
  // Saves the text without a question: under its path, unless another program changed that file
  // since the editor read it; then, as an untitled text in `untitledFolder`, under a new name.
  UnattendedSave SaveUnattended(const std::filesystem::path& untitledFolder);
  const std::string& ErrorText() const { return error_; }

  // The idle check: the read-only state of the file, and a question once the file was changed
  // by another program.
  void CheckOutsideChange();
  bool IsFileReadOnly() const { return fileReadOnly_; }

  // Views, in the order that requests reach them.
  void AddView(DocumentView* view);
  void RemoveView(DocumentView* view);
  const std::vector<DocumentView*>& Views() const { return views_; }

  bool HasPath(const std::filesystem::path& path) const;
  std::intptr_t HandleRequest(std::int32_t code, std::intptr_t argument,
                              const std::filesystem::path& path);
  std::intptr_t PassToViews(std::int32_t code, std::intptr_t argument,
                            const std::filesystem::path& path);
  void ProtectLines(const LineProtection& record);

  // The host-code kind keeps where its text goes.
  void SetHostTarget(std::intptr_t value) { hostTarget_ = value; }
  std::intptr_t HostTarget() const { return kind_ == DocKind::HostCode ? hostTarget_ : 0; }
  // The parts of a host-code text: each run of unprotected lines joined with CR LF.
  std::vector<std::string> UnprotectedParts() const;

  void OnBufferModified(bool on);

 private:
  struct FileState {
    bool readOnly = false;
    std::optional<std::filesystem::file_time_type> time;  // none when the file is gone
  };
  FileState ReadFileState() const;
  void RefreshFileState();
  void RememberFile();
  void AskAboutOutsideChange();
  void AskAboutOutsideChangeOverEdits();
  void ReportFailedReload(const std::filesystem::path& path);
  void TakeLoadedFile();
  void NoticeModified();

  DocKind kind_;
  DocumentHost* host_;
  DocTextBuffer buffer_{*this};
  std::vector<DocumentView*> views_;
  std::filesystem::path path_;
  std::string title_;
  std::string error_;
  std::optional<std::filesystem::file_time_type> rememberedTime_;
  std::optional<std::filesystem::file_time_type> checkedTime_;
  std::intptr_t hostTarget_ = 0;
  bool modified_ = false;
  bool fileReadOnly_ = false;
  bool asked_ = false;
};

}  // namespace kavolt::editor
