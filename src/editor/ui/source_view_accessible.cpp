#include "editor/ui/source_view_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "editor/ui/source_view.h"
#include "platform/ui/accessible_factory.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {
namespace {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

// The view's text as the screen reader counts it: the lines, in characters of the outside text,
// each but the last followed by one line feed, whatever the file's line ends.
class TextMap {
 public:
  explicit TextMap(CodeEditView& engine) : engine_(engine) {
    const std::int32_t lines = engine.GetLineCount();
    for (std::int32_t line = 0; line < lines; ++line) {
      starts_.push_back(static_cast<int>(text_.size()));
      text_ += LineText(line, engine.GetLineLength(line));
      if (line + 1 < lines) text_ += u'\n';
    }
    if (starts_.empty()) starts_.push_back(0);
  }

  const QString& Text() const { return text_; }

  int OffsetOf(TextPos position) const {
    const TextPos place = engine_.ClampPosition(position);
    return starts_[static_cast<std::size_t>(place.line)] +
           static_cast<int>(LineText(place.line, place.column).size());
  }

  TextPos PositionOf(int offset) const {
    offset = std::clamp(offset, 0, static_cast<int>(text_.size()));
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const auto line = static_cast<std::int32_t>(after - starts_.begin() - 1);
    const QString before = text_.mid(starts_[static_cast<std::size_t>(line)],
                                     offset - starts_[static_cast<std::size_t>(line)]);
    const std::optional<std::string> bytes = engine_.FromOutsideText(ToUtf8(before));
    return {bytes ? static_cast<std::int32_t>(bytes->size()) : 0, line};
  }

 private:
  QString LineText(std::int32_t line, std::int32_t columns) const {
    return ToQString(engine_.ToOutsideText(
        engine_.GetLineText(line).substr(0, static_cast<std::size_t>(std::max(columns, 0)))));
  }

