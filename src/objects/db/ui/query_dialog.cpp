#include "objects/db/ui/query_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "coreutil/host_link.h"
#include "framework/nu/host.h"
#include "objects/db/source_methods.h"
#include "platform/messages.h"
#include "platform/ui/dialog_frame.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"

namespace kavolt::db::ui {
namespace {

namespace forms = platform::forms;
using platform::ui::ToQString;
using platform::ui::ToUtf8;
using Column = QuerySheet::GridColumn;

enum Page { kSourcePage = 0, kColumnPage = 1 };

struct GridHeading {
  SheetText title;
  int width;
};

constexpr GridHeading kHeadings[] = {
    {SheetText::ColumnName, 120}, {SheetText::Import, 40}, {SheetText::Sort, 60},
    {SheetText::Criteria, 80},    {SheetText::Or, 80},
};
constexpr int kSideHeadingWidth = 40;

// The choices of a Sort cell, in their order in its list.
constexpr std::pair<SheetText, CCaseGrid::Sort> kSortChoices[] = {
    {SheetText::Ascending, CCaseGrid::Sort::Ascending},
    {SheetText::Descending, CCaseGrid::Sort::Descending},
    {SheetText::NotSorted, CCaseGrid::Sort::None},
};

int ChoiceOf(CCaseGrid::Sort sort) {
  if (sort == CCaseGrid::Sort::None) return -1;  // the cell shows nothing
  for (int i = 0; i < static_cast<int>(std::size(kSortChoices)); ++i) {
    if (kSortChoices[i].second == sort) return i;
  }
  return -1;
}

// A cell that a screen reader calls by its text, and while it has none by its row's column and
// its own heading: "Price Criteria".
class GridItem final : public QTableWidgetItem {
 public:
  GridItem(const std::string& text, QString emptyName)
      : QTableWidgetItem(ToQString(text)), emptyName_(std::move(emptyName)) {}

  QVariant data(int role) const override {
    if (role == Qt::AccessibleTextRole && text().isEmpty()) return emptyName_;
    return QTableWidgetItem::data(role);
  }

 private:
  QString emptyName_;
};

QTableWidgetItem* TextItem(const CCaseGrid::Row& row, Column column, const std::string& text,
                           bool editable) {
  auto* item = new GridItem(text, ToQString(row.name) + u' ' +
                                      ToQString(TextOf(kHeadings[static_cast<int>(column)].title)));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                 (editable ? Qt::ItemIsEditable : Qt::NoItemFlags));
  return item;
}

// The grid's maker is this library's code, so it leaves the binder's table with the module, before
// the library is unloaded.
class QueryWindows final : public DbWindows {
 public:
  QueryWindows() {
    platform::ui::RegisterControlFactory(
        kGridClass, [](const forms::ControlTemplate&, QWidget* parent) -> QWidget* {
          return new CaseGridView(parent);
        });
  }
  QueryWindows(const QueryWindows&) = delete;
  QueryWindows& operator=(const QueryWindows&) = delete;
  ~QueryWindows() override { platform::ui::RegisterControlFactory(kGridClass, nullptr); }

  std::optional<bool> RunQueryDialog(DbState& db) override { return ui::RunQueryDialog(db); }
};

}  // namespace

CaseGridView::CaseGridView(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(static_cast<int>(std::size(kHeadings)));
  QStringList titles;
  for (const GridHeading& heading : kHeadings) titles << ToQString(TextOf(heading.title));
  setHorizontalHeaderLabels(titles);
  for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, kHeadings[c].width);
  // The Sort column needs the width of its longest choice, which would be cut in its own.
  QComboBox sort;
  for (const auto& [text, value] : kSortChoices) sort.addItem(ToQString(TextOf(text)));
  sortWidth_ = sort.sizeHint().width();
  verticalHeader()->setFixedWidth(kSideHeadingWidth);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectItems);
  setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
  // Tab and Shift+Tab leave the grid for the page's other controls, as they leave any table; the
  // arrows move among the cells.
  setTabKeyNavigation(false);
  connect(this, &QTableWidget::itemChanged, this,
          [this](QTableWidgetItem* item) { OnItemChanged(item); });
}

void CaseGridView::Attach(QuerySheet& sheet) {
  sheet_ = &sheet;
  Refresh();
}

