#include "platform/ui/form_binder.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/text.h"
#include "platform/ui/accessible_factory.h"
#include "platform/ui/accessible_role.h"
#include "platform/ui/dialog_frame.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/screenshots.h"
#include "platform/ui/typing_combo.h"

namespace kavolt::platform::ui {
namespace {

using forms::ControlKind;
using forms::ControlTemplate;
using forms::Field;
using forms::Notification;

constexpr int kStaticId = -1;  // labels and frames that nothing addresses share it

// It outlasts every library's module, which may take its kinds out as the process ends.
std::map<std::string, ControlFactory, std::less<>>& Factories() {
  static auto& factories = *new std::map<std::string, ControlFactory, std::less<>>;
  return factories;
}

bool Has(const ControlTemplate& control, std::uint32_t style) {
  return (control.style & style) != 0;
}

Qt::Alignment Alignment(const ControlTemplate& control) {
  if (Has(control, forms::style::kRight)) return Qt::AlignRight;
  if (Has(control, forms::style::kCenter)) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

// A label shows '&' as the mark of the next letter unless told otherwise; "&&" is one '&'.
QString LabelText(const ControlTemplate& control, std::string_view text) {
  QString shown = ToQString(text);
  if (Has(control, forms::style::kNoPrefix)) return shown;
  QString plain;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (shown[i] == u'&' && i + 1 < shown.size()) ++i;
    plain += shown[i];
  }
  return plain;
}

std::string TooLongText(int limit) {
  return "The box takes at most " + std::to_string(limit) + " characters; the rest was not taken.";
}

// Refuses typing beyond the limit, and says so, but lets a longer text that the program set stay
// whole and shrink. The form holds the text before the keystroke.
class TypingLimit : public QValidator {
 public:
  TypingLimit(QLineEdit& edit, const std::string& before, int limit, forms::FormHost& host)
      : QValidator(&edit), before_(before), limit_(limit), host_(host) {}

  State validate(QString& input, int&) const override {
    const bool grows = input.size() > ToQString(before_).size();
    if (!grows || input.size() <= limit_) return Acceptable;
    host_.ShowStatus(TooLongText(limit_));
    host_.Beep();
    return Invalid;
  }

 private:
  const std::string& before_;
  int limit_;
  forms::FormHost& host_;
};

Qt::CheckState ToQt(forms::Check check) {
  switch (check) {
    case forms::Check::Unchecked:
      return Qt::Unchecked;
    case forms::Check::Checked:
      return Qt::Checked;
    case forms::Check::Indeterminate:
      return Qt::PartiallyChecked;
  }
  return Qt::Unchecked;
}

forms::Check FromQt(Qt::CheckState state) {
  switch (state) {
    case Qt::Unchecked:
      return forms::Check::Unchecked;
    case Qt::Checked:
      return forms::Check::Checked;
    case Qt::PartiallyChecked:
      return forms::Check::Indeterminate;
  }
  return forms::Check::Unchecked;
}

QStringList ListItems(const std::vector<std::string>& items) {
  QStringList shown;
  for (const auto& item : items) shown << ToQString(item);
  return shown;
}

// The text of a control that nothing addresses, which the form does not hold.
void ShowStaticText(QWidget& widget, const ControlTemplate& control) {
  const QString text = LabelText(control, control.text);
  if (auto* label = qobject_cast<QLabel*>(&widget)) label->setText(text);
  if (auto* group = qobject_cast<QGroupBox*>(&widget)) group->setTitle(text);
}

// A '&' before a letter marks it; "&&" is a '&' shown.
bool HasMnemonic(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

// A log loses its head and gains a tail: only those change in the document, so that a screen
// reader is told of the lines added, not of the whole log again. Its end stays in view.
void ShowLog(QPlainTextEdit& log, QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));  // as the document holds lines
  const QString old = log.toPlainText();
  qsizetype dropped = 0;
  while (dropped < old.size() && !text.startsWith(QStringView(old).mid(dropped))) ++dropped;
  QTextCursor cursor(log.document());
  if (dropped == old.size()) {
    log.setPlainText(text);
  } else {
    if (dropped > 0) {
      cursor.setPosition(0);
      cursor.setPosition(static_cast<int>(dropped), QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text.mid(old.size() - dropped));
  }
  log.moveCursor(QTextCursor::End);
  log.ensureCursorVisible();
}

// A screen reader names a button, box or label by its text; a control with no text of its own
// (an edit or a list), and a captioned one while its text is empty, by the label before it.
bool Captioned(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::DefaultButton:
    case ControlKind::CheckBox:
    case ControlKind::ThreeStateBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
      return true;
    default:
      return false;
  }
}

// A check box or radio button takes a click anywhere in its place, as the template draws it,
// not only on its mark and text: a person clicks in the box that the dialog gives it.
template <typename Button>
class WholeAreaButton : public Button {
 public:
  using Button::Button;

