// What a dialog or page decides, apart from its window. A presenter reads and writes its Form; the
// host that shows it (the Qt binder, or a test) forwards the user's commands and carries out what
// the presenter asks of it.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/forms/form.h"

namespace kavolt::platform::forms {

// The standard command ids of dialog buttons.
enum StandardCommand : int { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

// What happened to the control that sends a command.
enum class Notification {
  Clicked,           // a button, check box or radio button; a menu item or accelerator
  DoubleClicked,     // a button or an item of a list
  Changed,           // the user edited the text (the form already holds it)
  SelectionChanged,  // the user picked another item (the form already holds the selection)
  Entered,           // Enter in a one-line edit (the form already holds its text)
  FocusGained,
  FocusLost,
  Scrolled,  // the user moved a scroll bar (the form already holds its position)
};

class FormHost {
 public:
  virtual ~FormHost() = default;

  // A line in the status bar of the window that holds the form, where it has one.
  virtual void ShowStatus(std::string_view text) = 0;

  // A modal question; the index of the answer chosen, none for Cancel. No answers: a plain
  // message with OK.
  virtual std::optional<int> Ask(std::string_view caption, std::string_view text,
                                 std::span<const std::string_view> answers) = 0;

  // Ends a modal run with this result, or closes a modeless form.
  virtual void Close(int result) = 0;

  // Moves the keyboard focus to a control.
  virtual void Focus(int id) = 0;

  // The warning sound of a refused key or action.
  virtual void Beep() = 0;
};

class Presenter {
 public:
  virtual ~Presenter() {
    if (release_) release_();
  }

  // Told once when the presenter goes, so that a host which outlives it lets go of it.
  void OnRelease(std::function<void()> release) { release_ = std::move(release); }

  // The controls exist and the form is empty; fill it. Called once, before the form shows.
  virtual void OnInit() {}

  // A control's command. By default OK and Cancel close with their own id as the result.
  virtual void OnCommand(int id, Notification notification);

  // The host is about to take the form away (a page switch, the window's close box); false keeps
  // it. A Close that the presenter asks for itself does not come here.
  virtual bool OnLeave() { return true; }

  // Called by the host before OnInit, and again with null values when it lets go.
  void Attach(Form* form, FormHost* host) {
    form_ = form;
    host_ = host;
  }
  bool Attached() const { return form_ != nullptr && host_ != nullptr; }

 protected:
  Form& form() const { return *form_; }
  FormHost& host() const { return *host_; }

 private:
  Form* form_ = nullptr;
  FormHost* host_ = nullptr;
  std::function<void()> release_;
};

}  // namespace kavolt::platform::forms
