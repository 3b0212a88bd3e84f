// The code editor's part in the application's event loop. Once the editor's library is loaded,
// what the window system sends goes to the editor before it is delivered, and when the loop has
// handled it and is about to wait, the editor runs its idle pass.
#pragma once

#include <QObject>

#include "core/core.h"

namespace kavolt::core::ui {

class EditorLoop final : public QObject {
 public:
  explicit EditorLoop(Core& core);

  // Idle passes run so far.
  int IdlePasses() const { return idlePasses_; }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  void AboutToWait();
  void RunIdle();

  Core& core_;
  bool sentSinceIdle_ = false;  // the window system sent something since the last pass
  bool idlePending_ = false;
  bool inIdle_ = false;
  int idlePasses_ = 0;
};

}  // namespace kavolt::core::ui