 protected:
  bool hitButton(const QPoint& position) const override { return this->rect().contains(position); }
};

// The toolkit names a drop-down list by its current text here, so that four lists that show
// "Free" are four "Free"s to a screen reader. A list that its presenter names is told by that name,
// with its current text as its value.
constexpr char kNamedListProperty[] = "kavoltNamedList";
// The name in words that a control's factory gave it, such as a picture's that shows a state.
constexpr char kOwnNameProperty[] = "kavoltOwnName";

class NamedListAccessible : public QAccessibleWidget {
 public:
  explicit NamedListAccessible(QComboBox* combo)
      : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    auto* combo = static_cast<QComboBox*>(widget());
    if (kind == QAccessible::Name) return combo->accessibleName();
    if (kind == QAccessible::Value) return combo->currentText();
    return QAccessibleWidget::text(kind);
  }
  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << showMenuAction();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction()) return static_cast<QComboBox*>(widget())->showPopup();
    QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* NamedListFactory(const QString& key, QObject* object) {
  auto* combo = qobject_cast<QComboBox*>(object);
  if (key != QLatin1String("QComboBox") || combo == nullptr || combo->isEditable() ||
      !combo->property(kNamedListProperty).toBool())
    return nullptr;
  return new NamedListAccessible(combo);
}

// A combo box that takes typed text names its typing field too, since a screen reader reads the
// box's name as its current text.
void NameForScreenReaders(QWidget& widget, const QString& name) {
  widget.setAccessibleName(name);
  if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && combo->lineEdit())
    combo->lineEdit()->setAccessibleName(name);
}

// A drop-down list given a name of its own is told by it.
void NameList(QWidget& widget, bool named) {
  auto* combo = qobject_cast<QComboBox*>(&widget);
  if (combo == nullptr || combo->isEditable()) return;
  InstallAccessibleFactory(&NamedListFactory);
  if (combo->property(kNamedListProperty).toBool() == named) return;
  combo->setProperty(kNamedListProperty, named);
  // The toolkit keeps the view that it made of the list before it was named: the next look makes
  // the one that fits.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(combo);
      made != nullptr && named != (dynamic_cast<NamedListAccessible*>(made) != nullptr))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// A list's entry that the tab stops lay out in columns is heard with a pause between them, not
// with the tab characters that place them, and a column of question marks, which stands where a
// value is missing, as the word.
void SpeakColumns(QListWidget& list) {
  static const QRegularExpression kUnknown(QStringLiteral("^\\?+$"));
  for (int row = 0; row < list.count(); ++row) {
    QListWidgetItem* item = list.item(row);
    if (!item->text().contains(u'\t') && !item->text().contains(QStringLiteral("??"))) continue;
    QStringList columns;
    for (const QString& column : item->text().split(u'\t', Qt::SkipEmptyParts)) {
      const QString trimmed = column.trimmed();
      if (!trimmed.isEmpty()) columns << (kUnknown.match(trimmed).hasMatch() ? "missing" : trimmed);
    }
    item->setData(Qt::AccessibleTextRole, columns.join(QStringLiteral(", ")));
  }
}

// Only the controls that take text or a choice tell their dialog about the focus, as edit, list
// and combo boxes always have: a button that did so would be pressed again by every presenter
// that reads each notice of its id as a click.
bool TellsOfFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::DropList:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

