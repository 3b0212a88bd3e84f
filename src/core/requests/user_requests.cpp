// The user's side: the results log, failures, the stop request and the folders.

#include "abi/fit_function.h"
#include "abi/script_records.h"
#include "core/requests/request_table.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "coreutil/progress.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace kavolt::core {
namespace {

namespace fs = std::filesystem;

bool PrintLine(Core& core, std::string_view text) {
  core.PrintLine(text);
  return true;
}

bool ShowStyledText(Core& core, std::string_view text, std::uint32_t style) {
  if ((style & (abi::kTextAsNotice | abi::kTextAsWarning)) != 0) {
    platform::ShowMessage(text);
  } else if ((style & abi::kTextEndsLine) != 0) {
    core.PrintLine(text);
  } else {
    core.Print(text);
  }
  return true;
}

bool ReportFailure(Core& core, std::string_view reason, std::int32_t code) {
  core.Objects().NoteFailure(code, reason);
  return true;
}

int StopRequested(Core&) { return coreutil::IsStopRequested(); }

bool CopyFolder(const fs::path& folder, char* buffer) {
  return platform::CopyToTextBuffer((folder / "").string(), buffer);
}

bool GetProgramFolder(Core&, char* buffer) { return CopyFolder(platform::DataFolder(), buffer); }

bool GetUserFolder(Core& core, char* buffer) { return CopyFolder(core.UserFolder(), buffer); }

bool GetSettingsPath(Core& core, char* buffer) {
  return platform::CopyToTextBuffer((core.UserFolder() / "kavolt.ini").string(), buffer);
}

bool CopyFirstExisting(std::initializer_list<fs::path> candidates, char* buffer) {
  std::error_code ignored;
  for (const fs::path& path : candidates) {
    if (fs::is_regular_file(path, ignored)) {
      return platform::CopyToTextBuffer(fs::absolute(path).lexically_normal().string(), buffer);
    }
  }
  return false;
}

bool LocateFile(Core& core, char* buffer, std::string_view name) {
  const fs::path path = platform::PathFromText(name);
  return CopyFirstExisting({core.UserFolder() / path, platform::DataFolder() / path,
                            core.Script().ScriptFolder() / path, path},
                           buffer);
}

bool IsBareName(std::string_view name) {
  return platform::IsPlainFileName(name) && name.find_first_of("\\:") == name.npos;
}

// The working folder is not searched: a library there could be anyone's.
bool LocateLibrary(Core& core, char* buffer, std::string_view name) {
  if (!IsBareName(name)) return false;
  if (platform::PathFromText(name).has_extension()) {
    return platform::CopyToTextBuffer((core.UserFolder() / platform::PathFromText(name)).string(),
                                      buffer);
  }
  if (name == abi::kGroupLibraryName) name = abi::kBuiltInGroupName;
  const fs::path file = platform::PathFromText(name) += ".so";
  return CopyFirstExisting(
      {core.PluginPath(name), core.UserFolder() / "FitFunc" / file, core.UserFolder() / file},
      buffer);
}

bool ShowStatus(Core&, std::string_view text) {
  coreutil::ShowStatus(text);
  return true;
}

// The stand-in core has no help viewer, and says so rather than pretending to show the topic.
bool ShowHelp(Core&, Ignored, std::int32_t topic) {
  platform::ShowMessage("There is no help installed for topic " + std::to_string(topic) + ".");
  return true;
}

}  // namespace

void AddUserRequests(RequestTable& table) {
  using abi::Request;
  table.Add<PrintLine>(Request::PrintLine);
  table.Add<ShowStyledText>(Request::ShowStyledText);
  table.Add<PrintLine>(Request::TypeLine);
  table.Add<ReportFailure>(Request::ReportFailure);
  table.Add<StopRequested>(Request::StopRequested);
  table.Add<StopRequested>(Request::AfterMethod);
  table.Add<GetProgramFolder>(Request::GetProgramFolder);
  table.Add<GetUserFolder>(Request::GetUserFolder);
  table.Add<GetSettingsPath>(Request::GetSettingsPath);
  table.Add<LocateFile>(Request::LocateFile);
  table.Add<LocateLibrary>(Request::LocateLibrary);
  table.Add<ShowStatus>(Request::ShowStatus);
  table.Add<ShowHelp>(Request::ShowHelp);
}

}  // namespace kavolt::core
