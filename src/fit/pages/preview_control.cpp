#include "fit/pages/preview_control.h"

#include <algorithm>
#include <array>

#include "fit/engine/library/previews.h"
#include "fit/engine/run/instances.h"
#include "fit/pages/preview_layout.h"
#include "platform/byte_reader.h"
#include "platform/files.h"
#include "platform/gfx/font_catalog.h"
#include "platform/gfx/font_library.h"
#include "platform/gfx/placeable_metafile.h"
#include "platform/gfx/raster_player.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

namespace fs = std::filesystem;

struct KindTraits {
  std::string_view extension;
  const char* unavailable;
};

constexpr std::array<KindTraits, 2> kKinds = {{
    {kEquationExtension, kEquationUnavailable},
    {kCurveExtension, kCurveUnavailable},
}};

const KindTraits& TraitsOf(PictureKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

std::array<PreviewControl*, 2> gInstances{};

PreviewControl*& InstanceSlot(PictureKind kind) {
  return gInstances[static_cast<std::size_t>(kind)];
}

// Copies what fits of `picture` into the top left of `target`.
void CopyInto(const gfx::Canvas& picture, gfx::Canvas& target) {
  const gfx::IntRect& from = picture.Bounds();
  const gfx::IntRect area{0, 0, std::min(from.right, target.Bounds().right),
                          std::min(from.bottom, target.Bounds().bottom)};
  target.ForEachPixel(area, nullptr,
                      [&](gfx::IntPoint at, gfx::Color& pixel) { pixel = picture.At(at); });
}

// A header may ask for any size up to 32767 inches square; beyond this many pixels the picture
// counts as one that cannot be drawn, rather than taking all memory.
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 25;

bool IsUsableSize(gfx::IntPoint size) {
  return size.x > 0 && size.y > 0 && size.x <= gfx::Canvas::kMaxSide &&
         size.y <= gfx::Canvas::kMaxSide && std::int64_t{size.x} * size.y <= kMaxPicturePixels;
}

}  // namespace

int EnsureEquationFonts() {
  static const int mask = [] {
    const auto catalog = gfx::FontCatalog::Current();
    return (catalog->HasFamily("MT Extra") ? kMtExtraFont : 0) |
           (catalog->HasFamily("Fences") ? kFencesFont : 0);
  }();
  return mask;
}

std::optional<gfx::Canvas> DrawPreview(const HostLink& host, const fs::path& basePath,
                                       std::string_view extension, gfx::IntPoint size) {
  if (!IsUsableSize(size)) return std::nullopt;
  const auto bytes = ReadPreviewFile(host, basePath, extension);
  if (!bytes) return std::nullopt;
  const auto metafile = gfx::LoadPlaceableMetafile(platform::AsBytes(*bytes));
  if (!metafile) return std::nullopt;
  gfx::Canvas canvas(size);
  try {
    gfx::FontLibrary fonts;
    gfx::RasterPlayer(*metafile, fonts, canvas).PlayRecords();
  } catch (const std::exception&) {
    return std::nullopt;  // no font at all to draw the text with
  }
  return canvas;
}

std::optional<gfx::Canvas> FormulaPicture(const HostLink& host, const fs::path& basePath,
                                          PictureKind kind, gfx::IntPoint client) {
  if (kind == PictureKind::Curve) return DrawPreview(host, basePath, kCurveExtension, client);
  const auto header = LoadPreviewFile(host, basePath, kEquationExtension);
  const auto pixels = header ? PicturePixels(*header) : std::nullopt;
  if (!pixels) return std::nullopt;
  return DrawPreview(host, basePath, kEquationExtension, {pixels->width, pixels->height});
}

std::unique_ptr<PreviewControl> PreviewControl::Create(PictureKind kind) {
  PreviewControl*& slot = InstanceSlot(kind);
  if (slot != nullptr) return nullptr;
  std::unique_ptr<PreviewControl> control(new PreviewControl(kind));
  slot = control.get();
  return control;
}

PreviewControl::~PreviewControl() { InstanceSlot(kind_) = nullptr; }

std::string_view PreviewControl::UnavailableText() const { return TraitsOf(kind_).unavailable; }

int PreviewControl::Command(std::string_view command, std::string_view /*argument*/) {
  if (platform::EqualsNoCase(command, "Init")) {
    if (fit_ == nullptr) fit_ = GetCurrentFitObject();
    return fit_ != nullptr ? 1 : 0;
  }
  if (platform::EqualsNoCase(command, "Update")) {
    if (fit_ == nullptr) return 0;
    LoadPreview();
    if (onInvalidate) onInvalidate();
    return 1;
  }
  return 0;
}

void PreviewControl::LoadPreview() {
  available_ = false;
  FitFuncDef* function = fit_ != nullptr ? fit_->Function() : nullptr;
  if (function == nullptr) return;
  const int fonts = kind_ == PictureKind::Equation ? EnsureEquationFonts() : 0;
  FitFuncDefCheckPreviews(fit_->host, *function, fonts);
  // Only the shipped functions have pictures; files beside another function's are not its own.
  const bool flag = kind_ == PictureKind::Equation ? function->hasPicture : function->hasCurve;
  available_ = flag && function->type == Keyword::BuiltIn;
}

// The equation keeps its aspect at the control's height; what is wider is cut off.
std::optional<gfx::Canvas> PreviewControl::DrawEquation(const fs::path& base,
                                                        gfx::IntPoint client) const {
  const auto header = LoadPreviewFile(fit_->host, base, kEquationExtension);
  const auto extent = header ? FitToHeight(*header, client.y) : std::nullopt;
  if (!extent) return std::nullopt;
  const gfx::IntPoint size{std::min(extent->width, gfx::Canvas::kMaxSide), extent->height};
  auto picture = DrawPreview(fit_->host, base, kEquationExtension, size);
  if (!picture) return std::nullopt;
  gfx::Canvas canvas(client);
  CopyInto(*picture, canvas);
  return canvas;
}

PreviewPicture PreviewControl::Paint(gfx::IntPoint client) const {
  if (!available_) return {std::nullopt, std::string(UnavailableText())};
  const FitFuncDef* function = fit_ != nullptr ? fit_->Function() : nullptr;
  if (function == nullptr || function->type != Keyword::BuiltIn || !IsUsableSize(client)) {
    return {};
  }
  const fs::path base = platform::PathFromText(function->path);
  if (kind_ == PictureKind::Equation) return {DrawEquation(base, client), {}};
  return {DrawPreview(fit_->host, base, kCurveExtension, client), {}};
}

}  // namespace kavolt::fit
