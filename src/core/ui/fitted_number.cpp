#include "core/ui/fitted_number.h"

#include <QApplication>
#include <QStyle>

#include "coreutil/number_text.h"
#include "platform/ui/qt_text.h"

namespace kavolt::core::ui {
namespace {

// Fewer digits than the shortest exact text needs at most.
constexpr int kMostRoundedDigits = 16;
constexpr std::string_view kTooNarrow = "###";

}  // namespace

std::string FittedNumber(double value, const std::string& whole,
                         const std::function<bool(std::string_view)>& fits) {
  if (fits(whole)) return whole;
  for (int digits = kMostRoundedDigits; digits > 0; --digits) {
    const std::string rounded = coreutil::FormatNumber(value, "*" + std::to_string(digits));
    if (rounded.size() < whole.size() && fits(rounded)) return rounded;
  }
  for (std::string_view marks = kTooNarrow; !marks.empty(); marks.remove_suffix(1)) {
    if (fits(marks)) return std::string(marks);
  }
  return {};
}

void FittingDelegate::initStyleOption(QStyleOptionViewItem* option,
                                      const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QVariant number = index.data(kNumberRole);
  if (!number.isValid()) return;
  const QStyle* style = option->widget != nullptr ? option->widget->style() : QApplication::style();
  // The style keeps this much of the cell free on each side of its text.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
  const int room = option->rect.width() - 2 * margin;
  const QFontMetrics& metrics = option->fontMetrics;
  const std::string whole = platform::ui::ToUtf8(option->text);
  option->text =
      platform::ui::ToQString(FittedNumber(number.toDouble(), whole, [&](std::string_view text) {
        return metrics.horizontalAdvance(platform::ui::ToQString(text)) <= room;
      }));
}

}  // namespace kavolt::core::ui
