#include "editor/ui/workspace_pane.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QStyle>
#include <functional>
#include <string>

#include "editor/debug/workspace_order.h"
#include "editor/doc/core_services.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/ui/menu_builder.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"

namespace kavolt::editor::ui {
namespace {

using platform::ui::ToQString;
using platform::ui::ToUtf8;

namespace fs = std::filesystem;
using abi::ElementHandle;
using abi::kCommandHandled;
using abi::kCommandNotHandled;

constexpr int kElementRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr std::size_t kMaxChildren = 4096;
constexpr int kFolderDepth = 1;

ElementHandle ElementOf(const QTreeWidgetItem* item) {
  return item != nullptr ? static_cast<ElementHandle>(item->data(0, kElementRole).toULongLong())
                         : 0;
}
int KindOf(const QTreeWidgetItem* item) {
  return item != nullptr ? item->data(0, kKindRole).toInt() : -1;
}

std::string Buffer() { return std::string(abi::kTextCapacity, '\0'); }

// The texts of a folder's items, in their order.
std::vector<std::string> ChildTexts(const QTreeWidgetItem* parent) {
  std::vector<std::string> texts;
  for (int i = 0; i < parent->childCount(); ++i) texts.push_back(ToUtf8(parent->child(i)->text(0)));
  return texts;
}

QIcon IconOf(int kind) {
  QStyle* style = QApplication::style();
  if (kind == kWorkspaceFolderKind) return style->standardIcon(QStyle::SP_DirIcon);
  if (IsWorkspaceFile(kind)) return style->standardIcon(QStyle::SP_FileIcon);
  return style->standardIcon(QStyle::SP_DriveHDIcon);
}

constexpr std::string_view kAlreadyListed = "These files are in the workspace already:\n";
constexpr std::string_view kCreateQuestion = "The file %1 does not exist. Create it?";
constexpr std::string_view kCannotCreate = "Cannot create ";
constexpr std::string_view kNotBuilt = "Its source has not been built into compiled code: ";

}  // namespace

WorkspaceTree::WorkspaceTree(Context context, QWidget* parent)
    : QTreeWidget(parent), context_(std::move(context)) {
  setObjectName(QStringLiteral("workspaceTree"));
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setExpandsOnDoubleClick(false);
  Fill();
}

const abi::WorkspaceTable* WorkspaceTree::Table() const {
  const abi::EditorServicesTable* services = CoreServices();
  return services != nullptr ? services->workspace : nullptr;
}

void WorkspaceTree::Fill() {
  EndDrag();  // the items it holds go
  clear();
  const abi::WorkspaceTable* table = Table();
  if (table == nullptr) return;
  Insert(table->root(table->self), invisibleRootItem());
  expandAll();
}

// Files go in their sorted place, other elements at the end.
void WorkspaceTree::Insert(ElementHandle element, QTreeWidgetItem* parent) {
  const abi::WorkspaceTable* table = Table();
  if (element == 0 || table->hidden(table->self, element) != 0) return;
  std::string name = Buffer();
  const int kind = table->nameAndKind(table->self, element, name.data());
  name.resize(std::strlen(name.c_str()));
  auto* item = new QTreeWidgetItem;
  item->setText(0, ToQString(name));
  item->setData(0, kElementRole, QVariant::fromValue<qulonglong>(element));
  item->setData(0, kKindRole, kind);
  item->setIcon(0, IconOf(kind));
  if (IsWorkspaceFile(kind)) {
    SetFileText(item);  // the text that it is sorted by is the one it shows
    const std::size_t at = FileInsertIndex(ChildTexts(parent), ToUtf8(item->text(0)));
    parent->insertChild(static_cast<int>(at), item);
    SetFileText(item);
  } else {
    parent->addChild(item);
  }
  InsertChildren(element, item);
}

void WorkspaceTree::InsertChildren(ElementHandle element, QTreeWidgetItem* item) {
  const abi::WorkspaceTable* table = Table();
  std::vector<ElementHandle> children(kMaxChildren);
  const int count = table->children(table->self, element, children.data(),
                                    static_cast<std::int32_t>(children.size()));
  children.resize(
      std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), kMaxChildren));
  for (ElementHandle child : children) Insert(child, item);
}

// A file shows its path when its folder shows paths, else its name.
void WorkspaceTree::SetFileText(QTreeWidgetItem* item) const {
  const abi::WorkspaceTable* table = Table();
  const ElementHandle folder = ElementOf(item->parent());
  ShowFile(item, folder != 0 && table->showPaths(table->self, folder) != 0);
}

