// The window of a combo cell editor: a drop-down list whose entries the item draws.
#pragma once

#include <QComboBox>

#include "controls/owner_combo.h"

namespace kavolt::controls::ui {

class ComboEditor final : public QComboBox, public ComboWindow {
 public:
  ComboEditor(COwnerCombo& logic, const Rect& cell, QWidget* parent);
  ~ComboEditor() override;

  void SetItemHeight(int item, int height) override;
  void ResizeOnTop(int width, int height) override;
  void InsertString(int index, const std::string& text) override;
  void SetFont(const FontDescription& font) override;
  void Show() override;
  void Hide() override;
  void ShowDropDown() override;
  void Focus() override;
  int CurrentSelection() const override;
  void SetCurrentSelection(int index) override;

  void hidePopup() override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ChooseEntryAt(const QPoint& global);
  bool TakeMarkedEntryOnTab();

  COwnerCombo& logic_;
  int cellHeight_;
  int entryHeight_ = 0;
  // The list opens on the press of a click in the grid; the release of that click is no choice.
  bool awaitingOpeningRelease_ = false;
  bool watchingList_ = false;
  QPoint openedAt_;  // where the pointer was when the list opened
};

}  // namespace kavolt::controls::ui
