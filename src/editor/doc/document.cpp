#include "editor/doc/document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "editor/doc/debug_host.h"
#include "editor/doc/strings.h"
#include "platform/forms/localized.h"
#include "platform/messages.h"

namespace kavolt::editor {
namespace {

namespace fs = std::filesystem;

constexpr char kModifiedMarker = '*';
constexpr char kHostCodeRefused[] = "the application did not take the code";
// Where an untitled document's title stops being usable as a file name.
constexpr std::string_view kNotInFileNames = "/\\:*?\"<>|";
constexpr std::string_view kUntitled = "Untitled";
constexpr std::string_view kLineSeparator = "\r\n";
constexpr std::string_view kAskReloadOverEdits =
    "This file has been changed by another program, and your edits to it here are not saved. "
    "Loading it again replaces them; Undo then brings them back. Do you want to load it again?";

fs::path Normalised(const fs::path& path) {
  std::error_code failure;
  fs::path canonical = fs::weakly_canonical(path, failure);
  if (failure) canonical = fs::absolute(path, failure).lexically_normal();
  return canonical;
}

}  // namespace

bool SamePath(const fs::path& a, const fs::path& b) {
  if (a.empty() || b.empty()) return false;
  return Normalised(a) == Normalised(b);
}

void DocTextBuffer::SetModified(bool on) {
  TextBuffer::SetModified(on);
  owner_.OnBufferModified(on);
}

EditorDocument::EditorDocument(DocKind kind, DocumentHost* host) : kind_(kind), host_(host) {}

EditorDocument::~EditorDocument() = default;

void EditorDocument::SetPathName(const fs::path& path) {
  path_ = path;
  title_ = path.filename().string();
  if (host_ != nullptr) host_->NotePathChanged();
}

void EditorDocument::SetTitle(std::string title) { title_ = std::move(title); }

// The marker is state, never read back from the title, so a name that ends in '*' stays whole.
std::string EditorDocument::DisplayTitle() const {
  if (title_.empty() || !modified_) return title_;
  return title_ + kModifiedMarker;
}

void EditorDocument::SetModifiedFlag(bool on) {
  modified_ = on;
  if (buffer_.IsModified() != on) buffer_.TextBuffer::SetModified(on);
}

void EditorDocument::OnBufferModified(bool on) {
  modified_ = on;
  if (on) NoticeModified();
}

void EditorDocument::NoticeModified() {
  const bool codeKind = KindInfo().syntax == Syntax::KavoltC;
  if (codeKind && modified_ && host_ != nullptr && !path_.empty()) host_->NoteModified(path_);
}

bool EditorDocument::NewDocument() {
  path_.clear();
  modified_ = false;
  rememberedTime_.reset();
  checkedTime_.reset();
  asked_ = false;
  return buffer_.InitNew(LineEnd::CrLf);
}

// The buffer keeps its lines when a load fails, so a failed reload loses nothing and the views
// keep reading lines that exist.
bool EditorDocument::OpenDocument(const fs::path& path) {
  if (!buffer_.LoadFile(path)) {
    error_ = buffer_.ErrorText();
    return false;
  }
  SetPathName(path);
  TakeLoadedFile();
  NoticeModified();
  return true;
}

// A loaded text is the file's: its time is remembered, and a read-only host file is protected.
void EditorDocument::TakeLoadedFile() {
  error_.clear();
  modified_ = false;
  RememberFile();
  if (kind_ == DocKind::HostCode && fileReadOnly_) {
    buffer_.SetProtectedRange(0, buffer_.GetLineCount() - 1, true, true);
  }
}

bool EditorDocument::SaveDocument(const fs::path& path) {
  NotifyBuiltFileSaving(path.string());
  if (kind_ == DocKind::HostCode && !HandOverHostCode(HostTarget() != 0, UnprotectedParts())) {
    error_ = kHostCodeRefused;
    return false;
  }
  if (!buffer_.SaveFile(path)) {
    error_ = buffer_.ErrorText();
    return false;
  }
  error_.clear();
  SetPathName(path);
  modified_ = false;
  RememberFile();
  return true;
}

bool EditorDocument::DoSave(std::optional<fs::path> name, bool replace) {
  if (!name || name->empty()) {
    std::string seed = path_.string();
    if (seed.empty() && replace) {
      seed = title_.substr(0, title_.find_first_of(kNotInFileNames));
      seed += KindInfo().extension;
    }
    if (host_ == nullptr) return false;
    name = host_->PromptSaveName(seed);
    if (!name) return false;
  }
  // Only a file that this save brings into being may be removed when the save fails: one that
  // was there before belongs to the user, whatever the save did.
  std::error_code failure;
  const bool existedBefore = fs::exists(*name, failure);
  if (!SaveDocument(*name)) {
    platform::ShowMessage(
        platform::forms::FormatPrintf(LoadEditorString(kSaveFailedString), {name->string()}) +
        "\n" + error_);
    if (!existedBefore && fs::exists(*name, failure)) fs::remove(*name, failure);
    return false;
  }
  if (!replace) return true;
  SetPathName(*name);
  return true;
}

bool EditorDocument::DoFileSave() {
  if (path_.empty() || buffer_.IsReadOnly()) return DoSave(std::nullopt, true);
  return DoSave(path_, true);
}

bool EditorDocument::SaveModified() {
  if (!modified_) return true;
  const std::string name = title_.empty() ? std::string(kUntitled) : title_;
  enum : int { kYes, kNo, kCancel };
  constexpr std::array<std::string_view, 3> kAnswers = {"Yes", "No", "Cancel"};
  const std::optional<int> answer = platform::AskUser("Save changes to " + name + "?", kAnswers);
  if (!answer || *answer == kCancel) return false;
  if (*answer == kNo) return true;
  return DoFileSave();
}

// Claims a name beside the file that no file has yet: "a.txt" gives "a.edited.txt", then
// "a.edited-2.txt", and so on. The name is taken by making the file there, empty, so that no
// other program can take it meanwhile; where `keepsAccess`, it is as private as the file it stands
// beside, and of its group, so that the save that fills it keeps it so. None when every name is
// taken, or none can be made.
std::optional<fs::path> ClaimNameBeside(const fs::path& file, bool keepsAccess) {
  constexpr int kMostNamesTried = 1000;
  constexpr mode_t kNewFilePermissions = 0666;  // as a new file has, less the umask
  struct stat beside {};
  const bool besideExists = keepsAccess && stat(file.c_str(), &beside) == 0;
  const mode_t permissions =
      besideExists ? (beside.st_mode & ACCESSPERMS) | S_IWUSR : kNewFilePermissions;
  for (int number = 1; number <= kMostNamesTried; ++number) {
    const std::string mark = number == 1 ? ".edited" : ".edited-" + std::to_string(number);
    fs::path candidate = file;
    candidate.replace_filename(file.stem().string() + mark + file.extension().string());
    const int descriptor =
        open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, permissions);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) return std::nullopt;
    if (besideExists) {
      // Where the user belongs to the file's group; otherwise the text keeps the user's own.
      [[maybe_unused]] const int grouped =
          fchown(descriptor, static_cast<uid_t>(-1), beside.st_gid);
    }
    close(descriptor);
    return candidate;
  }
  return std::nullopt;
}

