#include "controls/ui/qt_dialogs.h"

#include <QColorDialog>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>

#include "controls/editor_forms.h"
#include "controls/palette_editor.h"
#include "controls/range_control.h"
#include "controls/ui/color_popup.h"
#include "controls/ui/qt_canvas.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"

namespace kavolt::controls::ui {
namespace {

namespace forms = platform::forms;

QWidget* AsWidget(ParentWindow* parent) { return dynamic_cast<QWidget*>(parent); }

// The rainbow that a palette dialog shows; the dialog sets the editor before it builds.
CKPaletteEditor* paletteBeingEdited = nullptr;

class RainbowWidget final : public QWidget {
 public:
  RainbowWidget(int id, QWidget* parent) : QWidget(parent), id_(id) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (paletteBeingEdited == nullptr) return;
    QPainter painter(this);
    QtCanvas canvas(painter, palette());
    canvas.SetPen(canvas.GetSystemColor(SystemColor::ButtonText));
    const CKRainbowControl& rainbow = id_ == CKPaletteEditor::kOldRainbow
                                          ? paletteBeingEdited->OldRainbow()
                                          : paletteBeingEdited->NewRainbow();
    rainbow.OnPaint(canvas, {0, 0, width() - 1, height() - 1});
  }

 private:
  int id_;
};

void RegisterControls() {
  platform::ui::RegisterControlFactory(kSpinClass, [](const forms::ControlTemplate&, QWidget* p) {
    auto* spin = new QScrollBar(Qt::Vertical, p);
    spin->setInvertedAppearance(true);
    spin->setInvertedControls(true);
    return spin;
  });
  platform::ui::RegisterControlFactory(kSliderClass, [](const forms::ControlTemplate&, QWidget* p) {
    auto* slider = new QSlider(Qt::Vertical, p);
    slider->setRange(0, CKPaletteEditor::kSliderMax);
    slider->setInvertedAppearance(true);
    return slider;
  });
  platform::ui::RegisterControlFactory(kRainbowClass,
                                       [](const forms::ControlTemplate& control, QWidget* p) {
                                         return new RainbowWidget(control.id, p);
                                       });
}

template <class Widget>
Widget* Find(QWidget& dialog, int id) {
  return dialog.findChild<Widget*>(platform::ui::ControlName(id));
}

// Keeps a spin button and its edit box's end of the range in step.
void BindSpin(platform::ui::FormDialog& dialog, RangeEditorPresenter& presenter,
              RangeControlWindows::End end, int id) {
  auto* spin = Find<QScrollBar>(dialog, id);
  if (spin == nullptr) return;
  QObject::connect(spin, &QScrollBar::valueChanged, &dialog, [&presenter, spin, end](int value) {
    if (spin->property("syncing").toBool()) return;
    presenter.OnSpin(end, value);
  });
}

void ShowSpins(platform::ui::FormDialog& dialog, const RangeEditorPresenter& presenter) {
  const std::pair<RangeControlWindows::End, int> spins[] = {
      {RangeControlWindows::kFrom, kRangeFromSpin}, {RangeControlWindows::kTo, kRangeToSpin}};
  for (const auto& [end, id] : spins) {
    auto* spin = Find<QScrollBar>(dialog, id);
    if (spin == nullptr) continue;
    const RangeEditorPresenter::Spin& state = presenter.SpinOf(end);
    spin->setProperty("syncing", true);
    spin->setRange(state.low, std::max(state.low, state.high));
    spin->setValue(state.position);
    spin->setProperty("syncing", false);
  }
}

}  // namespace

std::optional<ColorRef> QtDialogs::ChooseColor(ParentWindow* parent, ColorRef initial) {
  QColorDialog dialog(ToQColor(initial), AsWidget(parent));
  dialog.setObjectName("colorDialog");
  platform::ui::RegisterForScreenshot(dialog, "color-dialog");
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQColor(dialog.selectedColor());
}

bool QtDialogs::RunRangeEditor(ParentWindow* parent, KRangeEditor& editor) {
  forms::Form form;
  RangeEditorPresenter presenter(editor.Control());
  platform::ui::FormDialog dialog(RangeEditorTemplate(), form, presenter, AsWidget(parent));
  dialog.setObjectName("rangeEditor");
  platform::ui::RegisterForScreenshot(dialog, "range-editor");
  presenter.onSpinChanged = [&dialog, &presenter] { ShowSpins(dialog, presenter); };
  BindSpin(dialog, presenter, RangeControlWindows::kFrom, kRangeFromSpin);
  BindSpin(dialog, presenter, RangeControlWindows::kTo, kRangeToSpin);
  const int result = dialog.RunModal();
  editor.Control().Attach(nullptr);
  return result == forms::kOk;
}

bool QtDialogs::RunPaletteEditor(CKPaletteEditor& editor) {
  paletteBeingEdited = &editor;
  forms::Form form;
  PaletteEditorPresenter presenter(editor);
  platform::ui::FormDialog dialog(PaletteEditorTemplate(), form, presenter);
  dialog.setObjectName("paletteEditor");
  platform::ui::RegisterForScreenshot(dialog, "palette-editor");
  constexpr int kSliders[] = {CKPaletteEditor::kFirstSlider, CKPaletteEditor::kMiddleSlider,
                              CKPaletteEditor::kLastSlider};
  presenter.onChanged = [&dialog, &editor, kSliders] {
    for (int slot = 0; slot < 3; ++slot) {
      if (auto* slider = Find<QSlider>(dialog, kSliders[slot])) {
        const QSignalBlocker blocker(slider);
        slider->setValue(editor.SliderPosition(slot));
      }
    }
    dialog.update();
    for (QWidget* rainbow : dialog.findChildren<RainbowWidget*>()) rainbow->update();
  };
  for (const int id : kSliders) {
    if (auto* slider = Find<QSlider>(dialog, id)) {
      QObject::connect(slider, &QSlider::valueChanged, &dialog,
                       [&presenter, id](int value) { presenter.OnSlider(id, value); });
    }
  }
  const int result = dialog.RunModal();
  paletteBeingEdited = nullptr;
  return result == forms::kOk;
}

bool QtDialogs::TrackColorMenu(ParentWindow* parent, CColorMenuController& menu, Point screen) {
  std::optional<std::uint32_t> chosen;
  QMenu* popup = BuildColorPopup(menu, AsWidget(parent), chosen);
  platform::ui::RegisterForScreenshot(*popup, "color-menu");
  popup->exec(QPoint(screen.x, screen.y));
  delete popup;
  if (chosen && parent != nullptr) parent->MenuCommand(*chosen);
  return true;
}

void InstallQtDialogs() {
  static QtDialogs dialogs;
  static const bool installed = [] {
    RegisterControls();
    SetDialogs(&dialogs);
    return true;
  }();
  (void)installed;
}

}  // namespace kavolt::controls::ui