std::optional<int> ControlIdOf(const QObject& object) {
  const QString name = object.objectName();
  if (!name.startsWith(QLatin1Char('c'))) return std::nullopt;
  return ParseInteger<int>(ToUtf8(name.mid(1)));
}

void RegisterControlFactory(std::string_view className, ControlFactory factory) {
  if (!factory) {
    if (const auto found = Factories().find(className); found != Factories().end())
      Factories().erase(found);
    return;
  }
  Factories().insert_or_assign(std::string(className), std::move(factory));
}

FormPanel::FormPanel(const forms::DialogTemplate& dialog, forms::Form& form,
                     forms::Presenter& presenter, forms::FormHost& host, QWidget* parent)
    : QWidget(parent), dialog_(dialog), form_(form), presenter_(presenter), host_(host) {
  InstallFontSubstitutes();
  setFont(DialogFont(dialog.font));
  base_ = DialogBase(font());
  const QRect size = ToPixels({0, 0, dialog.size.width, dialog.size.height});
  resize(size.size());
  Build();
  form_.Watch([this](int id, Field field) {
    if (fromWidget_) return;
    if (!holdsTexts_ || field != Field::Text) return Show(id, field);
    if (std::ranges::find(heldTexts_, id) == heldTexts_.end()) heldTexts_.push_back(id);
  });
  form_.OnRelease([this] { formAlive_ = false; });
  presenter_.OnRelease([this] {
    presenterAlive_ = false;
    started_ = false;
  });
}

// An owner may hold the form and the presenter as members, which go before its child widgets.
FormPanel::~FormPanel() {
  if (presenterAlive_) {
    Stop();
    presenter_.OnRelease({});
  }
  if (formAlive_) {
    form_.Watch({});
    form_.OnRelease({});
  }
}

QRect FormPanel::ToPixels(forms::DialogRect rect) const {
  const auto pixels = forms::ToPixels(rect, base_);
  return {pixels.x, pixels.y, pixels.width, pixels.height};
}

QWidget* FormPanel::Control(int id) const {
  auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

void FormPanel::Build() {
  ControlKind previous = ControlKind::Label;
  std::vector<QWidget*> built;
  for (std::size_t index = 0; index < dialog_.controls.size(); ++index) {
    const ControlTemplate& control = dialog_.controls[index];
    const bool newGroup =
        control.kind == ControlKind::RadioButton &&
        (previous != ControlKind::RadioButton || Has(control, forms::style::kGroup));
    if (newGroup) radioGroup_ = new QButtonGroup(this);
    previous = control.kind;

    QWidget* widget = Make(control);
    widget->setObjectName(ControlName(control.id));
    // A control that its factory has named in words, such as a picture that shows a state,
    // keeps that name.
    if (!widget->accessibleName().isEmpty()) {
      widget->setProperty(kOwnNameProperty, widget->accessibleName());
    } else {
      const auto label = forms::LabelBefore(dialog_.controls, index);
      if (label && control.id != kStaticId) labels_[control.id] = *label;
      if (!Captioned(control.kind) || control.text.empty())
        NameForScreenReaders(*widget, LabelledName(control.id, *widget));
    }
    QRect place = ToPixels(control.rect);
    if (control.kind == ControlKind::DropList || control.kind == ControlKind::ComboBox) {
      place.setHeight(widget->sizeHint().height());  // the template's height includes the list
    }
    widget->setGeometry(place);
    // The template's text first: a control that starts disabled or hidden has a state already.
    if (control.id != kStaticId && !control.text.empty() && !form_.Has(control.id)) {
      form_.SetText(control.id, control.text);
    }
    if (Has(control, forms::style::kDisabled)) form_.Enable(control.id, false);
    if (Has(control, forms::style::kHidden)) form_.Show(control.id, false);
    if (Has(control, forms::style::kReadOnly)) form_.SetReadOnly(control.id, true);
    if (control.id == kStaticId) {
      ShowStaticText(*widget, control);
    } else {
      controls_[control.id] = widget;
    }
    ids_[widget] = control.id;
    Connect(control, *widget);
    widget->installEventFilter(this);
    built.push_back(widget);
  }
  LinkMnemonics(built);
  ShowAll();
}

// The text that the label before a control shows now, as it is heard. A control that no label
// names, and whose presenter names it not, has no name when it takes no keys (a screen reader
// says a frame or an empty text by its role alone), and else is named as a test finds it, which
// the journeys catch.
QString FormPanel::LabelledName(int id, const QWidget& widget) const {
  const auto found = labels_.find(id);
  const QString unnamed = forms::TakesFocus(TemplateOf(id).kind) ? widget.objectName() : QString();
  if (found == labels_.end()) return unnamed;
  const ControlTemplate& label = dialog_.controls[found->second];
  const std::string_view text = label.id != kStaticId && form_.Has(label.id)
                                    ? std::string_view(form_.Text(label.id))
                                    : label.text;
  const QString spoken = ToQString(forms::SpokenLabel(text, !Has(label, forms::style::kNoPrefix)));
  return spoken.isEmpty() ? unnamed : spoken;
}

// A label whose text changes names the controls after it anew.
void FormPanel::ShowLabelledNames(int labelId) {
  for (const auto& [id, label] : labels_) {
    if (dialog_.controls[label].id == labelId && id != labelId) Show(id, Field::Name);
  }
}

// A label's marked letter moves the focus to the control after it, as a dialog's static text does:
// the first that follows it in the template and takes the focus.
void FormPanel::LinkMnemonics(const std::vector<QWidget*>& built) {
  const auto& controls = dialog_.controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(built[i]);
    if (label == nullptr || controls[i].kind != ControlKind::Label ||
        Has(controls[i], forms::style::kNoPrefix) || !HasMnemonic(controls[i].text))
      continue;
    for (std::size_t k = i + 1; k < controls.size(); ++k) {
      if (!forms::TakesFocus(controls[k].kind)) continue;
      label->setBuddy(built[k]);
      // With a buddy the label itself shows the mark under its letter.
      if (controls[i].id == kStaticId) label->setText(ToQString(controls[i].text));
      break;
    }
  }
}

