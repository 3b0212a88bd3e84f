// The pictures that may come with a function: its equation (".wmf") and a sample curve (".cuv").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fit/engine/library/definition.h"
#include "fit/engine/library/host_services.h"

namespace kavolt::fit {

inline constexpr std::string_view kEquationExtension = ".wmf";
inline constexpr std::string_view kCurveExtension = ".cuv";

// The symbol fonts that equation pictures are drawn with, as bits of a mask.
inline constexpr int kMtExtraFont = 1;
inline constexpr int kFencesFont = 2;

// From the header of a placeable metafile; the size is in units of `unitsPerInch`.
struct PreviewSize {
  int width = 0;
  int height = 0;
  int unitsPerInch = 0;
};

// The preview beside the function's file (`basePath` has no extension), or among the shipped
// files for a function of the user's folder. None if it cannot be read.
std::optional<PreviewSize> LoadPreviewFile(const HostLink& host,
                                           const std::filesystem::path& basePath,
                                           std::string_view extension);

// The bytes of the preview, found as LoadPreviewFile finds it; none if it cannot be read.
std::optional<std::string> ReadPreviewFile(const HostLink& host,
                                           const std::filesystem::path& basePath,
                                           std::string_view extension);

// The face names of the fonts that the picture creates. Throws platform::MalformedData.
std::vector<std::string> PreviewFontNames(std::string_view metafile);

// False if the picture cannot be read, or needs a symbol font that is not in `fontMask`.
bool PreviewFontsUsable(const HostLink& host, const std::filesystem::path& basePath,
                        std::string_view extension, int fontMask);

// Sets hasPicture and hasCurve from the files that are there.
void FitFuncDefCheckPreviews(const HostLink& host, FitFuncDef& definition, int fontMask);

}  // namespace kavolt::fit
