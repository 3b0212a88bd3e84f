#include "patch/ui/patcher_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include "platform/messages.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::patch::ui {
namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using platform::ui::FormDialog;
using platform::ui::ToQString;
using platform::ui::ToUtf8;
using namespace presenters;

constexpr std::string_view kErrorCaption = "错误";
constexpr std::string_view kWarningCaption = "警告";
constexpr std::string_view kOpenTitle = "打开需要汉化的文件";
constexpr std::string_view kFilters = "可执行文件(*.exe);;动态连接库(*.dll)";
constexpr std::string_view kDefaultSuffix = "exe";

// Windows colours, blue-green-red from the high byte down.
constexpr std::uint32_t kMaroon = 0x000080;
constexpr std::uint32_t kTeal = 0x808000;
constexpr std::uint32_t kNavy = 0x800000;
constexpr std::uint32_t kLightYellow = 14745599;

QColor Colour(std::uint32_t value) {
  const Rgb rgb = FromWindowsColour(value);
  return {rgb.red, rgb.green, rgb.blue};
}

// While a link has the keyboard it shows as selected text does, in the highlight's colours.
void ShowFocus(QWidget& link, bool focused) {
  link.setAutoFillBackground(focused);
  link.setBackgroundRole(focused ? QPalette::Highlight : QPalette::Window);
  link.setForegroundRole(focused ? QPalette::HighlightedText : QPalette::WindowText);
}

// Turns a click on a label, or Enter or Space while it has the keyboard, into the command of its
// control, and shows the label's focus.
class ClickForwarder : public QObject {
 public:
  ClickForwarder(platform::ui::FormPanel& panel, int id)
      : QObject(&panel), panel_(panel), id_(id) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      if (auto* link = qobject_cast<QWidget*>(watched))
        ShowFocus(*link, event->type() == QEvent::FocusIn);
    }
    if (IsClick(event) || IsPress(event)) {
      panel_.Command(id_, forms::Notification::Clicked);
      return true;
    }
    return false;
  }

 private:
  static bool IsClick(QEvent* event) {
    return event->type() == QEvent::MouseButtonRelease &&
           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  }
  static bool IsPress(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  }

 private:
  platform::ui::FormPanel& panel_;
  int id_;
};

void MakeLink(platform::ui::FormPanel& panel, int id, std::uint32_t colour) {
  QWidget* widget = panel.Control(id);
  if (widget == nullptr) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, Colour(colour));
  widget->setPalette(palette);
  QFont font = widget->font();
  font.setUnderline(true);
  widget->setFont(font);
  widget->setCursor(Qt::PointingHandCursor);
  // A link is reached by Tab as a button is, and shows a dotted frame while it has the keyboard.
  widget->setFocusPolicy(Qt::StrongFocus);
  widget->installEventFilter(new ClickForwarder(panel, id));
}

void SetHints(platform::ui::FormPanel& panel, const std::map<int, std::string>& hints) {
  for (const auto& [id, hint] : hints) {
    if (QWidget* widget = panel.Control(id)) widget->setToolTip(ToQString(hint));
  }
}

// The pictures of the forms are drawn here: a page with the character for Chinese on it.
QPixmap Emblem(QSize size, const QColor& top, const QColor& bottom) {
  QPixmap picture(size);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, 0, size.height());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  painter.fillRect(picture.rect(), gradient);
  QFont font(ToQString(kDefaultFace));
  font.setPixelSize(std::min(size.width(), size.height()) * 2 / 3);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("汉"));
  return picture;
}

void SetPicture(platform::ui::FormPanel& panel, int id, const QColor& top, const QColor& bottom) {
  if (auto* label = qobject_cast<QLabel*>(panel.Control(id))) {
    label->setPixmap(Emblem(label->size(), top, bottom));
    label->setAlignment(Qt::AlignCenter);
  }
}

void RegisterProgressBar() {
  platform::ui::RegisterControlFactory(
      kProgressBarClass, [](const forms::ControlTemplate&, QWidget* parent) -> QWidget* {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
      });
}

