#include <QFileDialog>
#include <QFontDialog>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <string_view>

#include "editor/debug/breakpoints.h"
#include "editor/dialogs/find_dialogs.h"
#include "editor/dialogs/margins_dialog.h"
#include "editor/dialogs/new_file_dialog.h"
#include "editor/dialogs/options_dialog.h"
#include "editor/doc/core_services.h"
#include "editor/frame/frame_layout.h"
#include "editor/ui/customize_dialog.h"
#include "editor/ui/debug_panes.h"
#include "editor/ui/host_code_bar_widget.h"
#include "editor/ui/main_window.h"
#include "editor/ui/printing.h"
#include "editor/ui/source_view.h"
#include "editor/view/find_support.h"
#include "platform/messages.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::editor::ui {
namespace {

namespace fs = std::filesystem;
using platform::ui::ToQString;
using platform::ui::ToUtf8;

constexpr int kPointsPerInch = 72;

fs::path ToPath(const QString& text) { return fs::path(ToUtf8(text)); }

constexpr std::string_view kSourceSection = "KavoltC";

}  // namespace

std::optional<fs::path> MainWindow::PromptSaveName(const std::string& seed) {
  const fs::path start = seed.empty()                       ? DialogFolder(kSourceSection)
                         : fs::path(seed).has_parent_path() ? fs::path(seed)
                                                            : DialogFolder(kSourceSection) / seed;
  const QString chosen = QFileDialog::getSaveFileName(this, "Save As", ToQString(start.string()));
  if (chosen.isEmpty()) return std::nullopt;
  RememberFolder(kSourceSection, ToPath(chosen));
  return ToPath(chosen);
}

bool MainWindow::Launch(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  QStringList rest;
  for (std::size_t i = 1; i < arguments.size(); ++i) rest << ToQString(arguments[i]);
  return QProcess::startDetached(ToQString(arguments[0]), rest);
}

bool MainWindow::SaveActive(bool askName) {
  SourceView* view = ActiveView();
  if (view == nullptr) return false;
  EditorDocument& document = view->Document();
  const bool saved = askName ? document.DoSave(std::nullopt, true) : document.DoFileSave();
  Idle();
  return saved;
}

// The font chooser offers fixed-pitch faces, and gives back the face and the height only.
std::optional<EditorFont> MainWindow::ChooseFont(const EditorFont& current) {
  QFont start = EditorFontOf();
  if (!current.face.empty()) start.setFamily(ToQString(current.face));
  bool chosen = false;
  const QFont font =
      QFontDialog::getFont(&chosen, start, this, "Font", QFontDialog::MonospacedFonts);
  if (!chosen) return std::nullopt;
  EditorFont result = current;
  result.face = ToUtf8(font.family());
  result.height = -std::max(font.pixelSize(), font.pointSize() * logicalDpiY() / kPointsPerInch);
  return result;
}

// The margins live in the application's settings file, which the core names.
PageMargins MainWindow::LoadMargins() const {
  const auto file = platform::IniFile::Load(marginsPath_);
  return file ? PageMargins::Load(*file) : PageMargins{};
}

void MainWindow::RunPageSetup() {
  platform::forms::Form form;
  MarginsPresenter presenter(LoadMargins());
  platform::ui::FormDialog dialog(MarginsDialogTemplate(), form, presenter, this);
  dialog.setObjectName("pageSetup");
  platform::ui::RegisterForScreenshot(dialog, "editor-page-setup");
  if (dialog.RunModal() != platform::forms::kOk) return;
  const auto failure = platform::ChangeSettings(
      marginsPath_, [&](platform::IniFile& file) { presenter.Result().Save(file); });
  if (failure) platform::ShowMessage("Cannot save the margins: " + *failure);
}

// A printout that could not be made is explained; one that was made needs no word.
void MainWindow::ReportPrinting(int pagesPrinted) {
  if (pagesPrinted == kNoRoomForText) {
    platform::ShowMessage(
        "The page margins leave no room for the text. Make them smaller in Page Setup.");
  } else if (pagesPrinted == 0) {
    platform::ShowMessage("The printer could not be started.");
  }
}