// Paths are shown relative to the workspace's folder.
void WorkspaceTree::ShowFile(QTreeWidgetItem* item, bool path) const {
  const abi::WorkspaceTable* table = Table();
  std::string text = Buffer();
  if (table->path(table->self, ElementOf(item), text.data()) == 0) return;
  const fs::path file = platform::PathFromText(text.c_str());
  fs::path base;
  if (const abi::EditorServicesTable* services = CoreServices()) {
    std::string workspace = Buffer();
    services->workspaceFile(services->self, workspace.data());
    base = platform::PathFromText(workspace.c_str()).parent_path();
  }
  const fs::path relative = base.empty() ? file : file.lexically_proximate(base);
  item->setText(0, ToQString(path ? relative.string() : file.filename().string()));
}

// Visits the items below `item` with the names that lead to each from there.
void VisitBelow(QTreeWidgetItem* item,
                const std::function<void(QTreeWidgetItem*, const QStringList&)>& visit,
                const QStringList& path = {}) {
  for (int i = 0; i < item->childCount(); ++i) {
    QTreeWidgetItem* child = item->child(i);
    const QStringList names = path + QStringList{child->text(0)};
    visit(child, names);
    VisitBelow(child, visit, names);
  }
}

void WorkspaceTree::RefreshItem(QTreeWidgetItem* item) {
  const abi::WorkspaceTable* table = Table();
  const ElementHandle element = ElementOf(item);
  // The folders that the person opened stay open, found again by their names.
  std::vector<QStringList> open;
  VisitBelow(item, [&](QTreeWidgetItem* below, const QStringList& names) {
    if (below->isExpanded()) open.push_back(names);
  });
  qDeleteAll(item->takeChildren());
  std::string name = Buffer();
  const int kind = table->nameAndKind(table->self, element, name.data());
  item->setText(0, ToQString(name.c_str()));
  item->setData(0, kKindRole, kind);
  item->setIcon(0, IconOf(kind));
  if (IsWorkspaceFile(kind)) SetFileText(item);
  InsertChildren(element, item);
  item->setExpanded(true);
  VisitBelow(item, [&](QTreeWidgetItem* below, const QStringList& names) {
    if (std::ranges::find(open, names) != open.end()) below->setExpanded(true);
  });
}

void WorkspaceTree::Rebuild(int depth) {
  if (Table() == nullptr) return;
  EndDrag();
  std::vector<QTreeWidgetItem*> level{invisibleRootItem()};
  for (int d = 0; d <= depth && !level.empty(); ++d) {
    std::vector<QTreeWidgetItem*> next;
    for (QTreeWidgetItem* item : level) {
      for (int i = 0; i < item->childCount(); ++i) next.push_back(item->child(i));
    }
    level = std::move(next);
  }
  for (QTreeWidgetItem* item : level) RefreshItem(item);
  viewport()->update();
}

QTreeWidgetItem* WorkspaceTree::ItemOf(const fs::path& file) const {
  const abi::WorkspaceTable* table = Table();
  if (table == nullptr) return nullptr;
  const ElementHandle element = table->findFile(table->self, file.string().c_str());
  for (QTreeWidgetItemIterator it(const_cast<WorkspaceTree*>(this)); *it != nullptr; ++it) {
    if (element != 0 && ElementOf(*it) == element) return *it;
  }
  return nullptr;
}

abi::ElementHandle WorkspaceTree::SelectedFolder() const {
  for (QTreeWidgetItem* item = currentItem(); item != nullptr; item = item->parent()) {
    if (KindOf(item) == kWorkspaceFolderKind) return ElementOf(item);
  }
  return 0;
}

// The items that the commands act on: the selection, or, once the focus has gone and taken the
// selection with it, the selection as it was then, so that the menu bar's commands reach it.
QList<QTreeWidgetItem*> WorkspaceTree::ActingSelection() const {
  QList<QTreeWidgetItem*> selected = selectedItems();
  if (!selected.isEmpty()) return selected;
  for (const QPersistentModelIndex& index : lastSelection_) {
    if (QTreeWidgetItem* item = itemFromIndex(index)) selected.push_back(item);
  }
  return selected;
}

// The selected root, folders and files, or the root when nothing is selected.
std::vector<QTreeWidgetItem*> WorkspaceTree::Collected() const {
  std::vector<QTreeWidgetItem*> items;
  for (QTreeWidgetItem* item : ActingSelection()) {
    const int kind = KindOf(item);
    if (item->parent() == nullptr || kind == kWorkspaceFolderKind || IsWorkspaceFile(kind))
      items.push_back(item);
  }
  if (items.empty() && topLevelItemCount() > 0) items.push_back(topLevelItem(0));
  return items;
}

