#include "pdf/images.h"

#include <fmt/core.h>

namespace kavolt::pdf {
namespace {

using gfx::Bitmap;

bool HasOnlyGrays(const Bitmap& trueColor) {
  const std::vector<std::uint8_t>& samples = trueColor.samples;
  for (std::size_t i = 0; i < samples.size(); i += 3) {
    if (samples[i] != samples[i + 1] || samples[i] != samples[i + 2]) return false;
  }
  return true;
}

std::unique_ptr<IFilter> PaletteFilter(PaletteCompression compression, gfx::IntPoint size,
                                       bool twoTone) {
  if (compression == PaletteCompression::None) return nullptr;
  if (compression == PaletteCompression::RunLength) return MakeRleFilter();
  if (compression == PaletteCompression::Flate || !twoTone) return MakeFlateFilter();
  return MakeFaxFilter(size.x, size.y, compression == PaletteCompression::FaxGroup4);
}

std::unique_ptr<IFilter> ColorFilter(ColorCompression compression, gfx::IntPoint size,
                                     int components) {
  constexpr int kQualities[] = {100, 80, 60, 40, 20};
  if (compression == ColorCompression::None) return nullptr;
  if (compression == ColorCompression::Flate || std::max(size.x, size.y) > kMaxJpegSide) {
    return MakeFlateFilter();
  }
  return MakeJpegFilter(size.x, size.y, components, kQualities[static_cast<int>(compression) - 1]);
}

}  // namespace

CPdfImage::CPdfImage(CPdfHolder& holder, const CPDFAttr& settings, ImageView view)
    : CPdfStreamedObj(holder, "XObject"), settings_(settings), view_(std::move(view)) {}

// Everything waits until now, so that only one cropped copy and one encoder exist at a time.
void CPdfImage::WriteBody(OutputFile& file) {
  std::optional<Bitmap> cropped;
  if (view_.source != view_.bitmap->Bounds()) cropped = view_.bitmap->Cropped(view_.source);
  const Bitmap& bitmap = cropped ? *cropped : *view_.bitmap;
  const bool gray = view_.palette.empty() ? HasOnlyGrays(*view_.bitmap)
                                          : std::ranges::all_of(view_.palette, gfx::IsGray);
  AddName("Subtype", "Image");
  AddInteger("Width", bitmap.width);
  AddInteger("Height", bitmap.height);
  AddInteger("BitsPerComponent", std::min(bitmap.bitCount, 8));
  AddColorSpace(gray);
  if (auto filter = ChooseFilter(settings_.TranslatedComponents(gray)))
    AddFilter(std::move(filter));
  if (settings_.asciiEncoding) AddFilter(MakeAscii85Filter());
  SetProducer([&](ByteSink& sink) { WriteSamples(bitmap, gray, sink); });
  CPdfStreamedObj::WriteBody(file);
}

void CPdfImage::AddColorSpace(bool gray) {
  const std::string_view device = Document::DeviceColorSpace(settings_.TranslatedComponents(gray));
  if (view_.palette.empty()) return Add("ColorSpace", device);
  std::string table;
  for (const gfx::Color color : view_.palette) Translate(color, gray, table);
  Add("ColorSpace",
      fmt::format("[/Indexed {}\n{}<\n{}>]", device, view_.palette.size() - 1, HexText(table)));
}

std::unique_ptr<IFilter> CPdfImage::ChooseFilter(int components) const {
  const gfx::IntPoint size{view_.source.Width(), view_.source.Height()};
  if (view_.palette.empty()) return ColorFilter(settings_.clrImageCompression, size, components);
  const bool twoTone = view_.bitmap->bitCount == 1 && view_.palette.size() == 2;
  return PaletteFilter(settings_.mnImageCompression, size, twoTone);
}

void CPdfImage::Translate(gfx::Color color, bool gray, std::string& samples) const {
  settings_.TranslateRGB(view_.inverted ? gfx::Inverse(color) : color, gray, samples);
}

void CPdfImage::WriteSamples(const Bitmap& bitmap, bool gray, ByteSink& sink) const {
  const bool asStored = !view_.palette.empty() ||
                        (!view_.inverted && settings_.colorTranslation == ColorTranslation::None);
  std::string translated;
  for (std::int32_t y = 0; y < bitmap.height; ++y) {
    const platform::Bytes row = bitmap.Row(y);
    translated.clear();
    for (std::size_t i = 0; !asStored && i < row.size(); i += 3) {
      Translate(gfx::Rgb(row[i], row[i + 1], row[i + 2]), gray, translated);
    }
    sink.Write(asStored ? platform::AsText(row) : translated);
  }
}

CPdfImage& ImageTable::GetPdfImage(const ImageView& view) {
  CPdfImage*& image = images_[view];
  if (image == nullptr) image = &document_.Make<CPdfImage>(document_.settings, view);
  return *image;
}

}  // namespace kavolt::pdf
