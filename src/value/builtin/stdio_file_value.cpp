#include "coreutil/text_rules.h"
#include "platform/byte_reader.h"
#include "value/builtin/file_value.h"

namespace kavolt::value {
namespace {

constexpr std::size_t kLineCapacity = 204160;

// Text and binary streams are the same here.
std::string StreamMode(OpenMode mode) {
  const bool writeOnly = mode.Has(OpenMode::kWrite);
  if (!mode.Has(OpenMode::kCreate) && !writeOnly) return mode.Writes() ? "r+" : "r";
  const bool empties = mode.Has(OpenMode::kCreate) && !mode.Has(OpenMode::kNoTruncate);
  if (!mode.Writes() && mode.Reads()) return "r";
  return std::string(empties ? "w" : "a") + (writeOnly ? "" : "+");
}

constexpr MethodEntry kEntries[] = {
    Method<&CStdioFileValue::GetPosition>("GetPosition"),
    Method<&CStdioFileValue::WriteLine>("WriteLine"),
    Method<&CStdioFileValue::ReadLine>("ReadLine"),
};

}  // namespace

constinit const MemberTable CStdioFileValue::kMembers{kEntries, &CFileValue::kMembers};

CStdioFileValue::CStdioFileValue(const CCallFrame* frame) : CFileValue(nullptr) {
  SetTypeCode(type::kStdioFile);
  OpenFromFrame(frame);
}

bool CStdioFileValue::OpenFile(std::string_view name, OpenMode mode) {
  if (!CFileValue::OpenFile(name, mode)) return false;
  stream_ = ::fdopen(handle_.Descriptor(), StreamMode(mode).c_str());
  if (stream_ != nullptr) return true;
  handle_.Close();
  return Note(FileCause::AccessDenied);
}

bool CStdioFileValue::Close() {
  if (stream_ == nullptr) return false;
  handle_.Release();
  return std::fclose(std::exchange(stream_, nullptr)) == 0 || Note(FileCause::DiskFull);
}

bool CStdioFileValue::Flush() {
  return stream_ == nullptr || std::fflush(stream_) == 0 || NoteStreamError(FileCause::DiskFull);
}

bool CStdioFileValue::NoteStreamError(FileCause cause) {
  const bool failed = std::ferror(stream_) != 0;
  std::clearerr(stream_);
  return Note(failed ? cause : FileCause::None);
}

std::optional<std::int32_t> CStdioFileValue::Seek(std::int32_t offset, int whence) {
  return NotePosition(std::fseek(stream_, offset, whence) == 0 ? std::ftell(stream_) : -1);
}

std::size_t CStdioFileValue::Read(std::span<std::uint8_t> bytes) {
  if (bytes.empty()) return 0;
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), stream_);
  return NoteStreamError(FileCause::Generic) ? read : 0;
}

std::size_t CStdioFileValue::Write(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return 0;
  const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stream_);
  return NoteStreamError(FileCause::Generic) ? written : 0;
}

Error CStdioFileValue::GetPosition(CCallFrame& frame) {
  ExpectOpenFile(*this, frame, 0);
  if (const auto position = NotePosition(std::ftell(stream_))) return frame.SetReturnInt(*position);
  Note(FileCause::InvalidFile);
  return Error::None;
}

Error CStdioFileValue::WriteLine(CCallFrame& frame) {
  ExpectOpenFile(*this, frame, 1);
  const std::string text = frame.TryArgText(0).value_or("");
  const bool written =
      Write(platform::AsBytes(text + '\n')) > text.size() || Note(FileCause::DiskFull);
  return frame.SetReturnInt(written ? static_cast<std::int32_t>(text.size()) : 0);
}

Error CStdioFileValue::ReadLine(CCallFrame& frame) {
  ExpectOpenFile(*this, frame, 1);
  const ObjectRef target = frame.GetArgObject(0, type::kAny, Error::NoBlock);
  auto* text =
      static_cast<std::string*>(target.object->GetTypedPtr(type::kString, &target.subscript));
  if (text == nullptr) return Error::NoBlock;

  const std::optional<std::string> line = coreutil::ReadLine(stream_, kLineCapacity);
  NoteStreamError(FileCause::Generic);
  *text = line ? line->c_str() : "";
  text->erase(text->find_last_not_of("\r\n") + 1);
  return frame.SetReturnInt(line.has_value());
}

}  // namespace kavolt::value