// 2 when the first element that knows the toggle has it on, 1 when off, 0 when none knows it.
int WorkspaceTree::ToggleArgument(const std::vector<QTreeWidgetItem*>& items, int id) const {
  const abi::WorkspaceTable* table = Table();
  for (QTreeWidgetItem* item : items) {
    const int answer = AskElement(*table, ElementOf(item), id, abi::CommandMode::Toggle);
    if (answer != kCommandNotHandled) return answer == kCommandHandled ? 2 : 1;
  }
  return 0;
}

bool WorkspaceTree::RunCommand(int id) {
  const abi::WorkspaceTable* table = Table();
  if (table == nullptr) return false;
  const std::vector<QTreeWidgetItem*> items = Collected();
  if (items.empty()) return false;
  const int argument = ToggleArgument(items, id);
  // Items that a command removes are taken out of the list as they go.
  std::vector<QPersistentModelIndex> indexes;
  for (QTreeWidgetItem* item : items) indexes.emplace_back(indexFromItem(item));
  for (const QPersistentModelIndex& index : indexes) {
    QTreeWidgetItem* item = itemFromIndex(index);
    if (item == nullptr) continue;
    const int answer = AskElement(*table, ElementOf(item), id, abi::CommandMode::Execute, argument);
    if (answer == kCommandHandled) {
      RefreshItem(item);
    } else if (answer == kCommandNotHandled) {
      DefaultCommand(item, id, argument);
    }
  }
  return true;
}

void WorkspaceTree::DefaultCommand(QTreeWidgetItem* item, int id, int argument) {
  switch (DefaultActionOf(id, KindOf(item), item->childCount() > 0)) {
    case DefaultAction::AddFiles:
      return AddFiles(item);
    case DefaultAction::Remove:
      return Remove(item);
    case DefaultAction::ShowPaths:
      return ShowPaths(item, argument == 1);
    case DefaultAction::Open:
      return Open(item);
    case DefaultAction::None:
      return;
  }
}

void WorkspaceTree::AddFiles(QTreeWidgetItem* folder) {
  if (!context_.chooseFiles) return;
  const abi::WorkspaceTable* table = Table();
  std::string listed;
  const ChosenFiles chosen = context_.chooseFiles();
  for (const fs::path& file : chosen.files) {
    if (chosen.boxTicked && context_.open) context_.open(file);
    if (table->findFile(table->self, file.string().c_str()) != 0) {
      listed += file.filename().string() + "\n";
      continue;
    }
    const ElementHandle added =
        table->addFile(table->self, ElementOf(folder), file.string().c_str());
    if (added != 0) Insert(added, folder);
  }
  if (!listed.empty()) platform::ShowMessage(std::string(kAlreadyListed) + listed);
  Rebuild(kFolderDepth);
}

void WorkspaceTree::Remove(QTreeWidgetItem* file) {
  const abi::WorkspaceTable* table = Table();
  if (table->removeFile(table->self, ElementOf(file)) == 0) {
    platform::ui::Beep();
    return;
  }
  delete file;
}

void WorkspaceTree::ShowPaths(QTreeWidgetItem* folder, bool paths) {
  for (int i = 0; i < folder->childCount(); ++i) ShowFile(folder->child(i), paths);
}

void WorkspaceTree::Open(QTreeWidgetItem* file) {
  const abi::WorkspaceTable* table = Table();
  std::string path = Buffer();
  if (table->path(table->self, ElementOf(file), path.data()) == 0 || !context_.open) return;
  const fs::path target = platform::PathFromText(path.c_str());
  std::error_code error;
  switch (WhenOpening(target, fs::exists(target, error))) {
    case MissingFile::Open:
      context_.open(target);
      return;
    case MissingFile::NotBuilt:
      platform::ShowMessage(std::string(kNotBuilt) + target.string());
      return;
    case MissingFile::AskToCreate:
      break;
  }
  const QString question = ToQString(kCreateQuestion).arg(ToQString(target.string()));
  if (platform::AskUser(ToUtf8(question), platform::kYesNo) != 0) return;
  if (!platform::ReplaceFile(target, "")) {
    platform::ShowMessage(std::string(kCannotCreate) + target.string() + ": " +
                          platform::LastSystemError());
    return;
  }
  context_.open(target);
}

