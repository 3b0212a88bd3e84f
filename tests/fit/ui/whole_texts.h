// A check that a window's labels, buttons and check boxes show their texts whole and apart.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <optional>
#include <utility>
#include <vector>

namespace kavolt::fit::ui {

// The room a control leaves for its text, or none for a control without a text of its own.
inline std::optional<int> TextRoom(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control))
    return label->contentsRect().width() - 2 * label->margin();
  const auto* button = qobject_cast<const QAbstractButton*>(&control);
  if (button == nullptr) return std::nullopt;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
  const QRect room = button->style()->subElementRect(
      check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
  return room.width();
}

// Labels side by side (the headings over the columns) keep their texts apart.
inline void ExpectLabelsApart(const QWidget& page) {
  std::vector<std::pair<QRect, QString>> spans;
  for (const QLabel* label : page.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    const int width = label->fontMetrics().horizontalAdvance(label->text());
    const QRect span(label->contentsRect().topLeft() + label->pos(),
                     QSize(width, label->contentsRect().height()));
    for (const auto& [other, text] : spans)
      EXPECT_FALSE(span.intersects(other))
          << label->text().toStdString() << " on " << text.toStdString();
    spans.emplace_back(span, label->text());
  }
}

// Every shown label, button and check box of a page or dialog shows its whole text.
inline void ExpectWholeTexts(const QWidget& page) {
  ExpectLabelsApart(page);
  for (const QWidget* control : page.findChildren<QWidget*>()) {
    if (!control->isVisible()) continue;
    const auto room = TextRoom(*control);
    if (!room) continue;
    const auto* label = qobject_cast<const QLabel*>(control);
    QString text =
        label != nullptr ? label->text() : qobject_cast<const QAbstractButton*>(control)->text();
    text.remove('&');
    if (text.isEmpty()) continue;
    EXPECT_LE(control->fontMetrics().horizontalAdvance(text), *room) << text.toStdString();
  }
}

}  // namespace kavolt::fit::ui
