#include "pdf_test.h"

namespace kavolt::test {
namespace {

enum Slot { kBrushSlot = 1, kPenSlot, kFontSlot };

}  // namespace

Image Image::FromPpm(const std::string& file) {
  std::istringstream in(file);
  Image image;
  std::string magic;
  int maximum = 0;
  in >> magic >> image.width >> image.height;
  if (magic == "P6") in >> maximum;
  in.get();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0, bits = 0; x < image.width; ++x) {
      if (magic == "P6") {
        const int red = in.get();
        const int green = in.get();
        image.pixels.push_back(gfx::Rgb(red, green, in.get()));
      } else {
        if (x % 8 == 0) bits = in.get();
        image.pixels.push_back(bits >> (7 - x % 8) & 1 ? kBlack : kWhite);
      }
    }
  }
  return image;
}

gfx::IntRect Image::InkBounds() const {
  gfx::IntRect box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (At(x, y) == kWhite) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
    }
  }
  return box;
}

int Image::InkCount() const { return pixels.size() - std::ranges::count(pixels, kWhite); }

Dib Dib::TrueColor(int width, const std::vector<Color>& pixels) {
  Dib dib{width, static_cast<int>(pixels.size()) / width, 24};
  for (int y = dib.height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Color c = pixels[y * width + x];
      dib.bits += Pack({gfx::Blue(c), gfx::Green(c), gfx::Red(c)}, 1);
    }
    dib.bits = PadTo4(dib.bits);
  }
  return dib;
}

std::string Dib::Header() const {
  return Pack({40, width, height, 1 | bitCount << 16, compression, std::ssize(bits), 0, 0,
               std::ssize(table), 0}) +
         Pack(table);
}

void PdfTest::NewPicture() {
  picture = {};
  Add(SelectObject, {kStock + 8});
  Add(SetBkMode, {1});
}

void PdfTest::UseBrush(Color color, int style, int hatch) {
  Add(CreateBrushIndirect, {kBrushSlot, style, color, hatch});
  Add(SelectObject, {kBrushSlot});
}

void PdfTest::UsePen(Color color, int width, int style) {
  Add(CreatePen, {kPenSlot, style, width, 0, color});
  Add(SelectObject, {kPenSlot});
}

void PdfTest::UseFont(const FontChoice& font) {
  Fields face(font.face.begin(), font.face.end());
  face.resize(32);
  picture.Add(ExtCreateFontIndirect,
              {kFontSlot, font.height, font.width, font.escapement, 0, font.weight},
              Pack({font.italic, font.underline, 0, font.charset, 0, 0, 0, 0}, 1) + Pack(face, 2));
  Add(SelectObject, {kFontSlot});
}

void PdfTest::FillPage(Color color) {
  UseBrush(color);
  Add(Rectangle, {0, 0, MetafileBuilder::kSide, MetafileBuilder::kSide});
}

void PdfTest::AddText(int x, int y, std::u16string_view text, const Fields& advances) {
  constexpr int kTextOffset = 76;
  const std::string units = PadTo4(Pack(Fields(text.begin(), text.end()), 2));
  picture.AddBounded(ExtTextOutW,
                     {1, 0, 0, x, y, std::ssize(text), kTextOffset, 0, 0, 0, -1, -1,
                      kTextOffset + std::ssize(units)},
                     units + Pack(advances));
}

void PdfTest::AddDib(const Dib& dib, const Fields& to, Fields source, std::int64_t rop, int usage) {
  constexpr int kHeaderOffset = 80;
  if (source.empty()) source = {0, 0, dib.width, std::abs(dib.height)};
  const std::string header = dib.Header();
  picture.AddBounded(
      StretchDIBits,
      {to[0], to[1], source[0], source[1], source[2], source[3], kHeaderOffset, std::ssize(header),
       kHeaderOffset + std::ssize(header), std::ssize(dib.bits), usage, rop, to[2], to[3]},
      header + dib.bits);
}

std::string PdfTest::RegionData(const Fields& rects) {
  return Pack({32, 1, std::ssize(rects) / 4, 0, 0, 0, 0, 0}) + Pack(rects);
}

void PdfTest::Export(std::string_view settings) {
  WriteFile("in.emf", picture.Bytes());
  WriteFile("settings.ini", settings);
  Run("export pdf in.emf out.pdf settings.ini");
  Tool("qpdf --check out.pdf");
}

// A tool that complains has found something wrong, even if it goes on.
std::string PdfTest::Tool(const std::string& command) {
  const CommandResult result = RunCommand(command + " 2>complaints");
  EXPECT_EQ(result.status, 0) << command;
  EXPECT_EQ(ReadFile("complaints"), "") << command;
  return result.output;
}

std::string PdfTest::Content() {
  return Tool("qpdf --show-object=6 --filtered-stream-data out.pdf");
}

Image PdfTest::Render(int pixelsPerPoint) {
  return Image::FromPpm(
      Tool("pdftoppm -aaVector no -r " + std::to_string(72 * pixelsPerPoint) + " out.pdf"));
}

// Enlarged, so that the smoothing of images does not reach the middle of a point.
void PdfTest::ExpectPixels(const std::vector<Probe>& probes, std::string_view settings) {
  constexpr int kZoom = 4;
  Export(settings);
  const Image page = Render(kZoom);
  for (const auto& [x, y, color] : probes) {
    const Color found = page.At(x * kZoom + kZoom / 2, y * kZoom + kZoom / 2);
    EXPECT_EQ(found, color) << std::hex << found << std::dec << " at " << x << ", " << y << " with "
                            << settings;
  }
}

void PdfTest::ExpectFromBothPlayers(const std::vector<Probe>& probes) {
  ExpectPixels(probes);
  EXPECT_THAT(Content(), HasSubstr("%%EOF")) << "The page became a raster image.";
  ExpectPixels(probes, kRasterPage);
}

}  // namespace kavolt::test