void CaseGridView::Refresh() {
  if (sheet_ == nullptr) return;
  const std::vector<CCaseGrid::Row>& rows = sheet_->Grid().rows;
  const bool outer = std::exchange(refreshing_, true);
  setRowCount(static_cast<int>(rows.size()));
  QStringList numbers;
  for (int r = 0; r < rowCount(); ++r) {
    const CCaseGrid::Row& row = rows[static_cast<std::size_t>(r)];
    numbers << QString::number(r);
    setItem(r, static_cast<int>(Column::Name), TextItem(row, Column::Name, row.name, false));
    auto* tick = TextItem(row, Column::Import, {}, false);
    tick->setFlags(tick->flags() | Qt::ItemIsUserCheckable);
    tick->setCheckState(row.import ? Qt::Checked : Qt::Unchecked);
    setItem(r, static_cast<int>(Column::Import), tick);
    auto* sort = qobject_cast<QComboBox*>(cellWidget(r, static_cast<int>(Column::Sort)));
    if (sort == nullptr) {
      sort = new QComboBox;
      sort->setObjectName(QStringLiteral("sort%1").arg(r));
      // The keys reach a sort through its cell; Tab does not stop at each row's list.
      sort->setFocusPolicy(Qt::ClickFocus);
      sort->installEventFilter(this);
      for (const auto& [text, value] : kSortChoices) sort->addItem(ToQString(TextOf(text)));
      connect(sort, &QComboBox::activated, this, [this, r](int choice) {
        OnSortChosen(r, choice);
        setFocus(Qt::OtherFocusReason);
      });
      setCellWidget(r, static_cast<int>(Column::Sort), sort);
    }
    const QSignalBlocker blocker(sort);
    sort->setCurrentIndex(ChoiceOf(row.sort));
    setItem(r, static_cast<int>(Column::Sort), TextItem(row, Column::Sort, {}, false));
    setItem(r, static_cast<int>(Column::Criteria),
            TextItem(row, Column::Criteria, row.criteria, true));
    setItem(r, static_cast<int>(Column::Or), TextItem(row, Column::Or, row.alternative, true));
  }
  setVerticalHeaderLabels(numbers);
  refreshing_ = outer;
  FitColumns();
}

// Each column gets the room its heading and its cells need, and as much of its usual width as
// the visible part of the grid leaves: a wider Sort list narrows the others rather than pushing
// the Or column out of sight.
void CaseGridView::FitColumns() {
  const int available = viewport()->width();
  if (available <= 0) return;
  const int count = columnCount();
  std::vector<int> need(static_cast<std::size_t>(count)), want(need.size());
  int needed = 0, wanted = 0;
  for (int c = 0; c < count; ++c) {
    int least = std::max(horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c));
    if (c == static_cast<int>(Column::Sort)) least = std::max(least, sortWidth_);
    const auto i = static_cast<std::size_t>(c);
    need[i] = least;
    want[i] = std::max(least, kHeadings[c].width);
    needed += need[i];
    wanted += want[i];
  }
  const int spare = std::max(available - needed, 0);
  const int stretch = wanted - needed;
  for (int c = 0; c < count; ++c) {
    const auto i = static_cast<std::size_t>(c);
    const int width = wanted <= available || stretch == 0
                          ? want[i]
                          : need[i] + (want[i] - need[i]) * spare / stretch;
    setColumnWidth(c, width);
  }
}

bool CaseGridView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) FitColumns();
  return QTableWidget::viewportEvent(event);
}

// Space, F2, F4 or Alt+Down on a Sort cell opens its list of choices, marked at the cell's choice
// or else at the first, so that the keys move from there and Enter never goes past the list to OK.
void CaseGridView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool opens = key == Qt::Key_Space || key == Qt::Key_F2 || key == Qt::Key_F4 ||
                     (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) != 0);
  auto* sort = qobject_cast<QComboBox*>(cellWidget(currentRow(), currentColumn()));
  if (opens && sort != nullptr) {
    sort->setFocus(Qt::OtherFocusReason);
    sort->showPopup();
    sort->view()->setCurrentIndex(sort->model()->index(std::max(sort->currentIndex(), 0), 0));
    return;
  }
  QTableWidget::keyPressEvent(event);
}

// Tab in a row's list of sorts leaves the grid as Tab in the grid does.
bool CaseGridView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched) != nullptr) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      setFocus(Qt::OtherFocusReason);
      focusNextPrevChild(key == Qt::Key_Tab);
      return true;
    }
  }
  return QTableWidget::eventFilter(watched, event);
}

void CaseGridView::OnItemChanged(QTableWidgetItem* item) {
  if (refreshing_ || sheet_ == nullptr) return;
  const int row = item->row();
  const auto& rows = sheet_->Grid().rows;
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  switch (static_cast<Column>(item->column())) {
    case Column::Import:
      if ((item->checkState() == Qt::Checked) != rows[static_cast<std::size_t>(row)].import) {
        sheet_->ToggleImport(row);
      }
      break;
    case Column::Criteria:
    case Column::Or: {
      // The item is changing, so it shows the condition in place rather than being replaced.
      const auto column = static_cast<Column>(item->column());
      sheet_->EndConditionEdit(row, column, ToUtf8(item->text()));
      const CCaseGrid::Row& changed = sheet_->Grid().rows[static_cast<std::size_t>(row)];
      const bool outer = std::exchange(refreshing_, true);
      item->setText(ToQString(column == Column::Criteria ? changed.criteria : changed.alternative));
      refreshing_ = outer;
      break;
    }
    default:
      break;
  }
}

void CaseGridView::OnSortChosen(int row, int choice) {
  if (sheet_ == nullptr || choice < 0 || choice >= static_cast<int>(std::size(kSortChoices))) {
    return;
  }
  sheet_->ChooseSort(row, kSortChoices[choice].second);
  Refresh();
}