void MainWindow::Print() {
  SourceView* view = ActiveView();
  if (view == nullptr) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName("printDialog");
  dialog.setOption(QAbstractPrintDialog::PrintSelection, view->Engine().HasSelection());
  if (view->Engine().HasSelection()) dialog.setPrintRange(QAbstractPrintDialog::Selection);
  if (dialog.exec() != QDialog::Accepted) return;
  const bool selection = printer.printRange() == QPrinter::Selection;
  ReportPrinting(PrintView(*view, printer, LoadMargins(), selection));
  ApplyOptions(view->Engine());  // printing reset the view
}

// The whole document on the default printer, without asking.
void MainWindow::PrintDirect() {
  SourceView* view = ActiveView();
  if (view == nullptr) return;
  if (QPrinterInfo::defaultPrinterName().isEmpty()) {
    platform::ShowMessage("There is no default printer to print on.");
    return;
  }
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  ReportPrinting(PrintView(*view, printer, LoadMargins(), false));
  ApplyOptions(view->Engine());  // printing reset the view
}

void MainWindow::PrintPreview() {
  SourceView* view = ActiveView();
  if (view == nullptr) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName("printPreview");
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [&](QPrinter* target) { PrintView(*view, *target, LoadMargins(), false); });
  view->Document().Buffer().SetPrintPreview(true);
  preview.exec();
  view->Document().Buffer().SetPrintPreview(false);
  ApplyOptions(view->Engine());  // printing reset the view
}

void MainWindow::RunNewFileDialog() {
  std::error_code failure;
  NewFileContext context{
      .templateFolder = ShippedTemplateFolder(),
      .defaultFolder = fs::current_path(failure),
      .workspace = CoreServices() != nullptr,
      .loadSettings = [this] { return LoadSettings(); },
      .changeSettings = [this](const platform::SettingsChange& change) { ChangeSettings(change); },
      .chooseFolder = [this](const fs::path& start) -> std::optional<fs::path> {
        const QString folder =
            QFileDialog::getExistingDirectory(this, "Folder", ToQString(start.string()));
        if (folder.isEmpty()) return std::nullopt;
        return ToPath(folder);
      },
  };
  platform::forms::Form form;
  NewFilePresenter presenter(std::move(context));
  platform::ui::FormDialog dialog(NewFileDialogTemplate(), form, presenter, this);
  dialog.setObjectName("newFile");
  platform::ui::RegisterForScreenshot(dialog, "editor-new-file");
  const int result = dialog.RunModal();
  const NewFileChoice& choice = presenter.Choice();
  if (result == platform::forms::kOk &&
      app_.NewFileAt(choice.kind, choice.path, choice.templateFile) != nullptr &&
      choice.addToWorkspace) {
    if (AddToWorkspace(choice.path) == AddOutcome::Refused)
      platform::ShowMessage("The new file could not be added to the workspace.");
    RefreshWorkspace();
  }
  if (result == kOpenedExisting) app_.OpenSourceFile(choice.path, -1);
}

void MainWindow::RunOptionsDialog() {
  EditorOptions shown = options_;
  if (shown.font.face.empty()) {  // the core's font until the user chooses one
    const QFont font = EditorFontOf();
    shown.font.face = ToUtf8(font.family());
    shown.font.height = -(font.pointSize() * logicalDpiY() / kPointsPerInch);
  }
  platform::forms::Form form;
  OptionsPresenter presenter(
      shown, [this](const EditorFont& font) { return ChooseFont(font); }, logicalDpiY());
  platform::ui::FormDialog dialog(OptionsDialogTemplate(), form, presenter, this);
  dialog.setObjectName("editorOptions");
  platform::ui::RegisterForScreenshot(dialog, "editor-options");
  if (dialog.RunModal() == platform::forms::kOk) SetOptions(presenter.Result());
}

void MainWindow::SetOptions(const EditorOptions& options) {
  options_ = options;
  for (QMdiSubWindow* window : area_->subWindowList()) {
    auto* frame = dynamic_cast<ChildFrame*>(window);
    if (frame == nullptr || !frame->HasView()) continue;
    for (SourceView* view : frame->Panes()) {
      view->setFont(EditorFontOf());
      view->Engine().FontChanged();
      ApplyOptions(view->Engine());
      view->Engine().SetScanner(ScannerFor(frame->Document()));
      view->viewport()->update();
    }
  }
  ChangeSettings([&](platform::IniFile& file) { options_.Save(file); });
}

}  // namespace kavolt::editor::ui