// The main form's buttons carry a glyph beside their text.
struct Glyph {
  int id;
  QStyle::StandardPixmap picture;
};

constexpr Glyph kMainGlyphs[] = {
    {kMainBrowse, QStyle::SP_DirOpenIcon},
    {kMainAuthorButton, QStyle::SP_MessageBoxInformation},
    {kMainPatch, QStyle::SP_DialogApplyButton},
    {kMainExit, QStyle::SP_DialogCloseButton},
};

void SetGlyphs(platform::ui::FormPanel& panel) {
  for (const Glyph& glyph : kMainGlyphs) {
    if (auto* button = qobject_cast<QAbstractButton*>(panel.Control(glyph.id)))
      button->setIcon(button->style()->standardIcon(glyph.picture));
  }
}

void StyleMainForm(platform::ui::FormPanel& panel) {
  SetGlyphs(panel);
  MakeLink(panel, kMainProgName, kMaroon);
  MakeLink(panel, kMainCompanyName, kTeal);
  SetPicture(panel, kMainImage, QColor(0x30, 0x60, 0xB0), QColor(0x10, 0x20, 0x50));
  if (auto* maker = qobject_cast<QLabel*>(panel.Control(kMainAuthor)))
    maker->setAlignment(Qt::AlignCenter);
}

void StyleAuthorForm(platform::ui::FormPanel& panel, const LinkSet& links) {
  if (QWidget* name = panel.Control(kAuthorProgName)) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(true);
    name->setFont(font);
  }
  SetPicture(panel, kAuthorFlag, QColor(0xD0, 0x20, 0x20), QColor(0x80, 0x10, 0x10));
  for (int id : links.links) MakeLink(panel, id, kNavy);
  if (auto* words = qobject_cast<QLabel*>(panel.Control(kAuthorWords)))
    words->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetHints(panel, links.hints);
}

void StyleProgressForm(platform::ui::FormPanel& panel) {
  for (int id : {kProgressSource, kProgressDest}) {
    QWidget* text = panel.Control(id);
    if (text == nullptr) continue;
    QPalette palette = text->palette();
    palette.setColor(QPalette::Window, Colour(kLightYellow));
    text->setPalette(palette);
    text->setAutoFillBackground(true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    text->setFont(font);
  }
}

// The module's path is shown on the one line that the form gives it, shortened in its middle
// where it is longer, so that its file name stays in sight; the hint holds it whole.
void FitModulePath(platform::ui::FormPanel& panel, const forms::Form& form) {
  auto* label = qobject_cast<QLabel*>(panel.Control(kProgressModule));
  if (label == nullptr) return;
  const QString path = ToQString(form.Text(kProgressModule));
  label->setWordWrap(false);
  label->setText(
      label->fontMetrics().elidedText(path, Qt::ElideMiddle, label->contentsRect().width()));
  label->setToolTip(path);
}

// The font list drops down nine faces at a time.
constexpr int kFontListRows = 9;

void StyleSetupForm(platform::ui::FormPanel& panel) {
  auto* faces = qobject_cast<QComboBox*>(panel.Control(kSetupFontName));
  if (faces == nullptr) return;
  faces->setMaxVisibleItems(kFontListRows);
  // Styles that pop the list up around the current item show every row and ignore the count;
  // this one drops a list of that many rows down.
  faces->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

// A screen that tells no refresh rate is taken to refresh at the common one.
constexpr double kCommonRefreshRate = 60;

ProgressPresenter::Clock::duration RefreshPeriod() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double rate =
      screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate() : kCommonRefreshRate;
  return std::chrono::duration_cast<ProgressPresenter::Clock::duration>(
      std::chrono::duration<double>(1 / rate));
}

std::vector<std::string> InstalledFamilies() {
  std::vector<std::string> families;
  for (const QString& family : QFontDatabase::families())
    families.push_back(platform::ui::ToUtf8(family));
  return families;
}

}  // namespace

Rgb FromWindowsColour(std::uint32_t value) {
  return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
          static_cast<int>((value >> 16) & 0xFF)};
}

