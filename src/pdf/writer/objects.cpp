#include "pdf/writer/objects.h"

#include <fmt/core.h>

#include <utility>

namespace kavolt::pdf {

void CPdfDictionary::Add(std::string_view key, std::string_view value) {
  AddLine(fmt::format("/{} {}", key, value));
}

void CPdfDictionary::WriteDictionary(OutputFile& file, std::string_view firstEntries) const {
  file.Write(fmt::format("<<{}{}\n{}{}>>\n", type_.empty() ? "" : "/Type/", type_, firstEntries,
                         entries_));
}

const std::string& CPdfResources::FindOrAddResource(ResourceKind kind, CPdfObject& object) {
  Category& category = categories_[static_cast<int>(kind)];
  std::string& name = category.names[&object];
  if (name.empty()) {
    name = fmt::format("/{}{}", kKindNames[static_cast<int>(kind)], category.names.size());
    category.entries += fmt::format("{} {}\n", name, object.Reference());
  }
  return name;
}

void CPdfResources::WriteBody(OutputFile& file) {
  std::string lists;
  for (std::size_t kind = 0; kind < categories_.size(); ++kind) {
    const std::string& entries = categories_[kind].entries;
    if (!entries.empty()) lists += fmt::format("/{}<<{}>>\n", kKindNames[kind], entries);
  }
  WriteDictionary(file, lists);
}

void CPdfStreamedObj::SetData(std::string data) {
  SetProducer([data = std::move(data)](ByteSink& sink) { sink.Write(data); });
}

void CPdfStreamedObj::UseTextFilters(const CPDFAttr& settings) {
  if (!settings.textCompression) return;
  AddFilter(MakeFlateFilter());
  if (settings.asciiEncoding) AddFilter(MakeAscii85Filter());
}

// A reader undoes the last stage first.
void CPdfStreamedObj::AddFilterEntries() {
  std::string names;
  std::string parameters;
  bool hasParameters = false;
  for (auto stage = filters_.rbegin(); stage != filters_.rend(); ++stage) {
    const std::string own = (*stage)->GetParams();
    const char* gap = names.empty() ? "" : " ";
    names += fmt::format("{}/{}", gap, (*stage)->GetName());
    parameters += gap + (own.empty() ? "null" : own);
    hasParameters |= !own.empty();
  }
  const auto asList = [&](const std::string& items) {
    return filters_.size() == 1 ? items : '[' + items + ']';
  };
  if (!filters_.empty()) Add("Filter", asList(names));
  if (hasParameters) Add("DecodeParms", asList(parameters));
}

void CPdfStreamedObj::WriteBody(OutputFile& file) {
  AddFilterEntries();
  WriteDictionary(file, fmt::format("/Length {}\n", length_.Reference()));
  file.Write("stream\n");
  const std::uint64_t start = file.Position();

  ByteSink* head = &file;
  for (auto stage = filters_.rbegin(); stage != filters_.rend(); ++stage) {
    (*stage)->Begin(*head);
    head = stage->get();
  }
  std::exchange(producer_, nullptr)(*head);
  for (const auto& stage : std::exchange(filters_, {})) stage->End();

  length_.SetText(std::to_string(file.Position() - start));
  file.Write("endstream\n");
}

}  // namespace kavolt::pdf
