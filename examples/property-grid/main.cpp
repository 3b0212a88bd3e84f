// A window with a property grid that holds one item of each kind. Each edit that ends prints its
// row on a line: the label, the value as a signed integer, the value's text as scripts read it (an
// integer value, a colour among them, in its unsigned 32-bit form, which reads back as the same
// value), and whether the row is now marked as changed, with a tab between them.
#include <QApplication>
#include <QScrollArea>
#include <iostream>

#include "core/core.h"
#include "every_kind.h"
#include "platform/ui/focus_looks.h"
#include "platform/ui/message_boxes.h"

namespace {

using kavolt::core::ui::PropertyGrid;

void Report(const PropertyGrid& grid, int row) {
  const kavolt::controls::CProperty& item = *grid.Item(row);
  std::string text;
  item.GetValue(text);
  std::cout << grid.Label(row) << '\t' << item.GetValue() << '\t' << text << '\t'
            << (item.IsDirty() ? "changed" : "unchanged") << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  kavolt::platform::ui::ShowFocusPlainly(application);
  const kavolt::platform::ui::MessageBoxScope messages("Property grid");
  kavolt::core::Core core;  // the colours of the palette and the fonts' names come from the core
  auto* grid = new PropertyGrid;
  kavolt::examples::AddEveryKindOfItem(*grid);
  grid->onEdited = [grid](int row) { Report(*grid, row); };
  QScrollArea window;
  window.setWindowTitle("Property grid");
  window.setWidget(grid);
  window.setWidgetResizable(true);
  window.resize(grid->sizeHint().width() + 24, grid->sizeHint().height() + 4);
  window.show();
  return QApplication::exec();
}
