// The dialog that asks for a matrix's numbers of rows and columns.
#pragma once

#include <optional>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

class QWidget;

namespace kavolt::core::ui {

struct MatrixDimensions {
  int rows = 0;
  int columns = 0;
};

// Shows the current size; OK takes only a size that a matrix can have.
class MatrixDimensionsPresenter : public platform::forms::Presenter {
 public:
  enum Control : int { kRows = 1001, kColumns = 1002 };

  explicit MatrixDimensionsPresenter(MatrixDimensions current) : size(current) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

  MatrixDimensions size;
};

const platform::forms::DialogTemplate& MatrixDimensionsDialog();

// None when the user cancels.
std::optional<MatrixDimensions> AskMatrixDimensions(int rows, int columns, QWidget* parent);

}  // namespace kavolt::core::ui
