#include "core/ui/app.h"

#include <QApplication>

#include "core/ui/command_window.h"
#include "core/ui/commands.h"
#include "core/ui/tip_dialog.h"
#include "platform/ini_file.h"
#include "platform/library.h"

namespace kavolt::core::ui {
namespace {

std::unique_ptr<CustomModification> ReadCustomModification(const std::filesystem::path& folder) {
  const auto settings = platform::IniFile::Load(folder / "kavolt.ini");
  if (!settings) return nullptr;
  const auto name = settings->Value("Application", "CustomModification");
  if (!name || name->empty()) return nullptr;
  return std::make_unique<CustomModification>(std::string(*name));
}

CoreOptions WithLog(CoreOptions options, std::ostream& log) {
  options.log = &log;
  return options;
}

}  // namespace

CKavoltApp::CKavoltApp(CoreOptions options)
    : core_(WithLog(std::move(options), log_)),
      customModification_(ReadCustomModification(core_.UserFolder())) {}

CKavoltApp::~CKavoltApp() {
  // The frames hold documents over the project, which goes with the core.
  mainFrame_.reset();
}

QString CKavoltApp::Title() { return QStringLiteral("Kavolt 1.0"); }

bool CKavoltApp::InitInstance() {
  editorLoop_ = std::make_unique<EditorLoop>(core_);
  openScreen = CreateOpenScreen();
  if (openScreen) openScreen->Open();
  mainFrame_ = CreateMainFrame();
  if (!mainFrame_ || !mainFrame_->OnCreate()) return false;
  RegisterDocTemplates();
  if (templates_.empty()) return false;
  mainFrame_->show();
  mainFrame_->SyncWindows();
  return true;
}

std::unique_ptr<CKUOpenScreen> CKavoltApp::CreateOpenScreen() {
  return std::make_unique<CKUOpenScreen>();
}

std::unique_ptr<CMainFrame> CKavoltApp::CreateMainFrame() {
  return std::make_unique<CMainFrame>(*this);
}

void CKavoltApp::RegisterDocTemplates() {
  add_doc_template(std::make_unique<CWorksheetMultiDocTemplate>(kWorksheetTemplate));
  add_doc_template(std::make_unique<CGraphMultiDocTemplate>(kGraphTemplate));
  add_doc_template(std::make_unique<CMatrixMultiDocTemplate>(kMatrixTemplate));
  add_doc_template(std::make_unique<CNotesMultiDocTemplate>(kNotesTemplate));
}

// The keys start in the Statement line, where a person types first.
void CKavoltApp::OnAfterSplashScreen(bool started) {
  if (!started || !mainFrame_) return;
  mainFrame_->activateWindow();
  mainFrame_->Commands().FocusStatement();
}

void CKavoltApp::OnBeforeStartupTipDialog(int, void*) {
  ShowStartupTips(platform::DataFolder() / kTipsFile, core_.UserFolder(), mainFrame_.get());
}

void CKavoltApp::add_doc_template(std::unique_ptr<CKrgMultiDocTemplate> docTemplate) {
  if (docTemplate) templates_.push_back(std::move(docTemplate));
}

const CKrgMultiDocTemplate* CKavoltApp::TemplateFor(const Window* window) const {
  for (const auto& docTemplate : templates_) {
    if (docTemplate->Serves(window)) return docTemplate.get();
  }
  return nullptr;
}

const CKrgMultiDocTemplate* CKavoltApp::TemplateById(int resourceId) const {
  for (const auto& docTemplate : templates_) {
    if (docTemplate->ResourceId() == resourceId) return docTemplate.get();
  }
  return nullptr;
}

}  // namespace kavolt::core::ui
