#include "core/ui/matrix_dimensions.h"

#include <string>

#include "core/project/matrix.h"
#include "coreutil/number_text.h"
#include "platform/ui/dialog_frame.h"
#include "platform/ui/form_binder.h"

namespace kavolt::core::ui {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;

constexpr int kStatic = -1;

constexpr forms::ControlTemplate kControls[] = {
    {kStatic, ControlKind::Label, "&Rows:", 0, {7, 9, 40, 8}},
    {MatrixDimensionsPresenter::kRows,
     ControlKind::Edit,
     "",
     forms::style::kNumber,
     {50, 7, 60, 12}},
    {kStatic, ControlKind::Label, "&Columns:", 0, {7, 27, 40, 8}},
    {MatrixDimensionsPresenter::kColumns,
     ControlKind::Edit,
     "",
     forms::style::kNumber,
     {50, 25, 60, 12}},
    {forms::kOk, ControlKind::DefaultButton, "OK", 0, {122, 7, 50, 14}},
    {forms::kCancel, ControlKind::Button, "Cancel", 0, {122, 24, 50, 14}},
};

constexpr forms::DialogTemplate kDialog{
    "Matrix Dimensions", {179, 46}, {"MS Sans Serif", 8}, kControls};

std::optional<int> Count(const std::string& text) {
  const auto number = coreutil::ParseNumber(text);
  if (!number || *number < 1 || *number > Cells::kMaxCount ||
      *number != static_cast<int>(*number)) {
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

}  // namespace

const forms::DialogTemplate& MatrixDimensionsDialog() { return kDialog; }

void MatrixDimensionsPresenter::OnInit() {
  form().SetText(kRows, std::to_string(size.rows));
  form().SetText(kColumns, std::to_string(size.columns));
}

void MatrixDimensionsPresenter::OnCommand(int id, forms::Notification notification) {
  if (id == forms::kOk && notification == forms::Notification::Clicked) {
    const auto rows = Count(form().Text(kRows));
    const auto columns = Count(form().Text(kColumns));
    if (!rows || !columns || !Matrix::IsPossibleSize(*rows, *columns)) {
      host().Ask({}, "A matrix cannot have that many rows and columns.", {});
      host().Focus(rows ? kColumns : kRows);
      return;
    }
    size = {*rows, *columns};
  }
  Presenter::OnCommand(id, notification);
}

std::optional<MatrixDimensions> AskMatrixDimensions(int rows, int columns, QWidget* parent) {
  forms::Form form;
  MatrixDimensionsPresenter presenter({rows, columns});
  platform::ui::FormDialog dialog(kDialog, form, presenter, parent);
  platform::ui::ShowAsDialog(dialog);
  if (dialog.RunModal() != forms::kOk) return std::nullopt;
  return presenter.size;
}

}  // namespace kavolt::core::ui