  CodeEditView& engine_;
  QString text_;
  std::vector<int> starts_;
};

bool IsWordCharacter(QChar character) { return character.isLetterOrNumber() || character == u'_'; }

// The piece of `text` of the kind `boundary` that holds `offset`, as [start, end).
std::pair<int, int> PieceAt(const QString& text, int offset,
                            QAccessible::TextBoundaryType boundary) {
  const int size = static_cast<int>(text.size());
  offset = std::clamp(offset, 0, size);
  switch (boundary) {
    case QAccessible::CharBoundary: {
      if (offset == size) return {size, size};
      const int length = text[offset].isHighSurrogate() && offset + 1 < size ? 2 : 1;
      return {offset, offset + length};
    }
    case QAccessible::WordBoundary: {
      // A word runs with the blanks after it, as screen readers step by words.
      int start = offset;
      int end = offset;
      if (end < size && IsWordCharacter(text[end])) {
        while (start > 0 && IsWordCharacter(text[start - 1])) --start;
        while (end < size && IsWordCharacter(text[end])) ++end;
      } else if (end < size) {
        ++end;
      }
      while (end < size && text[end] == u' ') ++end;
      return {start, end};
    }
    case QAccessible::NoBoundary:
      return {0, size};
    default: {  // a sentence, a paragraph or a line are a line here, with its line feed
      const int start = offset == 0 ? 0 : static_cast<int>(text.lastIndexOf(u'\n', offset - 1)) + 1;
      const int feed = static_cast<int>(text.indexOf(u'\n', offset));
      return {start, feed < 0 ? size : feed + 1};
    }
  }
}

class SourceViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit SourceViewAccessible(SourceView* view)
      : QAccessibleWidget(view, QAccessible::EditableText), view_(*view) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return FileName();
    if (kind == QAccessible::Value) return Map().Text();
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = Engine().CanEdit();
    state.readOnly = !Engine().CanEdit();
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  // QAccessibleTextInterface.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Engine().HasSelection()) return;
    const TextMap map = Map();
    const TextRange range = Engine().GetSelection();
    *start = map.OffsetOf(range.start);
    *end = map.OffsetOf(range.end);
  }
  int selectionCount() const override { return Engine().HasSelection() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Engine().MoveCaretTo(Engine().GetCaret());
  }
  void setSelection(int, int start, int end) override {
    const TextMap map = Map();
    Engine().SetSelection(map.PositionOf(start), map.PositionOf(end));
    Engine().EnsureVisible(Engine().GetCaret());
  }
  int cursorPosition() const override { return Map().OffsetOf(Engine().GetCaret()); }
  void setCursorPosition(int position) override {
    Engine().MoveCaretTo(Map().PositionOf(position));
  }
  QString text(int start, int end) const override {
    const QString all = Map().Text();
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    end = end < 0 ? static_cast<int>(all.size())
                  : std::clamp(end, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    const QString all = Map().Text();
    const auto [here, unused] = PieceAt(all, offset, boundary);
    if (here == 0) return Piece(all, {0, 0}, start, end);
    return Piece(all, PieceAt(all, here - 1, boundary), start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    const QString all = Map().Text();
    const auto [unused, there] = PieceAt(all, offset, boundary);
    if (there >= all.size()) return Piece(all, {there, there}, start, end);
    return Piece(all, PieceAt(all, there, boundary), start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    const QString all = Map().Text();
    return Piece(all, PieceAt(all, offset, boundary), start, end);
  }
  int characterCount() const override { return static_cast<int>(Map().Text().size()); }
  QRect characterRect(int offset) const override {
    const TextPos position = Map().PositionOf(offset);
    const Point point = Engine().PositionToPoint(position);
    const CellSize cell = view_.GetCellSize();
    const QPoint corner = view_.viewport()->mapToGlobal(QPoint(point.x, point.y));
    return {corner, QSize(cell.width, cell.height)};
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = view_.viewport()->mapFromGlobal(point);
    return Map().OffsetOf(Engine().PointToPosition({local.x(), local.y()}, true));
  }
  void scrollToSubstring(int start, int) override {
    Engine().EnsureVisible(Map().PositionOf(start));
  }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  CodeEditView& Engine() const { return view_.Engine(); }
  TextMap Map() const { return TextMap(Engine()); }
  QString FileName() const {
    const std::filesystem::path& path = view_.Document().PathName();
    return ToQString(path.empty() ? view_.Document().Title() : path.filename().string());
  }
  static QString Piece(const QString& all, std::pair<int, int> range, int* start, int* end) {
    *start = range.first;
    *end = range.second;
    return all.mid(range.first, range.second - range.first);
  }

  SourceView& view_;
};

QAccessibleInterface* MakeSourceViewAccessible(const QString&, QObject* object) {
  auto* view = dynamic_cast<SourceView*>(object);
  return view != nullptr ? new SourceViewAccessible(view) : nullptr;
}

// Where the old and the new text differ: the length of their common start and end.
std::pair<int, int> CommonEnds(const QString& before, const QString& after) {
  const int shorter = static_cast<int>(std::min(before.size(), after.size()));
  int head = 0;
  while (head < shorter && before[head] == after[head]) ++head;
  int tail = 0;
  while (tail < shorter - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  return {head, tail};
}

}  // namespace

void InstallSourceViewAccessibility() {
  platform::ui::InstallAccessibleFactory(MakeSourceViewAccessible);
}

void AnnounceChanges(SourceView& view, SpokenState& spoken) {
  if (!QAccessible::isActive()) return;
  const TextMap map(view.Engine());
  if (map.Text() != spoken.text) {
    const auto [head, tail] = CommonEnds(spoken.text, map.Text());
    const QString removed = spoken.text.mid(head, spoken.text.size() - head - tail);
    const QString inserted = map.Text().mid(head, map.Text().size() - head - tail);
    if (!removed.isEmpty()) {
      QAccessibleTextRemoveEvent event(&view, head, removed);
      QAccessible::updateAccessibility(&event);
    }
    if (!inserted.isEmpty()) {
      QAccessibleTextInsertEvent event(&view, head, inserted);
      QAccessible::updateAccessibility(&event);
    }
    spoken.text = map.Text();
  }
  int start = 0;
  int end = 0;
  if (view.Engine().HasSelection()) {
    const TextRange range = view.Engine().GetSelection();
    start = map.OffsetOf(range.start);
    end = map.OffsetOf(range.end);
  }
  if (start != spoken.selectionStart || end != spoken.selectionEnd) {
    QAccessibleTextSelectionEvent event(&view, start, end);
    QAccessible::updateAccessibility(&event);
    spoken.selectionStart = start;
    spoken.selectionEnd = end;
  }
  if (const int caret = map.OffsetOf(view.Engine().GetCaret()); caret != spoken.caret) {
    QAccessibleTextCursorEvent event(&view, caret);
    QAccessible::updateAccessibility(&event);
    spoken.caret = caret;
  }
}

}  // namespace kavolt::editor::ui
