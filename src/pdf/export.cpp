// The entry of the library.

#include <fmt/core.h>

#include "abi/pdf_export.h"
#include "abi/script_object.h"
#include "pdf/device_context.h"
#include "platform/messages.h"

namespace kavolt::pdf {
namespace {

constexpr std::string_view kCannotCreate = "Can't create output file";
constexpr std::string_view kCannotWrite = "Can't write output file";

bool Refuse(std::string_view failure, std::string_view reason) {
  platform::ShowMessage(fmt::format("{}: {}", failure, reason));
  return false;
}

gfx::Point PageSize(const gfx::CEmf& metafile, const double* width, const double* height) {
  if (width != nullptr && height != nullptr)
    return gfx::Point{*width, *height} * gfx::kPointsPerInch;
  const gfx::Rect frame = metafile.GetFrameRect();
  return frame.to - frame.from;
}

// The picture is played twice: first to learn what it needs, then to write it.
void Convert(const gfx::CEmf& metafile, const CPDFAttr& settings, gfx::Point pageSize,
             OutputFile& file) {
  gfx::FontLibrary library(!settings.trueType);
  CPDFInfo fonts(settings, library);
  PagePlan plan{.rasterPage = true};
  if (settings.destRastOper != RasterHandling::WholePage) plan = DryRun(metafile, library, fonts);

  Document document(file, settings, pageSize);
  if (!plan.rasterPage) fonts.CreatePdfFonts(document);
  document.contents.SetProducer([&](ByteSink& content) {
    CPDFDC context(metafile, library, fonts, document, content);
    const double resolution = settings.destRastOperRes;
    if (plan.rasterPage) {
      return context.WriteRasterPage(pageSize, RenderPage(metafile, library, resolution));
    }
    RasterPieces pieces;
    if (settings.destRastOper == RasterHandling::CutOut) {
      pieces = CaptureRecords(metafile, library, resolution, plan.captures);
    }
    context.WriteRecords(pageSize, std::move(plan), std::move(pieces));
  });
  document.contents.WriteObject();
  document.Close();
}

bool Export(const abi::Metafile& handle, const char* pdfPath, const char* settingsPath,
            const double* width, const double* height) {
  const auto metafile =
      gfx::CEmf::Load({static_cast<const std::uint8_t*>(handle.bytes), handle.size});
  if (!metafile) return false;
  const gfx::Point pageSize = PageSize(*metafile, width, height);
  if (!(pageSize.x > 0 && pageSize.y > 0 && std::isfinite(pageSize.x + pageSize.y))) {
    return Refuse(kCannotCreate, "the page size is not positive");
  }
  const CPDFAttr settings = CPDFAttr::Load(platform::ViewOf(settingsPath));

  OutputFile file(platform::ViewOf(pdfPath));
  if (!file.IsGood()) return Refuse(kCannotCreate, platform::LastSystemError());
  Convert(*metafile, settings, pageSize, file);
  return file.Commit() || Refuse(kCannotWrite, platform::LastSystemError());
}

}  // namespace

KAVOLT_EXPORT abi::PdfExportEntry emfpdf;

std::int32_t emfpdf(abi::MetafileHandle metafile, const char* pdfPath, const char* settingsPath,
                    const double* width, const double* height) {
  try {
    return metafile != nullptr && Export(*metafile, pdfPath, settingsPath, width, height);
  } catch (const std::exception& error) {
    return Refuse(kCannotWrite, error.what());
  } catch (...) {  // nothing may reach the core
    return Refuse(kCannotWrite, "an unexpected failure");
  }
}

}  // namespace kavolt::pdf