namespace {

// A label of one line that ends a text too long for it in "...", with the whole text in its tip;
// the text itself, which a screen reader reads, stays whole.
class EllipsisLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    setToolTip(shown == text() ? QString() : text());
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
  }
};

}  // namespace

QWidget* FormPanel::Make(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::Picture: {
      if (Has(control, forms::style::kEndEllipsis)) {
        auto* label = new EllipsisLabel(this);
        label->setAlignment(Alignment(control) | Qt::AlignTop);
        return label;
      }
      auto* label = new QLabel(this);
      label->setAlignment(Alignment(control) | Qt::AlignTop);
      label->setWordWrap(control.kind == ControlKind::Label);
      if (Has(control, forms::style::kBorder)) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return label;
    }
    case ControlKind::Edit: {
      if (Has(control, forms::style::kMultiline)) {
        auto* edit = new QPlainTextEdit(this);
        if (!Has(control, forms::style::kHScroll))
          edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return edit;
      }
      auto* edit = new QLineEdit(this);
      HoldAnyLength(*edit);
      edit->setAlignment(Alignment(control));
      if (Has(control, forms::style::kPassword)) edit->setEchoMode(QLineEdit::Password);
      if (Has(control, forms::style::kNumber)) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
      }
      return edit;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
      auto* button = new QPushButton(this);
      button->setDefault(control.kind == ControlKind::DefaultButton);
      return button;
    }
    case ControlKind::CheckBox:
    case ControlKind::ThreeStateBox: {
      auto* box = new WholeAreaButton<QCheckBox>(this);
      box->setTristate(control.kind == ControlKind::ThreeStateBox);
      return box;
    }
    case ControlKind::RadioButton: {
      auto* button = new WholeAreaButton<QRadioButton>(this);
      radioGroup_->addButton(button);
      return button;
    }
    case ControlKind::GroupBox: {
      auto* group = new QGroupBox(this);
      group->lower();
      return group;
    }
    case ControlKind::DropList:
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(this);
      if (control.kind == ControlKind::ComboBox) MakeTypingCombo(*combo);
      if (QLineEdit* typing = combo->lineEdit()) HoldAnyLength(*typing);
      return combo;
    }
    case ControlKind::ListBox: {
      auto* list = new QListWidget(this);
      list->setSelectionMode(Has(control, forms::style::kMultiSelect)
                                 ? QAbstractItemView::MultiSelection
                                 : QAbstractItemView::SingleSelection);
      return list;
    }
    case ControlKind::Frame: {
      auto* frame = new QFrame(this);
      const bool line = control.rect.height <= 2 || control.rect.width <= 2;
      frame->setFrameStyle(line ? (control.rect.height <= 2 ? QFrame::HLine : QFrame::VLine) |
                                      QFrame::Sunken
                                : QFrame::Box | QFrame::Sunken);
      // A drawn line or box is no window, as the toolkit would tell the bus of a frame.
      SetAccessibleRole(*frame, line ? QAccessible::Separator : QAccessible::Client);
      return frame;
    }
    case ControlKind::ScrollBar: {
      auto* bar = new QScrollBar(
          control.rect.height > control.rect.width ? Qt::Vertical : Qt::Horizontal, this);
      bar->setSingleStep(1);
      bar->setPageStep(1);
      return bar;
    }
    case ControlKind::Custom: {
      auto found = Factories().find(control.className);
      if (found == Factories().end()) {
        throw std::invalid_argument("no control factory for class " +
                                    std::string(control.className));
      }
      return found->second(control, this);
    }
  }
  throw std::invalid_argument("unknown control kind");
}

