#include "pdf/document.h"

#include <fmt/core.h>

namespace kavolt::pdf {

Document::Document(OutputFile& file, const CPDFAttr& attributes, gfx::Point pageSize)
    : CPdfHolder(file), settings(attributes) {
  auto& pages = Make<CPdfDictionary>("Pages");
  auto& page = Make<CPdfDictionary>("Page");
  for (CPdfObject* object : std::initializer_list<CPdfObject*>{&catalog_, &pages, &page, &resources,
                                                               &contents.Length(), &contents}) {
    object->GetNumber();
  }
  catalog_.AddReference("Pages", pages);
  pages.AddInteger("Count", 1);
  pages.Add("Kids", fmt::format("[{}\n]", page.Reference()));
  page.AddReference("Resources", resources);
  page.AddReference("Parent", pages);
  page.AddRect("MediaBox", {{}, {std::ceil(pageSize.x), std::ceil(pageSize.y)}});
  page.AddReference("Contents", contents);
  resources.AddLine("/ProcSet[/ImageB\n/ImageC\n/ImageI\n/PDF\n/Text\n]");
  contents.UseTextFilters(settings);
  extGState.AddLine("/LW 0/LC 0/LJ 0/ML 10/FL 1/SA true");
  patternColorSpace.SetText(fmt::format("[/Pattern{}]", ColorSpace()));
}

std::string Document::SelectExtGState(CPdfResources& streamResources) {
  return streamResources.FindOrAddResource(ResourceKind::ExtGState, extGState) + " gs";
}

}  // namespace kavolt::pdf