bool WorkspaceTree::UpdateCommand(int id, QAction& action) {
  const abi::WorkspaceTable* table = Table();
  if (table == nullptr) return false;
  const std::vector<QTreeWidgetItem*> items = Collected();
  if (items.empty()) return false;
  const ElementHandle element = ElementOf(items.front());
  const auto ask = [&](abi::CommandMode mode) { return AskElement(*table, element, id, mode); };
  const int answer = ask(abi::CommandMode::Handles);
  if (answer == kCommandNotHandled) return false;
  action.setEnabled(answer == kCommandHandled);
  if (answer == kCommandHandled) {
    const int checked = ask(abi::CommandMode::Checked);
    if (checked != kCommandNotHandled) {
      action.setCheckable(true);
      action.setChecked(checked == kCommandHandled);
    }
  }
  return true;
}

void WorkspaceTree::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    if (!context_.blocked || !context_.blocked()) RunCommand(kRemoveFileCommand);
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void WorkspaceTree::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (item == nullptr) {
    QTreeWidget::mouseDoubleClickEvent(event);
    return;
  }
  clearSelection();
  item->setSelected(true);
  RunCommand(kOpenFileCommand);
}

void WorkspaceTree::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  if (item == nullptr) {
    clearSelection();
    lastSelection_.clear();
  }
  pressed_ = event->button() == Qt::LeftButton && IsWorkspaceFile(KindOf(item)) ? item : nullptr;
  pressPoint_ = event->position().toPoint();
  QTreeWidget::mousePressEvent(event);
}

bool WorkspaceTree::IsDropTarget(QTreeWidgetItem* target) const {
  return dragged_ != nullptr && target != nullptr &&
         editor::IsDropTarget(KindOf(target), target == dragged_->parent());
}

void WorkspaceTree::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (dragged_ == nullptr && pressed_ != nullptr && (event->buttons() & Qt::LeftButton) != 0 &&
      (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
    dragged_ = pressed_;
    dragged_->setSelected(false);
  }
  if (dragged_ == nullptr) {
    QTreeWidget::mouseMoveEvent(event);
    return;
  }
  QTreeWidgetItem* target = itemAt(point);
  if (dropTarget_ != nullptr) dropTarget_->setBackground(0, QBrush());
  dropTarget_ = IsDropTarget(target) ? target : nullptr;
  if (dropTarget_ != nullptr) dropTarget_->setBackground(0, palette().highlight());
  setCursor(dropTarget_ != nullptr ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

void WorkspaceTree::mouseReleaseEvent(QMouseEvent* event) {
  if (dragged_ == nullptr) {
    pressed_ = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
    return;
  }
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  if (IsDropTarget(target)) Drop(target);
  EndDrag();
}

void WorkspaceTree::EndDrag() {
  if (dropTarget_ != nullptr) dropTarget_->setBackground(0, QBrush());
  dropTarget_ = nullptr;
  dragged_ = nullptr;
  pressed_ = nullptr;
  unsetCursor();
}

// One move of the workspace: when it fails, the file stays in its folder.
void WorkspaceTree::Drop(QTreeWidgetItem* target) {
  const abi::WorkspaceTable* table = Table();
  const ElementHandle moved = table->moveFile(table->self, ElementOf(dragged_), ElementOf(target));
  if (moved == 0) {
    platform::ui::Beep();
    return;
  }
  delete dragged_;
  dragged_ = nullptr;
  Insert(moved, target);
  target->setExpanded(true);
  Rebuild(kFolderDepth);
}

// Another window of the editor taking the focus ends the selection; a menu, whose command may act
// on it, or another window of the desktop leave it.
void WorkspaceTree::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
      reason == Qt::MenuBarFocusReason) {
    return;
  }
  lastSelection_.clear();
  for (const QModelIndex& index : selectedIndexes()) lastSelection_.emplace_back(index);
  clearSelection();
}

void WorkspaceTree::contextMenuEvent(QContextMenuEvent* event) {
  QTreeWidgetItem* item = itemAt(event->pos());
  if (item == nullptr) return;
  if (!item->isSelected()) {
    clearSelection();
    item->setSelected(true);
  }
  QMenu menu(this);
  const platform::ui::MenuActions actions{
      .command = [this](const platform::forms::MenuItem& entry, QWidget& owner) {
        auto* action = new QAction(platform::ui::ToQString(entry.text), &owner);
        action->setObjectName(QStringLiteral("workspace%1").arg(entry.id));
        UpdateCommand(entry.id, *action);
        connect(action, &QAction::triggered, this, [this, id = entry.id] { RunCommand(id); });
        return action;
      }};
  platform::ui::AddMenuItems(menu, WorkspaceMenu(KindOf(item)), actions);
  if (!menu.isEmpty()) menu.exec(event->globalPos());
}

}  // namespace kavolt::editor::ui