void FormPanel::FromWidget(const std::function<void()>& change) {
  const bool outer = std::exchange(fromWidget_, true);
  change();
  fromWidget_ = outer;
}

void FormPanel::Connect(const ControlTemplate& control, QWidget& widget) {
  const int id = control.id;
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
    connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
      FromWidget([&] { form_.SetText(id, ToUtf8(text)); });
      Command(id, Notification::Changed);
    });
    connect(edit, &QLineEdit::returnPressed, this,
            [this, id] { Command(id, Notification::Entered); });
  } else if (auto* bar = qobject_cast<QScrollBar*>(&widget)) {
    connect(bar, &QScrollBar::valueChanged, this, [this, id](int position) {
      FromWidget([&] { form_.SetScroll(id, form_.ScrollRange(id), position); });
      Command(id, Notification::Scrolled);
    });
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(&widget)) {
    connect(text, &QPlainTextEdit::textChanged, this, [this, id, text] {
      const std::string typed = ToUtf8(text->toPlainText());
      const int limit = form_.Limit(id);
      const auto stored = form_.Text(id).size();
      if (limit > 0 && typed.size() > stored && ToQString(typed).size() > limit) {
        Show(id, Field::Text);  // typing past the limit is refused
        host_.ShowStatus(TooLongText(limit));
        host_.Beep();
        return;
      }
      FromWidget([&] { form_.SetText(id, typed); });
      Command(id, Notification::Changed);
    });
  } else if (auto* box = qobject_cast<QCheckBox*>(&widget)) {
    connect(box, &QCheckBox::clicked, this, [this, id, box] {
      FromWidget([&] { form_.SetChecked(id, FromQt(box->checkState())); });
      Command(id, Notification::Clicked);
    });
  } else if (auto* radio = qobject_cast<QRadioButton*>(&widget)) {
    connect(radio, &QRadioButton::toggled, this,
            [this, id](bool on) { FromWidget([&] { form_.SetChecked(id, on); }); });
    connect(radio, &QRadioButton::clicked, this,
            [this, id] { Command(id, Notification::Clicked); });
  } else if (auto* button = qobject_cast<QPushButton*>(&widget)) {
    connect(button, &QPushButton::clicked, this,
            [this, id] { Command(id, Notification::Clicked); });
  } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    connect(combo, &QComboBox::activated, this, [this, id, combo](int index) {
      FromWidget([&] {
        form_.Select(id, index);
        form_.SetText(id, ToUtf8(combo->itemText(index)));
      });
      Command(id, Notification::SelectionChanged);
    });
    if (QLineEdit* typing = combo->lineEdit()) {
      connect(typing, &QLineEdit::textEdited, this, [this, id](const QString& typed) {
        FromWidget([&] { form_.SetText(id, ToUtf8(typed)); });
        Command(id, Notification::Changed);
      });
    }
  } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
    connect(list, &QListWidget::itemSelectionChanged, this, [this, id, list] {
      std::vector<int> rows;
      for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected()) rows.push_back(row);
      }
      FromWidget([&] { form_.SetSelections(id, rows); });
      Command(id, Notification::SelectionChanged);
    });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, id] { Command(id, Notification::DoubleClicked); });
  }
}

