// A modal list of words under a point of the screen, with a tip window beside it that shows the
// selected word whole.
#pragma once

#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace kavolt::editor::ui {

class TipWindow : public QWidget {
 public:
  explicit TipWindow(QWidget* owner);
  // Shows the text at the point, in a small font, on top without taking the focus.
  void ShowText(const QString& text, QPoint point, int listWidth, const QFont& listFont);
  const QString& Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QFont font_;
};

class PopupList : public QDialog {
 public:
  PopupList(QPoint anchor, int lineHeight, std::vector<std::string> words,
            QWidget* parent = nullptr);
  // The word chosen, once the dialog ended with Accepted.
  const std::string& Chosen() const { return chosen_; }
  QListWidget& List() { return *list_; }
  TipWindow& Tip() { return *tip_; }
  // What the timer does every half second.
  void FollowSelection();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose();

  QPoint anchor_;
  int lineHeight_;
  QListWidget* list_;
  TipWindow* tip_;
  QTimer timer_;
  std::string chosen_;
  bool tracking_ = true;
};

}  // namespace kavolt::editor::ui
