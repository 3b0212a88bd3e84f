#include "editor/ui/printing.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <utility>

#include "editor/ui/cell_painting.h"
#include "editor/ui/source_view.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {

using platform::ui::ToQString;

namespace {

// One row of the display list as the printer draws it, the text clipped at the right margin.
void PrintRow(QPainter& painter, const DisplayRow& row, const QFont& font, int cellWidth) {
  const int baseline = row.top + QFontMetrics(font, painter.device()).ascent();
  for (const TextRun& run : row.runs) {
    QFont face = font;
    face.setBold(run.bold);
    face.setItalic(run.italic);
    painter.setFont(face);
    painter.setPen(FromColourRef(run.colour));
    DrawRunCells(painter, run, baseline, cellWidth);
  }
}

// The view's font for the printer at the point size it has on screen. A font kept in screen pixels
// (as a chosen one is) would otherwise be that many of the printer's far smaller dots.
QFont PrinterFont(const SourceView& view, QPrinter& printer) {
  QFont font = view.font();
  if (font.pixelSize() > 0) {
    constexpr double kPointsPerInch = 72.0;
    font.setPointSizeF(font.pixelSize() * kPointsPerInch / std::max(view.logicalDpiY(), 1));
  }
  return QFont(font, &printer);
}

// The pages the user asked for, numbered from 0: all of them, or the range the print dialog
// gave, cut to the pages there are.
std::pair<int, int> ChosenPages(const QPrinter& printer, int pageCount) {
  if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1) {
    return {0, pageCount - 1};
  }
  const int last = printer.toPage() < 1 ? pageCount : std::min(printer.toPage(), pageCount);
  return {printer.fromPage() - 1, last - 1};
}

QRect ToQRect(const PageRect& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

}  // namespace

int PrintView(SourceView& view, QPrinter& printer, const PageMargins& margins, bool selectionOnly) {
  printer.setFullPage(true);
  const QFont font = PrinterFont(view, printer);
  const QFontMetrics metrics(font, &printer);
  const CodeEditView& engine = view.Engine();
  PrintJob job;
  job.paper = {0, 0, printer.width(), printer.height()};
  job.dotsPerInch = printer.resolution();
  job.lineHeight = std::max(metrics.height(), 1);
  job.lastLine = engine.GetLineCount() - 1;
  if (selectionOnly && engine.HasSelection()) {
    job.firstLine = engine.GetSelection().start.line;
    job.lastLine = engine.GetSelection().end.line;
  }
  const PageLayout layout = Paginate(job, margins);
  const QRect text = ToQRect(layout.text);
  const int cellWidth = std::max(metrics.horizontalAdvance(QLatin1Char('x')), 1);
  if (text.width() < cellWidth || text.height() < job.lineHeight) return kNoRoomForText;
  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  const int tabSize = engine.GetTabSize();
  view.BeginPrinting({cellWidth, job.lineHeight}, {text.width(), text.height()});
  view.Engine().SetTabSize(tabSize);
  const auto [firstPage, lastPage] = ChosenPages(printer, layout.PageCount());
  for (int page = firstPage; page <= lastPage; ++page) {
    if (page > firstPage) printer.newPage();
    const auto [first, last] = layout.LinesOf(page);
    view.Engine().ScrollToLine(first);
    const DisplayList list = view.Engine().Paint(0, last - first);
    painter.save();
    painter.setClipRect(text);
    painter.translate(text.topLeft());
    for (const DisplayRow& row : list.rows) {
      if (row.line >= first && row.line <= last) PrintRow(painter, row, font, cellWidth);
    }
    painter.restore();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(ToQRect(layout.FooterBand()), Qt::AlignHCenter | Qt::AlignBottom,
                     ToQString(FooterText(page + 1, layout.PageCount())));
  }
  painter.end();
  view.EndPrinting();
  view.Engine().SetTabSize(tabSize);
  return layout.PageCount();
}

}  // namespace kavolt::editor::ui