const ControlTemplate& FormPanel::TemplateOf(int id) const {
  for (const auto& control : dialog_.controls) {
    if (control.id == id) return control;
  }
  static const ControlTemplate none;
  return none;
}

void FormPanel::HoldTexts(bool hold) {
  if (!hold) ShowHeldTexts();
  holdsTexts_ = hold;
}

void FormPanel::ShowHeldTexts() {
  for (int id : std::exchange(heldTexts_, {})) Show(id, Field::Text);
}

void FormPanel::ShowAll() {
  for (const auto& [id, widget] : controls_) {
    for (Field field :
         {Field::Items, Field::Text, Field::Name, Field::Enabled, Field::Visible, Field::ReadOnly,
          Field::Checked, Field::Selection, Field::Limit, Field::Scroll}) {
      Show(id, field);
    }
  }
}

void FormPanel::Show(int id, Field field) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return;
  const QSignalBlocker blocker(widget);
  const forms::ControlState& state = form_.State(id);
  const QString text = ToQString(state.text);
  if (field == Field::Text || field == Field::Name) {
    // A name that the presenter gives goes first, then one that the control's factory gave; a
    // captioned control is named by its text.
    const bool byText = Captioned(TemplateOf(id).kind) && !text.isEmpty();
    const QVariant ownName = widget->property(kOwnNameProperty);
    NameForScreenReaders(*widget, !state.name.empty() ? ToQString(state.name)
                                  : ownName.isValid() ? ownName.toString()
                                  : byText            ? QString()
                                                      : LabelledName(id, *widget));
    NameList(*widget, !state.name.empty());
    if (field == Field::Name) return;
  }
  switch (field) {
    case Field::Enabled:
      widget->setEnabled(state.enabled);
      return;
    case Field::Visible:
      widget->setVisible(state.visible);
      return;
    default:
      break;
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (field == Field::Text) {
      label->setText(label->buddy() != nullptr ? text : LabelText(TemplateOf(id), state.text));
      ShowLabelledNames(id);
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (field == Field::Text) {
      edit->setText(text);
      // A text that the program sets shows from its start, as a long number's leading digits
      // matter more than its last ones; what the user types never comes back here.
      edit->setCursorPosition(0);
    }
    if (field == Field::ReadOnly) edit->setReadOnly(state.readOnly);
    if (field == Field::Limit &&
        !qobject_cast<QRegularExpressionValidator*>(const_cast<QValidator*>(edit->validator()))) {
      edit->setValidator(state.limit > 0 ? new TypingLimit(*edit, state.text, state.limit, host_)
                                         : nullptr);
    }
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    if (field == Field::Text && plain->toPlainText() != text) {
      // A read-only text that grows is a log, whose newest lines belong in view; one that is
      // replaced, as a file shown whole, is read from its first line.
      const bool grows = plain->isReadOnly() && !plain->document()->isEmpty() &&
                         text.startsWith(plain->toPlainText());
      if (Has(TemplateOf(id), forms::style::kLog)) {
        ShowLog(*plain, text);
      } else {
        plain->setPlainText(text);
        plain->moveCursor(grows ? QTextCursor::End : QTextCursor::Start);
      }
    }
    if (field == Field::ReadOnly) plain->setReadOnly(state.readOnly);
  } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    if (field == Field::Text) box->setText(text);
    if (field == Field::Checked) box->setCheckState(ToQt(state.checked));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (field == Field::Text) button->setText(text);
    if (field == Field::Checked) button->setChecked(state.checked == forms::Check::Checked);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    if (field == Field::Text) group->setTitle(LabelText(TemplateOf(id), state.text));
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (field == Field::Items) {
      combo->clear();
      combo->addItems(ListItems(state.items));
      Show(id, Field::Selection);
      if (combo->isEditable()) combo->setEditText(text);
    }
    if (field == Field::Selection) combo->setCurrentIndex(form_.Selection(id));
    if (field == Field::Text && combo->isEditable()) combo->setEditText(text);
    if (field == Field::ReadOnly && combo->lineEdit())
      combo->lineEdit()->setReadOnly(state.readOnly);
  } else if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
    if (field == Field::Scroll) {
      bar->setRange(0, state.range);
      bar->setValue(state.position);
    }
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    if (field == Field::Items) {
      list->clear();
      list->addItems(ListItems(state.items));
      SpeakColumns(*list);
      Show(id, Field::Selection);
    }
    if (field == Field::Selection) {
      list->clearSelection();
      for (int row : state.selection) list->item(row)->setSelected(true);
      if (!state.selection.empty())
        list->setCurrentRow(state.selection.front(), QItemSelectionModel::NoUpdate);
    }
  }
}