QueryDialog::QueryDialog(DbState& db, QWidget* parent) : QDialog(parent), sheet_(db, *this) {
  setWindowTitle(ToQString(TextOf(SheetText::Caption)));
  platform::ui::ShowAsDialog(*this);
  pages_ = new QStackedWidget(this);
  sourcePanel_ = new platform::ui::FormPanel(kSourcePageTemplate, sourceForm_, sourcePage_, *this);
  columnPanel_ = new platform::ui::FormPanel(kColumnPageTemplate, columnForm_, columnPage_, *this);
  for (platform::ui::FormPanel* panel : {sourcePanel_, columnPanel_}) {
    panel->setMinimumSize(panel->size());  // a page has the size of its template
    pages_->addWidget(panel);
  }
  grid_ = dynamic_cast<CaseGridView*>(columnPanel_->Control(kGrid));
  columnPage_.OnGridChanged([this] {
    if (grid_ != nullptr) grid_->Refresh();
  });

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("pages"));
  tabs_->addTab(ToQString(kSourcePageTemplate.caption));
  tabs_->addTab(ToQString(kColumnPageTemplate.caption));
  tabs_->setDrawBase(true);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int page) { SwitchTo(page); });
  // Ctrl+Tab and Ctrl+Page Down go to the next page, with Shift or Page Up back, wherever the
  // keys are in the dialog, as in every dialog of pages.
  const auto turn = [this](int step) {
    tabs_->setCurrentIndex((tabs_->currentIndex() + step + tabs_->count()) % tabs_->count());
  };
  for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                   {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                   {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [turn, step] { turn(step); });
  }

  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName(platform::ui::ControlName(forms::kOk));
  ok_->setDefault(true);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(platform::ui::ControlName(forms::kCancel));
  connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setFont(sourcePanel_->font());

  sourcePanel_->Start();
  if (grid_ != nullptr) grid_->Attach(sheet_);
  sheet_.ActivateSourcePage();
  ShowButtons();
  platform::ui::RegisterForScreenshot(*this, "query-dialog");
}

QueryDialog::~QueryDialog() {
  columnPanel_->Stop();
  sourcePanel_->Stop();
}

void QueryDialog::ShowButtons() { ok_->setEnabled(sheet_.OkEnabled()); }

// A page may refuse to be left; the tabs then stay where they were.
void QueryDialog::SwitchTo(int page) {
  if (page == page_) return;
  platform::ui::FormPanel* leaving = page_ == kSourcePage ? sourcePanel_ : columnPanel_;
  if (!leaving->Leave()) {
    const QSignalBlocker blocker(tabs_);
    tabs_->setCurrentIndex(page_);
    return;
  }
  page_ = page;
  if (page == kColumnPage) {
    columnPanel_->Start();
    columnPage_.Activate();
  } else {
    sheet_.ActivateSourcePage();
  }
  const bool keysOnLeavingPage = leaving->isAncestorOf(QApplication::focusWidget());
  pages_->setCurrentIndex(page);
  ShowButtons();
  // Keys that were on the page that went go to the first control of the page that came.
  if (!keysOnLeavingPage) return;
  QWidget* shown = pages_->currentWidget();
  for (QWidget* next = shown->nextInFocusChain(); next != shown; next = next->nextInFocusChain()) {
    if (shown->isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
        (next->focusPolicy() & Qt::TabFocus) != 0) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void QueryDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F1) return QDialog::keyPressEvent(event);
  sheet_.Help(page_ == kSourcePage ? SheetPage::Source : SheetPage::Columns);
}

void QueryDialog::accept() {
  if (!sheet_.OkEnabled() || !sheet_.Confirm()) return;
  QDialog::accept();
}

void QueryDialog::reject() {
  sheet_.Cancel();
  QDialog::reject();
}

void QueryDialog::ShowMessage(std::string_view text, std::string_view caption) {
  platform::AskUser(caption, text, {});
}

// The host shows the topic; the sheet speaks for no script object there, hence context 0.
void QueryDialog::ShowHelp(int topic) {
  const coreutil::HostLink host(0, nu::Host().Callback());
  host.Send(abi::Request::ShowHelp, nullptr, topic);
}

void QueryDialog::AddDataSource() {
  if (const std::optional<std::string> failure = ManageDataSources()) {
    ShowMessage(*failure, TextOf(SheetText::Error));
  }
}

std::optional<int> QueryDialog::Ask(std::string_view caption, std::string_view text,
                                    std::span<const std::string_view> answers) {
  return platform::AskUser(caption, text, answers);
}

void QueryDialog::Focus(int id) {
  platform::ui::FormPanel* panel = page_ == kSourcePage ? sourcePanel_ : columnPanel_;
  if (QWidget* control = panel->Control(id)) control->setFocus(Qt::OtherFocusReason);
}

void QueryDialog::Beep() { platform::ui::Beep(); }

std::unique_ptr<DbWindows> MakeQueryWindows() { return std::make_unique<QueryWindows>(); }

std::optional<bool> RunQueryDialog(DbState& db) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return std::nullopt;
  QueryDialog dialog(db, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace kavolt::db::ui
