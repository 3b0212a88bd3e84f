// The one binder of forms to widgets. It builds a template's controls (each widget named c<id>,
// so that a test finds control 1021 as "c1021"), keeps them and the Form in step both ways, and
// forwards what the user does to the presenter as commands.
//
//   forms::Form form;
//   MyPresenter presenter;                      // a forms::Presenter
//   FormDialog dialog(kMyDialog, form, presenter, parent);
//   const int result = dialog.RunModal();       // forms::kOk, forms::kCancel or what Close gave
//
// The user's edits reach the form before the command that reports them: text and
// Notification::Changed for edits and editable combo boxes, the selection and
// Notification::SelectionChanged for lists and combo boxes, the check state and
// Notification::Clicked for check boxes and radio buttons, Notification::Clicked for buttons.
// What the presenter writes to the form shows at once, without a command back. The form and the
// presenter must outlive the dialog or panel; open one only where WindowsAvailable() holds.
#pragma once

#include <QDialog>
#include <QRect>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/dialog_template.h"
#include "platform/forms/form.h"
#include "platform/forms/presenter.h"

class QButtonGroup;

namespace kavolt::platform::ui {

// Makes the widget of a ControlKind::Custom control; the binder names, places and shows it. The
// widget keeps its own state; the binder syncs only enabled and visible for it. An empty factory
// takes the kind out again, as a library's module does when it ends.
using ControlFactory =
    std::function<QWidget*(const forms::ControlTemplate& control, QWidget* parent)>;
void RegisterControlFactory(std::string_view className, ControlFactory factory);

// The object name of control `id`, and the id back from it; none for an object named otherwise.
QString ControlName(int id);
std::optional<int> ControlIdOf(const QObject& object);

// The controls of a template on a widget of their own, sized as the template says: a page, or
// the inside of a dialog.
class FormPanel : public QWidget {
 public:
  FormPanel(const forms::DialogTemplate& dialog, forms::Form& form, forms::Presenter& presenter,
            forms::FormHost& host, QWidget* parent = nullptr);
  ~FormPanel() override;

  // Attaches the presenter and runs its OnInit; Stop lets it go. The destructor stops.
  void Start();
  void Stop();

  // Asks the presenter whether it may be left.
  bool Leave();

  // Sends a command to the presenter as the control would.
  void Command(int id, forms::Notification notification);

  // While texts are held, a text that the program sets reaches its control when ShowHeldTexts is
  // called, or the hold ends: for a form that changes many times between two paintings of its
  // own, such as a progress form.
  void HoldTexts(bool hold);
  void ShowHeldTexts();

  QWidget* Control(int id) const;
  const forms::DialogTemplate& Template() const { return dialog_; }
  forms::CharSize Base() const { return base_; }
  QRect ToPixels(forms::DialogRect rect) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void LinkMnemonics(const std::vector<QWidget*>& built);
  QWidget* Make(const forms::ControlTemplate& control);
  void Connect(const forms::ControlTemplate& control, QWidget& widget);
  void Show(int id, forms::Field field);
  void ShowAll();
  const forms::ControlTemplate& TemplateOf(int id) const;
  QString LabelledName(int id, const QWidget& widget) const;
  void ShowLabelledNames(int labelId);
  // Runs a change that comes from a widget, so that the form's notice does not go back to it.
  void FromWidget(const std::function<void()>& change);

  const forms::DialogTemplate& dialog_;
  forms::Form& form_;
  forms::Presenter& presenter_;
  forms::FormHost& host_;
  forms::CharSize base_;
  std::map<int, QWidget*> controls_;
  std::map<QObject*, int> ids_;
  std::map<int, std::size_t> labels_;  // a control's id, and where its label is in the template
  QButtonGroup* radioGroup_ = nullptr;
  bool fromWidget_ = false;
  bool holdsTexts_ = false;
  std::vector<int> heldTexts_;  // the controls whose texts have changed meanwhile
  bool started_ = false;
  bool formAlive_ = true;  // the form and the presenter may go before the panel, its child
  bool presenterAlive_ = true;
};

// A dialog over a template: modal or modeless, and the presenter's host. Escape and the close box
// send Cancel (forms::kCancel) to the presenter, which decides whether to close.
class FormDialog : public QDialog, public forms::FormHost {
 public:
  FormDialog(const forms::DialogTemplate& dialog, forms::Form& form, forms::Presenter& presenter,
             QWidget* parent = nullptr);

  // OnInit, then the modal loop; the result that the presenter closed with.
  int RunModal();
  // OnInit, then shows the dialog and returns; Close hides it.
  void Open();

  FormPanel& Panel() { return *panel_; }

  // A dialog has no status line of its own, so the text is dropped.
  void ShowStatus(std::string_view text) override;
  std::optional<int> Ask(std::string_view caption, std::string_view text,
                         std::span<const std::string_view> answers) override;
  void Close(int result) override;
  void Focus(int id) override;
  void Beep() override;

 protected:
  void reject() override;

 private:
  FormPanel* panel_;
  std::optional<int> closedEarly_;
};

}  // namespace kavolt::platform::ui