void FormPanel::Start() {
  if (started_) return;
  started_ = true;
  presenter_.Attach(&form_, &host_);
  presenter_.OnInit();
}

void FormPanel::Stop() {
  if (!started_) return;
  started_ = false;
  presenter_.Attach(nullptr, nullptr);
}

bool FormPanel::Leave() { return !started_ || !presenterAlive_ || presenter_.OnLeave(); }

void FormPanel::Command(int id, Notification notification) {
  if (started_) presenter_.OnCommand(id, notification);
}

namespace {

// A text field that a dialog gives the keys to, as it opens or comes back to the front, offers
// its whole text, so that typing replaces what the dialog proposed.
void SelectOnActivation(QObject& watched, const QEvent& event) {
  if (static_cast<const QFocusEvent&>(event).reason() != Qt::ActiveWindowFocusReason) return;
  QLineEdit* edit = qobject_cast<QLineEdit*>(&watched);
  if (auto* combo = qobject_cast<QComboBox*>(&watched)) edit = combo->lineEdit();
  if (edit == nullptr || edit->isReadOnly()) return;
  // After the field's own handling of the focus, which would place the cursor.
  QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
}

}  // namespace

bool FormPanel::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type == QEvent::FocusIn) SelectOnActivation(*watched, *event);
  if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
    auto found = ids_.find(watched);
    if (found != ids_.end() && found->second != kStaticId &&
        TellsOfFocus(TemplateOf(found->second).kind)) {
      Command(found->second,
              type == QEvent::FocusIn ? Notification::FocusGained : Notification::FocusLost);
    }
  }
  return false;
}

FormDialog::FormDialog(const forms::DialogTemplate& dialog, forms::Form& form,
                       forms::Presenter& presenter, QWidget* parent)
    : QDialog(parent), panel_(new FormPanel(dialog, form, presenter, *this, this)) {
  setWindowTitle(ToQString(dialog.caption));
  ShowAsDialog(*this, dialog.style);
  setFont(panel_->font());
  setFixedSize(panel_->size());
  RegisterForScreenshot(*this, dialog.caption);
}

int FormDialog::RunModal() {
  closedEarly_.reset();
  panel_->Start();
  if (closedEarly_) return *closedEarly_;
  return exec();
}

void FormDialog::Open() {
  closedEarly_.reset();
  panel_->Start();
  if (!closedEarly_) show();
}

void FormDialog::ShowStatus(std::string_view) {}

std::optional<int> FormDialog::Ask(std::string_view caption, std::string_view text,
                                   std::span<const std::string_view> answers) {
  return AskUser(caption.empty() ? std::string_view(Panel().Template().caption) : caption, text,
                 answers);
}

void FormDialog::Close(int result) {
  if (!isVisible()) {
    closedEarly_ = result;
    return;
  }
  done(result);
}

void FormDialog::Focus(int id) {
  if (QWidget* control = panel_->Control(id)) control->setFocus(Qt::OtherFocusReason);
}

void FormDialog::Beep() { ui::Beep(); }

void FormDialog::reject() { panel_->Command(forms::kCancel, Notification::Clicked); }

}  // namespace kavolt::platform::ui
