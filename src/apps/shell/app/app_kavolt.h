// The application object: the core's application with the shell's start-up, open screen, main
// frame, document templates and resources.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

#include "apps/shell/app/shell_command_line.h"
#include "apps/shell/app/tip_presenter.h"
#include "core/ui/app.h"
#include "platform/forms/form.h"
#include "platform/ui/form_binder.h"

namespace kavolt::shell {

inline constexpr int kOleInitFailedMessageId = 100;

// The start-up tip dialog, modeless, over the main window.
class TipDialog {
 public:
  TipDialog(const std::filesystem::path& programFolder, const std::filesystem::path& userFolder,
            QWidget* parent);
  void Open() { dialog_.Open(); }
  platform::ui::FormDialog& Dialog() { return dialog_; }
  const platform::forms::Form& Form() const { return form_; }

 private:
  platform::forms::Form form_;
  TipPresenter presenter_;
  platform::ui::FormDialog dialog_;
};

class CAppKavolt : public core::ui::CKavoltApp {
 public:
  // The tips are read from the program's folder.
  CAppKavolt(core::CoreOptions options, ShellCommandLine commandLine,
             std::filesystem::path programFolder);
  ~CAppKavolt() override;

  // The core's start-up; then, unless the application was started by a client or for another
  // program, the tip dialog; then the open screen goes, also when start-up failed.
  bool InitInstance() override;

  std::unique_ptr<core::ui::CKUOpenScreen> CreateOpenScreen() override;
  std::unique_ptr<core::ui::CMainFrame> CreateMainFrame() override;
  void RegisterDocTemplates() override;
  const platform::forms::ResourceTable<core::ui::Menu>& MenuResources() const override;
  QIcon DocumentIcon(int resourceId) const override;
  int GetMainFrameResourceId() const override { return core::ui::kMainFrameResourceId; }
  int GetOleInitFailedMessageId() const { return kOleInitFailedMessageId; }

  // Shows the tip dialog when the settings ask for tips at start-up.
  void OnBeforeStartupTipDialog(int, void*);

  const ShellCommandLine& CommandLine() const { return commandLine_; }
  TipDialog* Tips() const { return tips_.get(); }

 private:
  ShellCommandLine commandLine_;
  std::filesystem::path programFolder_;
  std::unique_ptr<TipDialog> tips_;
};

}  // namespace kavolt::shell
