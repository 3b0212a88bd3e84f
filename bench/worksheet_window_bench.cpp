#include <QScrollBar>

#include "comparison.h"
#include "core/project/dataset.h"
#include "core/project/project.h"
#include "core/ui/app.h"
#include "support/sandbox.h"
#include "windows.h"

namespace kavolt::bench {
namespace {

using benchmark::State;

// Opens a worksheet of `rows` rows in its window of the main frame, shows its top, scrolls to its
// bottom, and closes the window again (the worksheet stays).
Measurement OpenAndScroll(int rows) {
  return [rows](State& state) {
    EnsureApplication();
    test::Sandbox sandbox;
    core::ui::CKavoltApp app({.userFolder = sandbox.Folder() / "user"});
    if (!app.InitInstance()) return state.SkipWithError("the application did not start");
    core::ui::CMainFrame& frame = *app.MainFrame();
    core::Worksheet& sheet = *app.GetCore().GetProject().AddWorksheet("Data1");
    sheet.AddColumn("A");
    core::Dataset& data = *sheet.AddColumn("B");
    for (int row = 0; row < rows; ++row) data.SetNumber(row, row * 0.5);
    for (auto _ : state) {
      frame.SyncWindows();
      core::ui::CChildFrame* child = frame.FrameOf(sheet);
      auto& view = static_cast<core::ui::CKUWksView&>(child->View());
      view.viewport()->repaint();
      view.scrollToBottom();
      view.viewport()->repaint();
      benchmark::DoNotOptimize(view.Model().CellsRead());
      child->DetachWindow();
      delete child;
    }
  };
}

const Comparison kOpen("worksheet window: open and scroll 1,000,000 rows", OpenAndScroll(1'000'000),
                       "the same for 1,000 rows", OpenAndScroll(1'000), 2);

}  // namespace
}  // namespace kavolt::bench
