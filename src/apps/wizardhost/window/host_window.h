// The host's window: its own first page (the project's name and place), the wizard's steps as
// pages, and a confirmation page before the project is written. Finish is offered on every step.
#pragma once

#include <QDialog>
#include <filesystem>
#include <optional>

#include "apps/wizardhost/expansion/host_run.h"
#include "apps/wizardhost/expansion/project.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace kavolt::wizardhost {

class HostWindow : public QDialog {
 public:
  HostWindow(HostRun& run, const std::filesystem::path& classHeaderFolder,
             QWidget* parent = nullptr);
  ~HostWindow() override;

  void SetProject(const QString& name, const QString& location);
  // Where the last project was written.
  const std::filesystem::path& Written() const { return written_; }

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeFirstPage();
  QWidget* MakeConfirmationPage();
  void GoNext();
  void GoBack();
  void Finish();
  bool NameRefused();
  void Create();
  void ShowStep(std::int32_t step);
  void UpdateButtons();
  void UpdateTitle();
  std::filesystem::path TargetFolder() const;
  void Tell(const std::string& text);

  HostRun& run_;
  std::filesystem::path classHeaderFolder_;
  QStackedWidget* pages_;
  QWidget* firstPage_;
  QWidget* confirmationPage_;
  QLineEdit* name_;
  QLineEdit* location_;
  QPlainTextEdit* confirmation_;
  QLabel* title_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* finish_;
  QPushButton* create_;
  QPushButton* cancel_;
  std::optional<Project> project_;
  std::filesystem::path written_;
};

}  // namespace kavolt::wizardhost
