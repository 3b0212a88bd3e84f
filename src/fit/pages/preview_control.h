// The pictures of a built-in function, drawn: the preview controls that the host places, and the
// pictures of the formula display.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fit/engine/state/fit_object.h"
#include "platform/gfx/canvas.h"

namespace kavolt::fit {

enum class PictureKind : std::uint8_t { Equation, Curve };

inline constexpr char kPreviewUnavailable[] = "Preview is not available.";
inline constexpr char kEquationUnavailable[] = "Equation preview is not available.";
inline constexpr char kCurveUnavailable[] = "Function preview is not available.";

// Which of the symbol fonts that equation pictures use are installed, as a mask of kMtExtraFont
// and kFencesFont. Looked up once.
int EnsureEquationFonts();

// The preview's metafile played into a canvas of `size` pixels, which its box fills; none if
// there is no sound picture.
std::optional<gfx::Canvas> DrawPreview(const HostLink& host, const std::filesystem::path& basePath,
                                       std::string_view extension, gfx::IntPoint size);

// The formula display's picture: an equation at its size at 124 pixels per inch, a curve over
// the whole `client` area. None when the preview cannot be drawn, so that its text is shown.
std::optional<gfx::Canvas> FormulaPicture(const HostLink& host,
                                          const std::filesystem::path& basePath, PictureKind kind,
                                          gfx::IntPoint client);

// What a control shows: a picture from the top left of its client area, or a line of text there.
struct PreviewPicture {
  std::optional<gfx::Canvas> canvas;
  std::string text;
};

// A control that shows one picture of the fitter's current function. At most one of each kind
// exists at a time.
class PreviewControl {
 public:
  // Null if one of this kind exists already.
  static std::unique_ptr<PreviewControl> Create(PictureKind kind);
  ~PreviewControl();
  PreviewControl(const PreviewControl&) = delete;
  PreviewControl& operator=(const PreviewControl&) = delete;

  // "Init" attaches the control to the fitter's object and answers whether it has one; "Update"
  // reloads what the control can show and repaints it. Any other command answers 0.
  int Command(std::string_view command, std::string_view argument);

  PreviewPicture Paint(gfx::IntPoint client) const;

  bool Available() const { return available_; }
  std::string_view UnavailableText() const;

  // Asked to repaint the control.
  std::function<void()> onInvalidate;

 private:
  explicit PreviewControl(PictureKind kind) : kind_(kind) {}
  void LoadPreview();
  std::optional<gfx::Canvas> DrawEquation(const std::filesystem::path& base,
                                          gfx::IntPoint client) const;

  PictureKind kind_;
  FitObject* fit_ = nullptr;
  bool available_ = false;
};

}  // namespace kavolt::fit
