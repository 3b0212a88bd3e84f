// A number as a cell too narrow for it shows it, as spreadsheets do: rounded to the digits that
// fit, never cut in the middle, so that what shows is the value, only less exactly. The cell's
// editor, its tip and screen readers keep the whole value.
#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <string_view>

namespace kavolt::core::ui {

// What a cell shows of `value`, whose whole text is `whole`: the whole text where it fits, else
// the most significant digits that fit, else marks that say the cell is too narrow.
std::string FittedNumber(double value, const std::string& whole,
                         const std::function<bool(std::string_view)>& fits);

// The role under which a table's model gives a cell's number; none for a text or an empty cell.
inline constexpr int kNumberRole = Qt::UserRole + 1;

// Draws the numbers of a table as they fit their cells.
class FittingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace kavolt::core::ui
