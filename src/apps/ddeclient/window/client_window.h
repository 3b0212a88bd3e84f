// The client's window: its dialog, the data timer, the faces and the about box.
#pragma once

#include <QTimer>
#include <memory>

#include "apps/ddeclient/client_presenter.h"
#include "platform/forms/form.h"
#include "platform/ui/form_binder.h"

namespace kavolt::ddeclient {

class ClientWindow {
 public:
  // `clock` is the tick count that the data's time column counts from.
  explicit ClientWindow(DataGenerator::Clock clock = {});
  ClientWindow(const ClientWindow&) = delete;
  ClientWindow& operator=(const ClientWindow&) = delete;

  // Runs the dialog until it closes, which ends the conversation.
  int Run();
  // Shows the dialog and returns, for a test to drive it.
  void Open();

  platform::ui::FormDialog& Dialog() { return *dialog_; }
  CDdeConversation& Conversation() { return conversation_; }
  CDdeClientDlg& Presenter() { return presenter_; }
  platform::forms::Form& Form() { return form_; }

 private:
  void ShowAbout();

  CDdeConversation conversation_;
  DataGenerator generator_;
  CDdeClientDlg presenter_;
  platform::forms::Form form_;
  std::unique_ptr<platform::ui::FormDialog> dialog_;
  QTimer timer_;
  QTimer watch_;  // for a goodbye from the application
};

// The faces of the dialog and the about box, drawn here.
void RegisterFaces();

}  // namespace kavolt::ddeclient
