// The PDF export, emfpdf: enhanced metafiles played into PDF pages, with their fonts, images and
// patterns. It may include abi, platform (gfx among it), coreutil and framework, and owns the files
// it writes. This header holds a PDF document of one page and its shared objects.
#pragma once

#include "pdf/settings.h"
#include "pdf/writer/objects.h"

namespace kavolt::pdf {

// A PDF file of one page, with the objects that all its streams share.
class Document : public CPdfHolder {
 public:
  // The size is in points.
  Document(OutputFile& file, const CPDFAttr& attributes, gfx::Point pageSize);

  void Close() { CloseOutput(catalog_); }

  // The page's colour space, "/DeviceRGB" or "/DeviceGray".
  std::string_view ColorSpace() const { return DeviceColorSpace(settings.IsGrayPage() ? 1 : 3); }
  static std::string_view DeviceColorSpace(int components) {
    return components == 1 ? "/DeviceGray" : "/DeviceRGB";
  }

  // The operator that sets the usual line parameters, for a stream with these resources.
  std::string SelectExtGState(CPdfResources& streamResources);

  const CPDFAttr& settings;
  CPdfResources& resources = Make<CPdfResources>();
  CPdfStreamedObj& contents = Make<CPdfStreamedObj>();
  CPdfDictionary& extGState = Make<CPdfDictionary>("ExtGState");
  CPdfSimpleObj& patternColorSpace = Make<CPdfSimpleObj>();

 private:
  CPdfDictionary& catalog_ = Make<CPdfDictionary>("Catalog");
};

}  // namespace kavolt::pdf
