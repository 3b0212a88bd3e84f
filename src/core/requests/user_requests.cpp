// The user's side: the results log, failures, the stop request and the folders.

#include "core/requests/request_table.h"
#include "coreutil/progress.h"

namespace kavolt::core {
namespace {

bool PrintLine(Core& core, std::string_view text) {
  core.PrintLine(text);
  return true;
}

bool ReportFailure(Core& core, std::string_view reason, std::int32_t code) {
  core.Objects().NoteFailure(code, reason);
  return true;
}

int StopRequested(Core&) { return coreutil::IsStopRequested(); }

bool CopyFolder(const std::filesystem::path& folder, char* buffer) {
  return platform::CopyToTextBuffer((folder / "").string(), buffer);
}

bool GetProgramFolder(Core&, char* buffer) { return CopyFolder(platform::DataFolder(), buffer); }

bool GetUserFolder(Core& core, char* buffer) { return CopyFolder(core.UserFolder(), buffer); }

}  // namespace

void AddUserRequests(RequestTable& table) {
  using abi::Request;
  table.Add<PrintLine>(Request::PrintLine);
  table.Add<ReportFailure>(Request::ReportFailure);
  table.Add<StopRequested>(Request::StopRequested);
  table.Add<StopRequested>(Request::AfterMethod);
  table.Add<GetProgramFolder>(Request::GetProgramFolder);
  table.Add<GetUserFolder>(Request::GetUserFolder);
}

}  // namespace kavolt::core
