// Opening and closing files, and asking the file system about them.

#include "objects/file/methods.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::file {
namespace {

// File names come as they were typed. Quotes protect commas, brackets and outer blanks.
std::string FileNameArgument(const Call& call) {
  return std::string(platform::Unquote(platform::Trim(call.Text("filename$", kNameMissing))));
}

Failure NoFileName() { return {kNoFileName, "the file name is empty"}; }

std::filesystem::path NamedPath(const Call& call) {
  const std::string name = FileNameArgument(call);
  if (name.empty() && call.IsNew()) throw NoFileName();
  return platform::PathFromText(name);
}

std::int64_t SizeOfExisting(const std::filesystem::path& path) {
  if (const auto size = platform::GetFileSize(path)) return *size;
  throw Failure(kNoSuchFile, "there is no file " + path.string(), kNoSuchFileCause);
}

OpenMode CheckedMode(const Call& call, std::int32_t mode) {
  call.fio.mode.Check(mode);
  return OpenMode{mode};
}

// Under the old numbering HFILE goes on showing the number of a closed file.
void ForgetCurrentFile(Call& call) {
  if (call.IsNew()) call.fio.hFile.ResetToNone();
}

}  // namespace

void Open(Call& call) {
  FIO& fio = call.fio;
  call.result = -1;
  const auto lowByte = static_cast<std::uint8_t>(call.IntegerOr("mode", fio.mode.Value()));
  const OpenMode mode = CheckedMode(call, lowByte);
  if (call.Has("filename$")) fio.fileName.SetText(FileNameArgument(call));
  fio.hFile.ResetToNone();
  if (fio.fileName.IsEmpty()) throw NoFileName();
  const FIO_File& file = fio.files.Open(platform::PathFromText(fio.fileName.Text()), mode);
  fio.hFile.Select(file);
  call.result = file.number;
}

void Close(Call& call) {
  FIO_File& file = call.File();
  call.result = -1;
  ForgetCurrentFile(call);
  call.fio.files.Close(file);
  call.result = 0;
}

void CloseAll(Call& call) {
  call.result = -1;
  call.fio.files.CloseAll(/*stopsAtFailure=*/call.IsNew());
  ForgetCurrentFile(call);
  call.result = 0;
}

// The file keeps its number. If it cannot be reopened it stays in the list, closed.
void SwitchMode(Call& call) {
  FIO_File& file = call.File();
  const OpenMode mode = CheckedMode(call, call.Integer("mode", kValueMissing));
  call.result = -1;
  const std::int64_t position = OnFault(kCannotTell, [&] { return file.Position(); });
  ForgetCurrentFile(call);
  OnFault(kCannotClose, [&] { file.Close(); });
  call.fio.hFile.ResetToNone();
  try {
    file.Open(file.Path(), mode);
  } catch (const FileFault& fault) {
    throw Failure::WithoutOldCause(kCannotOpen, fault);
  }
  call.fio.hFile.Select(file);
  file.Seek(position);
  call.result = file.number;
}

void Exists(Call& call) { call.result = platform::GetFileSize(NamedPath(call)).has_value(); }

void Remove(Call& call) {
  const std::filesystem::path path = NamedPath(call);
  SizeOfExisting(path);
  try {
    RemoveFile(path);
  } catch (const FileFault& fault) {
    throw Failure::WithoutOldCause(kCannotRemove, fault);
  }
  call.result = 1;
}

void Size(Call& call) {
  if (call.IsNew()) call.result = -1;
  if (!call.Has("filename$")) {
    call.result =
        static_cast<double>(OnFault(kCannotMeasure, [&] { return call.File().Length(); }));
  } else if (call.Has("hFile") && call.IsNew()) {
    throw Failure(kConflictingArguments, "give a file's number or its name, not both");
  } else {
    call.result = static_cast<double>(SizeOfExisting(NamedPath(call)));
  }
}

}  // namespace kavolt::file
