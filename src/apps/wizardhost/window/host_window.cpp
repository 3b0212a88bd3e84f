#include "apps/wizardhost/window/host_window.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "apps/wizardhost/expansion/header_symbols.h"
#include "platform/messages.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::wizardhost {
namespace {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

constexpr const char* kDefaultName = "MyProject";

// A button that has the focus takes Enter; elsewhere the default button takes it.
QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAutoDefault(true);
  return button;
}

// An access key that reaches no enabled control is not a letter for the field that has the
// keys: it types nothing, and the window beeps, as for any key that does nothing.
bool IsUnmatchedAccessKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::ShiftModifier;
  return modifiers == Qt::AltModifier && !key.text().isEmpty() && key.text().front().isPrint();
}

}  // namespace

HostWindow::HostWindow(HostRun& run, const std::filesystem::path& classHeaderFolder,
                       QWidget* parent)
    : QDialog(parent), run_(run), classHeaderFolder_(classHeaderFolder) {
  setObjectName("wizardHost");
  setWindowTitle(QString("New Project - %1").arg(run_.Wizard().name));
  title_ = new QLabel(this);
  title_->setObjectName("stepTitle");
  pages_ = new QStackedWidget(this);
  firstPage_ = MakeFirstPage();
  confirmationPage_ = MakeConfirmationPage();
  pages_->addWidget(firstPage_);
  pages_->addWidget(confirmationPage_);

  back_ = Button("< &Back", "back", this);
  next_ = Button("&Next >", "next", this);
  finish_ = Button("&Finish", "finish", this);
  create_ = Button("OK", "create", this);
  cancel_ = Button("Cancel", "cancel", this);
  finish_->setDefault(true);
  // The window's access keys take the keys before the fields of the wizard's pages do.
  qApp->installEventFilter(this);
  connect(back_, &QPushButton::clicked, this, &HostWindow::GoBack);
  connect(next_, &QPushButton::clicked, this, &HostWindow::GoNext);
  connect(finish_, &QPushButton::clicked, this, &HostWindow::Finish);
  connect(create_, &QPushButton::clicked, this, &HostWindow::Create);
  connect(cancel_, &QPushButton::clicked, this, &HostWindow::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {back_, next_, finish_, create_, cancel_}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  run_.WatchStepCount([this] { UpdateButtons(); });
  run_.Start();
  ShowStep(0);
  platform::ui::RegisterForScreenshot(*this, "wizard-host");
}

HostWindow::~HostWindow() {
  qApp->removeEventFilter(this);
  // The step pages are the wizard's; take them out before the stack goes.
  while (pages_->count() > 2) pages_->removeWidget(pages_->widget(2));
  run_.WatchStepCount({});
  run_.End();
}

QWidget* HostWindow::MakeFirstPage() {
  auto* page = new QWidget(this);
  page->setObjectName("hostPage");
  name_ = new QLineEdit(kDefaultName, page);
  name_->setObjectName("projectName");
  name_->setAccessibleName("Project name");
  location_ = new QLineEdit(QDir::currentPath(), page);
  location_->setObjectName("location");
  location_->setAccessibleName("Location");
  auto* form = new QFormLayout(page);
  form->addRow(new QLabel(QString("Create a new project with the %1.").arg(run_.Wizard().name)));
  form->addRow("Project na&me:", name_);
  form->addRow("&Location:", location_);
  return page;
}

QWidget* HostWindow::MakeConfirmationPage() {
  auto* page = new QWidget(this);
  page->setObjectName("confirmationPage");
  confirmation_ = new QPlainTextEdit(page);
  confirmation_->setObjectName("confirmation");
  confirmation_->setReadOnly(true);
  confirmation_->setAccessibleName("Files to create");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("The wizard will create a new project with these files:", page));
  layout->addWidget(confirmation_);
  return page;
}

void HostWindow::SetProject(const QString& name, const QString& location) {
  name_->setText(name);
  location_->setText(location);
}

