#include "core/core.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "core/editor/debug_state.h"
#include "core/editor/editor_host.h"
#include "core/editor/editor_services.h"
#include "core/fitter_state.h"
#include "core/project/palette.h"
#include "core/project/project.h"
#include "core/requests/noted_requests.h"
#include "core/requests/request_table.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "coreutil/interface_language.h"
#include "coreutil/number_text.h"
#include "coreutil/progress.h"
#include "platform/files.h"
#include "platform/ini_file.h"

namespace kavolt::core {
namespace {

namespace fs = std::filesystem;

constexpr char kFitterSettings[] = "zave.ini";

// The application's own settings: [Interface] Language=1031 picks the language of the windows.
constexpr char kSettings[] = "kavolt.ini";
constexpr std::string_view kInterfaceSection = "Interface";
constexpr std::string_view kLanguageKey = "Language";

Core* current = nullptr;
const RequestTable kRequests;

fs::path DefaultUserFolder() {
  const std::string_view configuration = platform::ViewOf(std::getenv("XDG_CONFIG_HOME"));
  if (!configuration.empty()) return fs::path(configuration) / "kavolt";
  return fs::path(platform::ViewOf(std::getenv("HOME"))) / ".config" / "kavolt";
}

}  // namespace

Core::Core(CoreOptions options)
    : options_(std::move(options)),
      palette_(std::make_unique<StandardPalette>()),
      project_(std::make_unique<Project>()),
      editorHost_(std::make_unique<EditorHost>()),
      interpreter_(std::make_unique<Interpreter>(*this)),
      objects_(std::make_unique<ObjectTable>(*this)),
      debugState_(std::make_unique<DebugState>(*this)),
      fitter_(std::make_unique<FitterState>()) {
  if (current != nullptr) throw std::logic_error("only one core can exist at a time");
  if (options_.userFolder.empty()) options_.userFolder = DefaultUserFolder();
  if (options_.libraryFolder.empty()) options_.libraryFolder = platform::LibraryFolder();
  options_.userFolder = fs::absolute(options_.userFolder);
  PrepareUserFolder();
  editorServices_ = std::make_unique<EditorServices>(options_.userFolder);
  coreutil::SetPalette(palette_.get());
  coreutil::SetInterfaceLanguage(ReadInterfaceLanguage());
  interpreter_->Debugger().AttachLink(editorHost_->LinkCell());
  current = this;
}

// A language id that is not a number of 16 bits counts as none.
std::uint16_t Core::ReadInterfaceLanguage() const {
  const auto settings = platform::IniFile::Load(UserFolder() / kSettings);
  if (!settings) return 0;
  const auto text = settings->Value(kInterfaceSection, kLanguageKey);
  const auto number = text ? coreutil::ParseNumber(*text) : std::nullopt;
  const bool fits =
      number && *number >= 0 && *number <= UINT16_MAX && *number == std::floor(*number);
  return fits ? static_cast<std::uint16_t>(*number) : 0;
}

// Components send requests while they end, so they go first.
Core::~Core() {
  objects_->Clear();
  editorLoop_ = {};
  // A library that stays loaded must not keep the debugger of a core that is gone.
  for (auto& [name, library] : plugins_) {
    if (auto* debug = library.Find<void(const abi::EditorNoticeTable*)>(abi::kEditorDebugEntryName))
      debug(nullptr);
    if (auto* link = library.Find<void(const abi::EditorHostTable*)>(abi::kEditorLinkEntryName))
      link(nullptr);
  }
  plugins_.clear();
  coreutil::SetPalette(nullptr);
  current = nullptr;
}

DatasetTable& Core::Datasets() { return project_->Datasets(); }

coreutil::HostLink Core::Host() { return {abi::ToWord(this), &Answer}; }

// A library that offers the editor's link gets the core's editor host when it loads, and its
// entries for the event loop are kept.
const platform::Library& Core::Plugin(std::string_view name) {
  const auto [entry, loaded] = plugins_.try_emplace(std::string(name), PluginPath(name));
  if (loaded) {
    const platform::Library& library = entry->second;
    if (auto* link = library.Find<void(const abi::EditorHostTable*)>(abi::kEditorLinkEntryName)) {
      link(&editorHost_->Table());
    }
    if (auto* services =
            library.Find<void(const abi::EditorServicesTable*)>(abi::kEditorServicesEntryName)) {
      services(&editorServices_->Table());
    }
    if (auto* idle = library.Find<abi::EditorIdleEntry>(abi::kEditorIdleName)) {
      editorLoop_ = {library.Find<abi::EditorPreTranslateEntry>(abi::kEditorPreTranslateName),
                     idle};
    }
    using DebugEntry = void(const abi::EditorNoticeTable*);
    if (auto* debug = library.Find<DebugEntry>(abi::kEditorDebugEntryName))
      debug(&debugState_->Notices());
  }
  return entry->second;
}

fs::path Core::PluginPath(std::string_view name) const {
  return options_.libraryFolder / (std::string(name) + ".so");
}

void Core::Print(std::string_view text) {
  if (!editorServices_->Redirect(text)) *options_.log << text;
}

void Core::PrintLine(std::string_view text) {
  if (!editorServices_->Redirect(std::string(text) + '\n')) *options_.log << text << '\n';
}

// The fitter asks whether to stop before every row of its data, and tells of every row of a curve
// that it has computed, so these two are answered first and without a frame: the question from the
// flag alone, and the news, which this core does not draw on, refused as unknown. It also sets its
// formula's variable and evaluates the formula at every row of a pass: these are answered next,
// ahead of the table and without the frame that other requests need.
abi::Word Core::Answer(abi::Word context, std::int32_t request, abi::Word argument,
                       abi::Word data) noexcept {
  if (request == static_cast<std::int32_t>(abi::Request::StopRequested)) [[likely]] {
    return coreutil::StopAnswer();
  }
  if (request == static_cast<std::int32_t>(abi::Request::RowComputed)) return abi::kUnknownRequest;
  return AnswerOften(context, request, argument, data);
}

abi::Word Core::AnswerOften(abi::Word context, std::int32_t request, abi::Word argument,
                            abi::Word data) noexcept {
  if (request == static_cast<std::int32_t>(abi::Request::SetVariable) && current != nullptr &&
      SetNotedVariable(abi::FromWord<const abi::VariableSetting*>(data))) {
    current->ReportChange();
    return abi::kDone;
  }
  if (request == static_cast<std::int32_t>(abi::Request::EvaluatePrepared)) {
    return AnswerPrepared(context, request, argument, data);
  }
  return AnswerRequest(context, request, argument, data);
}

// Its formula, once compiled, is evaluated from the note alone, with the table's answer; this has a
// frame of its own so that the table's path keeps its small one. The formula reads nothing but
// variables, so it changes nothing that a window shows.
abi::Word Core::AnswerPrepared(abi::Word context, std::int32_t request, abi::Word argument,
                               abi::Word data) noexcept {
  auto* value = abi::FromWord<double*>(data);
  const Expression* noted =
      current != nullptr
          ? NotedExpression(*current, abi::FromWord<const abi::PreparedText*>(argument), value)
          : nullptr;
  if (noted == nullptr) return AnswerRequest(context, request, argument, data);
  return EvaluateNoted(*current, *noted, value);
}

abi::Word Core::AnswerRequest(abi::Word context, std::int32_t request, abi::Word argument,
                              abi::Word data) noexcept {
  const abi::Word answer = kRequests.Find(request)(current, context, argument, data);
  if (current != nullptr) current->ReportChange();
  return answer;
}

// What a component changes from its own windows, outside any statement, shows at once; one report
// stands for every request until the windows have caught up, so that the cells' path stays cheap.
void Core::ReportChange() {
  if (changeReported_ || !application.documentsChanged) return;
  changeReported_ = true;
  application.documentsChanged();
}

// A folder that cannot be written is no obstacle until something has to be saved there.
void Core::PrepareUserFolder() const {
  std::error_code ignored;
  const fs::path settings = UserFolder() / kFitterSettings;
  if (fs::exists(settings, ignored)) return;
  fs::create_directories(UserFolder(), ignored);
  if (const auto shipped = platform::ReadFile(platform::DataFolder() / kFitterSettings)) {
    std::ignore = platform::ReplaceFile(settings, *shipped);
  }
}

}  // namespace kavolt::core
