#include "apps/shell/app/app_kavolt.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include "apps/shell/app/kavolt_classes.h"
#include "apps/shell/app/shell_icons.h"
#include "apps/shell/app/shell_menus.h"
#include "apps/shell/app/shell_resources.h"
#include "apps/shell/app/shell_settings.h"
#include "apps/shell/app/splash.h"
#include "apps/shell/scripts/qda_script.h"
#include "core/script/interpreter.h"
#include "core/ui/commands.h"
#include "platform/ui/dialog_frame.h"

namespace kavolt::shell {
namespace {

using core::ui::DocClasses;
using core::ui::DocumentOf;
using core::ui::FrameOf;
using core::ui::kGraphTemplate;
using core::ui::kMatrixTemplate;
using core::ui::kNotesTemplate;
using core::ui::kWorksheetTemplate;
using core::ui::ViewOf;

constexpr int kTipIconSize = 32;

// Icon 1000 of the tip dialog: a light bulb.
QPixmap TipIcon() {
  QPixmap icon(kTipIconSize, kTipIconSize);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(120, 90, 0), 1.5));
  painter.setBrush(QColor(255, 220, 60));
  painter.drawEllipse(QRectF(6, 2, 20, 20));
  painter.setBrush(QColor(150, 150, 150));
  painter.drawRect(QRectF(11, 22, 10, 7));
  return icon;
}

}  // namespace

TipDialog::TipDialog(const std::filesystem::path& programFolder,
                     const std::filesystem::path& userFolder, QWidget* parent)
    : presenter_(programFolder, userFolder),
      dialog_(TipDialogTemplate(), form_, presenter_, parent) {
  dialog_.setObjectName(QStringLiteral("tipDialog"));
  platform::ui::ShowAsDialog(dialog_);
  if (auto* icon = qobject_cast<QLabel*>(dialog_.Panel().Control(kTipIcon))) {
    icon->setPixmap(TipIcon());
  }
  if (QWidget* heading = dialog_.Panel().Control(kTipHeading)) {
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
  }
}

CAppKavolt::CAppKavolt(core::CoreOptions options, ShellCommandLine commandLine,
                       std::filesystem::path programFolder)
    : CKavoltApp(std::move(options)),
      commandLine_(std::move(commandLine)),
      programFolder_(std::move(programFolder)) {
  GetCore().Script().AddBuiltInScript(kQdaScriptName, std::string(QdaImportScript()));
}

CAppKavolt::~CAppKavolt() { tips_.reset(); }

bool CAppKavolt::InitInstance() {
  const bool started = CKavoltApp::InitInstance();
  if (started && commandLine_.showSplash && commandLine_.shellCommand != ShellCommand::FileDde) {
    OnBeforeStartupTipDialog(0, nullptr);
  }
  openScreen.reset();  // closes it
  OnAfterSplashScreen(started);
  // The tip stands over the main window with the keys, so that Enter or Escape closes it.
  if (tips_ && tips_->Dialog().isVisible()) {
    tips_->Dialog().raise();
    tips_->Dialog().activateWindow();
  }
  return started;
}

std::unique_ptr<core::ui::CKUOpenScreen> CAppKavolt::CreateOpenScreen() {
  if (GetCustomModification()) return std::make_unique<core::ui::CKUOpenScreen>();
  return std::make_unique<CAppSplash>(ReadUserDetails(GetCore().UserFolder()));
}

std::unique_ptr<core::ui::CMainFrame> CAppKavolt::CreateMainFrame() {
  return std::make_unique<CMainFrameKavolt>(*this);
}

void CAppKavolt::RegisterDocTemplates() {
  add_doc_template(std::make_unique<core::ui::CWorksheetMultiDocTemplate>(
      kWorksheetTemplate, DocClasses{DocumentOf<CWksDocKavolt>(), FrameOf<CChildFrameKavolt>(),
                                     ViewOf<CWksViewKavolt>()}));
  add_doc_template(std::make_unique<core::ui::CGraphMultiDocTemplate>(
      kGraphTemplate, DocClasses{DocumentOf<CGraphDocKavolt>(), FrameOf<CChildFrameKavolt>(),
                                 ViewOf<CGraphViewKavolt>()}));
  add_doc_template(std::make_unique<CLayoutMultiDocTemplate>(kLayoutTemplate));
  add_doc_template(std::make_unique<core::ui::CMatrixMultiDocTemplate>(
      kMatrixTemplate, DocClasses{DocumentOf<CMatrixDocKavolt>(), FrameOf<CChildFrameKavolt>(),
                                  ViewOf<CMatrixViewKavolt>()}));
  add_doc_template(std::make_unique<CxlMultiDocTemplate>(kWorkbookTemplate));
  add_doc_template(std::make_unique<core::ui::CNotesMultiDocTemplate>(kNotesTemplate));
}

void CAppKavolt::OnBeforeStartupTipDialog(int, void*) {
  if (!ReadTipsAtStartUp(GetCore().UserFolder())) return;
  tips_ = std::make_unique<TipDialog>(programFolder_, GetCore().UserFolder(), MainFrame());
  tips_->Open();
  tips_->Dialog().Focus(platform::forms::kOk);
}

bool CMainFrameKavolt::OnCreate() {
  if (!CMainFrame::OnCreate()) return false;
  setWindowIcon(ShellIcon(App().GetMainFrameResourceId()));
  if (auto* toolBar = findChild<QToolBar*>(QStringLiteral("toolBar"))) {
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction* action : toolBar->actions()) action->setIcon(ToolBarIcon(action->text()));
  }
  return true;
}

QIcon CAppKavolt::DocumentIcon(int resourceId) const { return ShellIcon(resourceId); }

const platform::forms::ResourceTable<core::ui::Menu>& CAppKavolt::MenuResources() const {
  return ShellMenus();
}

}  // namespace kavolt::shell