std::filesystem::path HostWindow::TargetFolder() const {
  return std::filesystem::path(ToUtf8(location_->text())) / ToUtf8(name_->text());
}

void HostWindow::Tell(const std::string& text) { platform::AskUser(run_.Wizard().name, text, {}); }

void HostWindow::ShowStep(std::int32_t step) {
  QWidget* page = firstPage_;
  if (step != 0) {
    page = static_cast<QWidget*>(run_.Wizard().stepPage(run_.Wizard().wizard, step, pages_));
    if (page == nullptr) page = firstPage_;
  }
  if (pages_->indexOf(page) < 0) {
    pages_->addWidget(page);
    // The frame grows to hold the largest page that it has shown.
    pages_->setMinimumSize(pages_->minimumSize().expandedTo(page->size()));
    adjustSize();
  }
  pages_->setCurrentWidget(page);
  run_.ShowCurrent();
  UpdateButtons();
}

void HostWindow::UpdateTitle() {
  if (pages_->currentWidget() == confirmationPage_) {
    title_->setText("Confirmation");
  } else if (run_.Step() == 0) {
    title_->setText("Step 0: the project");
  } else {
    title_->setText(QString("Step %1 of %2").arg(run_.Position()).arg(run_.StepCount()));
  }
}

// The number of steps changes with the project type picked on the first step, and so the heading.
void HostWindow::UpdateButtons() {
  UpdateTitle();
  const bool confirming = pages_->currentWidget() == confirmationPage_;
  back_->setEnabled(confirming || run_.CanGoBack());
  next_->setEnabled(!confirming && run_.CanGoNext());
  finish_->setVisible(!confirming);
  create_->setVisible(confirming);
  (confirming ? create_ : finish_)->setDefault(true);
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (event->type() == QEvent::KeyPress && widget != nullptr && widget->window() == this &&
      IsUnmatchedAccessKey(*static_cast<QKeyEvent*>(event))) {
    QApplication::beep();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The project's name is checked on the step where it is typed, before the wizard's steps.
bool HostWindow::NameRefused() {
  const std::optional<std::string> problem = ProjectNameProblem(ToUtf8(name_->text()));
  if (!problem) return false;
  Tell(*problem);
  name_->setFocus(Qt::OtherFocusReason);
  name_->selectAll();
  return true;
}

void HostWindow::GoNext() {
  if (run_.Step() == 0 && pages_->currentWidget() == firstPage_ && NameRefused()) return;
  ShowStep(run_.Next());
}

void HostWindow::GoBack() {
  if (pages_->currentWidget() == confirmationPage_) return ShowStep(run_.Step());
  ShowStep(run_.Back());
}

void HostWindow::Finish() {
  if (NameRefused()) return;
  if (const auto refused = run_.Finish()) return Tell(*refused);
  const std::string name = ToUtf8(name_->text());
  if (std::error_code error; std::filesystem::exists(TargetFolder(), error)) {
    return Tell("The folder " + TargetFolder().string() + " exists already.");
  }
  Project project;
  if (const auto failed = run_.Build(name, project)) return Tell(*failed);
  if (const auto clash = SymbolClash(project, ClassHeaderSymbols(classHeaderFolder_))) {
    return Tell(*clash);
  }
  std::string text;
  if (const auto failed = run_.Confirmation(name, text)) return Tell(*failed);
  project_ = std::move(project);
  confirmation_->setPlainText(ToQString(text + "\nProject folder: " + TargetFolder().string()));
  pages_->setCurrentWidget(confirmationPage_);
  UpdateButtons();
  // Finish, hidden now, may have held the keys after a click, and passed them to Cancel.
  create_->setFocus(Qt::OtherFocusReason);
}

void HostWindow::Create() {
  if (!project_) return;
  const std::filesystem::path folder = TargetFolder();
  if (const auto failed = WriteProject(*project_, folder, classHeaderFolder_)) return Tell(*failed);
  written_ = folder;
  run_.End();
  accept();
}

void HostWindow::reject() {
  run_.End();
  QDialog::reject();
}

}  // namespace kavolt::wizardhost