void MessageBoxReporter::Error(std::string_view text) {
  platform::ShowNotice(platform::Gravity::Error, kErrorCaption, text);
}

void MessageBoxReporter::Warning(std::string_view text) {
  platform::ShowNotice(platform::Gravity::Warning, kWarningCaption, text);
}

std::optional<fs::path> ChooseExecutable(QWidget* parent) {
  QFileDialog dialog(parent, ToQString(kOpenTitle));
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // its filters match any letter case
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(ToQString(kFilters).split(QStringLiteral(";;")));
  dialog.setDefaultSuffix(ToQString(kDefaultSuffix));
  platform::ui::RegisterForScreenshot(dialog, "patcher-open-file");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fs::path(ToUtf8(dialog.selectedFiles().front()));
}

PatcherWindows::PatcherWindows(const PatcherData& data, Reporter& reporter, std::string homePage)
    : data_(data),
      reporter_(reporter),
      mainPresenter_(std::make_unique<MainPresenter>(data_, *this, std::move(homePage))) {
  RegisterProgressBar();
  chooseFile = [this] { return ChooseExecutable(main_.get()); };
  openLink = [](const std::string& address) {
    QDesktopServices::openUrl(QUrl(ToQString(address)));
  };
}

PatcherWindows::~PatcherWindows() = default;

void PatcherWindows::Run() {
  main_ = std::make_unique<FormDialog>(MainFormTemplate(), mainForm_, *mainPresenter_);
  main_->setWindowTitle(ToQString(data_.caption));
  main_->Panel().Start();
  StyleMainForm(main_->Panel());
  SetHints(main_->Panel(), mainPresenter_->Hints());
  if (!quit_) main_->RunModal();
}

QWidget* PatcherWindows::ProgressDialog() const { return progress_.get(); }

std::optional<fs::path> PatcherWindows::ChooseFile() { return chooseFile(); }

void PatcherWindows::ShowAuthor() {
  forms::Form form;
  AuthorPresenter presenter(data_, *this);
  FormDialog dialog(AuthorFormTemplate(), form, presenter, main_.get());
  dialog.Panel().Start();
  StyleAuthorForm(dialog.Panel(), presenter.Links());
  dialog.RunModal();
}

void PatcherWindows::ShowSetup() {
  forms::Form form;
  SetupPresenter presenter(data_, mainPresenter_->Chosen(), InstalledFamilies(), *this, reporter_);
  FormDialog dialog(SetupFormTemplate(), form, presenter, main_.get());
  StyleSetupForm(dialog.Panel());
  setup_ = &dialog;
  dialog.RunModal();
  setup_ = nullptr;
  if (progress_) progress_->hide();
}

void PatcherWindows::OpenLink(const std::string& address) { openLink(address); }

PatchProgress& PatcherWindows::OpenProgress() {
  progress_.reset();
  progressForm_ = std::make_unique<forms::Form>();
  ProgressPresenter::Painting painting;
  painting.show = [this] {
    if (progress_) progress_->Open();
  };
  painting.repaint = [this] {
    if (!progress_) return;
    progress_->Panel().ShowHeldTexts();
    FitModulePath(progress_->Panel(), *progressForm_);
    progress_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  painting.interval = RefreshPeriod();
  progressPresenter_ = std::make_unique<ProgressPresenter>(std::move(painting));
  progress_ = std::make_unique<FormDialog>(ProgressFormTemplate(), *progressForm_,
                                           *progressPresenter_, main_.get());
  progress_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  progress_->Panel().Start();
  StyleProgressForm(progress_->Panel());
  // Every line reaches the form, but its controls only need the lines that are painted.
  progress_->Panel().HoldTexts(true);
  return *progressPresenter_;
}

void PatcherWindows::CloseProgress() {
  if (progress_) progress_->hide();
}

void PatcherWindows::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void PatcherWindows::Quit() {
  quit_ = true;
  if (progress_) progress_->hide();
  if (setup_) setup_->done(forms::kCancel);
  if (main_) main_->done(forms::kCancel);
}

}  // namespace kavolt::patch::ui
