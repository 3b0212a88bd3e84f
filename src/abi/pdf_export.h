// The export that turns an enhanced metafile into a PDF file of one page.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavolt::abi {

// The bytes of a metafile, as in an .emf file. They stay the caller's.
struct Metafile {
  const void* bytes;
  std::size_t size;
};

using MetafileHandle = const Metafile*;

// The name of both the library and its export.
inline constexpr char kPdfExportName[] = "emfpdf";

// Answers 1 when the file was written completely. Otherwise it answers 0 and leaves an existing
// file as it was; the user is told why, unless the metafile is unreadable. `settingsPath` may be
// null. The page has the size of the picture unless both sizes, in inches, are given.
using PdfExportEntry = std::int32_t(MetafileHandle metafile, const char* pdfPath,
                                    const char* settingsPath, const double* width,
                                    const double* height);

}  // namespace kavolt::abi
