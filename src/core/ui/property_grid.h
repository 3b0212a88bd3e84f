// The core's property grid: one row a setting, each row an item that says how it is shown and
// edited. The grid owns its items and closes an item's editor before the item goes. The items,
// their cell editors and dialogs are those of the property controls (controls/), which makes this
// grid the one part of the core that includes a component's headers.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/dialogs.h"
#include "controls/owner_combo.h"
#include "controls/property.h"

namespace kavolt::core::ui {

class PropertyGrid final : public QWidget, public controls::ParentWindow {
 public:
  explicit PropertyGrid(QWidget* parent = nullptr);
  ~PropertyGrid() override;

  // Takes the item over; answers its row.
  int AddRow(std::string label, controls::CProperty* item);
  void RemoveRow(int row);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  controls::CProperty* Item(int row) const { return rows_[std::size_t(row)].item.get(); }
  const std::string& Label(int row) const { return rows_[std::size_t(row)].label; }
  QRect ValueRect(int row) const;

  // Opens the row's editor, popup or dialog; `at` is where the user clicked, if it was a click.
  void BeginEdit(int row, std::optional<QPoint> at = std::nullopt);
  QWidget* Editor() const { return editor_; }

  // The row that the keys act on, or -1; the value of a row as the grid shows it.
  int SelectedRow() const { return selectedRow_; }
  std::string ValueText(int row) const;

  // Told with the row whenever an edit of it has ended, whatever became of its value.
  std::function<void(int row)> onEdited;

  // The messages that the editors posted, as the grid took them.
  const std::vector<std::pair<controls::GridMessage, controls::CProperty*>>& Received() const {
    return received_;
  }

  QSize sizeHint() const override;

  void Post(controls::GridMessage message, controls::CProperty* item,
            controls::COwnerCombo* editor) override;
  std::unique_ptr<controls::ComboWindow> CreateComboWindow(controls::COwnerCombo& editor,
                                                           const controls::Rect& cell,
                                                           std::uint32_t id) override;
  std::optional<controls::FontDescription> Font() const override;
  int PixelsPerInchY() const override;
  controls::Point ClientToScreen(controls::Point point) const override;
  void MenuCommand(std::uint32_t command) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    std::string label;
    std::unique_ptr<controls::CProperty> item;
  };

  int RowTop(int row) const;
  int RowHeight(int row) const;
  int RowAt(int y) const;
  void PaintRow(QPainter& painter, int row);
  void Take(controls::GridMessage message, controls::CProperty* item);
  // Ends the open edit; with `commit` the editor's text is handed to the item.
  void CloseEditor(bool commit);
  void EndEdit(bool commit);
  void OpenTextEditor(int row, controls::enEditType type);
  void FinishEdit(controls::CProperty* item, const int* value, const char* text);
  void EditNext(int row);
  // The row after (or before) `row` whose value is edited in the grid, or -1.
  int EditableRowAfter(int row, int step) const;
  void SelectRow(int row);
  // Tells screen readers that the row shows another value, or has the keyboard now.
  void Announce(int row, int event) const;
  // Tells screen readers what became of the value of the row whose edit has ended.
  void AnnounceValue(int row);

  std::vector<Row> rows_;
  int editRow_ = -1;
  int selectedRow_ = -1;
  std::unique_ptr<controls::COwnerCombo> comboEditor_;
  QWidget* editor_ = nullptr;
  controls::CProperty* menuItem_ = nullptr;
  // The value's text as the row showed it when its edit began.
  std::string toldText_;
  std::vector<std::pair<controls::GridMessage, controls::CProperty*>> received_;
};

// Lets screen readers find each row of a grid by its label.
void InstallGridAccessibility();

}  // namespace kavolt::core::ui