EditorDocument::UnattendedSave EditorDocument::SaveUnattended(const fs::path& untitledFolder) {
  UnattendedSave outcome;
  RefreshFileState();
  const bool changedOutside = !path_.empty() && checkedTime_ && checkedTime_ != rememberedTime_;
  if (!path_.empty() && !changedOutside) {
    if (SaveDocument(path_)) {
      outcome.written = path_;
    } else {
      outcome.failure = error_;
    }
    return outcome;
  }
  if (changedOutside) outcome.spared = path_;
  std::string untitled = title_.substr(0, title_.find_first_of(kNotInFileNames));
  if (untitled.empty()) untitled = kUntitled;
  const fs::path seed =
      changedOutside ? path_ : untitledFolder / (untitled + std::string(KindInfo().extension));
  const std::optional<fs::path> name = ClaimNameBeside(seed, changedOutside);
  if (!name) {
    outcome.failure = "no free name beside " + seed.string();
  } else if (!buffer_.SaveFile(*name)) {
    outcome.failure = buffer_.ErrorText();
    std::error_code ignored;
    fs::remove(*name, ignored);  // the empty file that held the name
  } else {
    outcome.written = *name;
  }
  return outcome;
}

EditorDocument::FileState EditorDocument::ReadFileState() const {
  FileState state;
  if (path_.empty()) {
    state.time = checkedTime_;
    return state;
  }
  std::error_code failure;
  const fs::file_time_type time = fs::last_write_time(path_, failure);
  if (!failure) state.time = time;
  state.readOnly = IsReadOnlyFile(path_);
  return state;
}

void EditorDocument::RefreshFileState() {
  const FileState state = ReadFileState();
  fileReadOnly_ = state.readOnly;
  checkedTime_ = state.time;
}

void EditorDocument::RememberFile() {
  RefreshFileState();
  rememberedTime_ = checkedTime_;
  asked_ = false;
}

void EditorDocument::CheckOutsideChange() {
  RefreshFileState();
  if (path_.empty() || rememberedTime_ == checkedTime_ || asked_) return;
  // Set before the question: an idle pass that runs while it is shown must not ask again.
  asked_ = true;
  AskAboutOutsideChange();
}

void EditorDocument::AskAboutOutsideChange() {
  if (!checkedTime_) {
    platform::ShowMessage(path_.string() + std::string(kPathSeparator) +
                          "The file no longer exists. Its text stays open here; save it to keep "
                          "it.");
    return;
  }
  if (modified_) return AskAboutOutsideChangeOverEdits();
  const std::optional<int> answer =
      platform::AskUser(path_.string() + std::string(kPathSeparator) +
                            std::string(LoadEditorString(kAskReloadString)),
                        platform::kYesNo);
  if (answer != 0) return;
  const fs::path path = path_;
  if (OpenDocument(path)) return;
  ReportFailedReload(path);
}

