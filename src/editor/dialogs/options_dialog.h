// The editor options dialog: tab size, the three switches, the ten colours and the font. It edits
// a copy of the options and gives them back only when confirmed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "editor/frame/editor_options.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::editor {

enum OptionsControl : int {
  kTabSizeEdit = 28184,
  kTabSizeSpin = 28185,
  kAutoIndentBox = 28186,
  kKeywordCaseBox = 28187,
  kColouringBox = 28188,
  kFontButton = 28190,
  kElementList = 28191,
  kColourCombo = 28192,
  kFirstFlagBox = 28193,
  kSecondFlagBox = 28195,
  kFontText = 28208,
};

inline constexpr int kMinimumTabSize = 1;
inline constexpr int kMaximumTabSize = 20;
inline constexpr int kPaletteSize = 20;

struct PaletteEntry {
  std::uint32_t colour;  // 0x00BBGGRR
  std::string_view name;
};
// The system's default palette, in its order.
const std::array<PaletteEntry, kPaletteSize>& DefaultPalette();
// The palette item nearest to the colour by the sum of squared differences; the first on ties.
int NearestPaletteEntry(std::uint32_t colour);

// The font description: the face and the size in points at the screen's resolution.
std::string FontDescription(const EditorFont& font, int pixelsPerInch);

const platform::forms::DialogTemplate& OptionsDialogTemplate();

class OptionsPresenter : public platform::forms::Presenter {
 public:
  // The chooser opens on a font and answers the one chosen, none on cancel.
  using FontChooser = std::function<std::optional<EditorFont>(const EditorFont&)>;

  OptionsPresenter(const EditorOptions& options, FontChooser chooser, int pixelsPerInch);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

  // The options as confirmed.
  const EditorOptions& Result() const { return options_; }

 private:
  struct Element {
    std::uint32_t colour = 0;
    bool firstFlag = false;
    bool secondFlag = false;
  };
  static int SlotOfElement(int element);
  void ShowElement();
  void ShowFont();
  void FollowColouringBox();
  bool Confirm();

  EditorOptions options_;
  FontChooser chooser_;
  int pixelsPerInch_;
  std::array<Element, kColourSlotCount> elements_{};
};

}  // namespace kavolt::editor