// The edits here are not in the file: the question says so, its first answer, the default, keeps
// them, and a reload is one step that Undo takes back.
void EditorDocument::AskAboutOutsideChangeOverEdits() {
  enum : int { kKeepEdits, kLoadAgain };
  constexpr std::string_view kAnswers[] = {"Keep My Edits", "Load Again"};
  const std::optional<int> answer = platform::AskUser(
      path_.string() + std::string(kPathSeparator) + std::string(kAskReloadOverEdits), kAnswers);
  if (answer != kLoadAgain) return;
  const fs::path path = path_;
  if (!buffer_.ReloadAsStep(path)) {
    error_ = buffer_.ErrorText();
    return ReportFailedReload(path);
  }
  TakeLoadedFile();
}

void EditorDocument::ReportFailedReload(const fs::path& path) {
  asked_ = true;
  platform::ShowMessage(std::string(LoadEditorString(kReloadFailedString)) + path.string() + "\n" +
                        error_);
}

void EditorDocument::AddView(DocumentView* view) { views_.push_back(view); }

void EditorDocument::RemoveView(DocumentView* view) { std::erase(views_, view); }

bool EditorDocument::HasPath(const fs::path& path) const { return SamePath(path, path_); }

std::intptr_t EditorDocument::PassToViews(std::int32_t code, std::intptr_t argument,
                                          const fs::path& path) {
  if (buffer_.IsPrintPreview()) return 0;
  for (DocumentView* view : views_) {
    if (const std::intptr_t answer = view->OnEditorRequest(code, argument, path)) return answer;
  }
  return 0;
}

std::intptr_t EditorDocument::HandleRequest(std::int32_t code, std::intptr_t argument,
                                            const fs::path& path) {
  switch (code) {
    case kSaveModified:
      if (modified_ && !path_.empty()) SaveDocument(path_);
      return 0;
    case kAskStopAtLine:
    case kFindFunction:
      return HasPath(path) ? PassToViews(code, argument, path) : 0;
    case kDropModifiedMarks:
      SetModifiedFlag(false);
      return 0;
    case kWriteOpenFileEntry:
      if (reinterpret_cast<EditorDocument*>(argument) == this) return 0;
      return PassToViews(code, argument, path);
    case kProtectLines:
      if (!HasPath(path)) return 0;
      ProtectLines(*reinterpret_cast<const LineProtection*>(argument));
      return 1;
    case kCloseFile:
      if (!HasPath(path) || (host_ != nullptr && host_->IsPausedIn(*this))) return 0;
      if (host_ != nullptr) host_->CloseViews(*this);
      return 1;
    case kSetHostTarget:
      if (!HasPath(path)) return 0;
      SetHostTarget(argument);
      return 1;
    case kSaveAndCloseFile:
      if (!HasPath(path)) return 0;
      if (host_ != nullptr && host_->IsPausedIn(*this)) {
        if (argument != 0) *reinterpret_cast<std::intptr_t*>(argument) = 0;
        return 0;
      }
      if (!SaveModified()) {
        if (argument != 0) *reinterpret_cast<std::intptr_t*>(argument) = 0;
        return 0;
      }
      if (host_ != nullptr) host_->CloseViews(*this);
      return 1;
    default:
      return PassToViews(code, argument, path);
  }
}

void EditorDocument::ProtectLines(const LineProtection& record) {
  const std::int32_t count = buffer_.GetLineCount();
  const std::int32_t first = std::clamp(record.first, 0, count - 1);
  const std::int32_t last = std::clamp(record.last, first, count - 1);
  const bool protect = (record.bits & kUnprotectRange) == 0;
  const bool notify = (record.bits & kNotifyViews) != 0;
  buffer_.SetProtectedRange(first, last, protect, notify);
  if ((record.bits & kOppositeBefore) != 0 && first > 0) {
    buffer_.SetProtectedRange(0, first - 1, !protect, notify);
  }
  if ((record.bits & kOppositeAfter) != 0 && last + 1 < count) {
    buffer_.SetProtectedRange(last + 1, count - 1, !protect, notify);
  }
}

std::vector<std::string> EditorDocument::UnprotectedParts() const {
  std::vector<std::string> parts;
  bool inPart = false;
  for (std::int32_t line = 0; line < buffer_.GetLineCount(); ++line) {
    if (buffer_.IsProtected(line)) {
      inPart = false;
      continue;
    }
    if (inPart) {
      parts.back() += kLineSeparator;
    } else {
      parts.emplace_back();
      inPart = true;
    }
    parts.back() += buffer_.GetLine(line);
  }
  return parts;
}

}  // namespace kavolt::editor
