// The general kinds of PDF object.
#pragma once

#include <array>
#include <functional>
#include <unordered_map>

#include "pdf/settings.h"
#include "pdf/writer/holder.h"
#include "pdf/writer/syntax.h"

namespace kavolt::pdf {

// An object whose body is one line of text.
class CPdfSimpleObj : public CPdfObject {
 public:
  explicit CPdfSimpleObj(CPdfHolder& holder, std::string text = {})
      : CPdfObject(holder), text_(std::move(text)) {}

  void SetText(std::string text) { text_ = std::move(text); }

 private:
  void WriteBody(OutputFile& file) override { file.Write(text_ + '\n'); }

  std::string text_;
};

// Entries are written in the order in which they were added.
class CPdfDictionary : public CPdfObject {
 public:
  explicit CPdfDictionary(CPdfHolder& holder, std::string_view type = {})
      : CPdfObject(holder), type_(type) {}

  void Add(std::string_view key, std::string_view value);
  void AddReal(std::string_view key, double value) { Add(key, FormatReal(value)); }
  void AddInteger(std::string_view key, std::int64_t value) { Add(key, std::to_string(value)); }
  void AddRect(std::string_view key, const gfx::Rect& rect) { Add(key, FormatRect(rect)); }
  void AddName(std::string_view key, std::string_view name) { Add(key, '/' + EscapeName(name)); }
  void AddReference(std::string_view key, CPdfObject& object) { Add(key, object.Reference()); }

  // Entries that are already in PDF's syntax.
  void AddLine(std::string_view line) { entries_.append(line) += '\n'; }

 protected:
  void WriteBody(OutputFile& file) override { WriteDictionary(file, {}); }
  void WriteDictionary(OutputFile& file, std::string_view firstEntries) const;

 private:
  std::string type_;
  std::string entries_;
};

enum class ResourceKind { ExtGState, ColorSpace, Pattern, XObject, Font };

// Gives the names by which a content stream refers to objects.
class CPdfResources : public CPdfDictionary {
 public:
  using CPdfDictionary::CPdfDictionary;

  // The name comes with its slash, as in "/Font1".
  const std::string& FindOrAddResource(ResourceKind kind, CPdfObject& object);

 private:
  static constexpr std::array kKindNames{"ExtGState", "ColorSpace", "Pattern", "XObject", "Font"};

  struct Category {
    std::unordered_map<const CPdfObject*, std::string> names;
    std::string entries;
  };

  void WriteBody(OutputFile& file) override;

  std::array<Category, kKindNames.size()> categories_;
};

// Its data are produced while it is written, and its length is a later object.
class CPdfStreamedObj : public CPdfDictionary {
 public:
  using Producer = std::function<void(ByteSink&)>;

  explicit CPdfStreamedObj(CPdfHolder& holder, std::string_view type = {})
      : CPdfDictionary(holder, type), length_(holder.Make<CPdfSimpleObj>()) {}

  CPdfObject& Length() { return length_; }
  void SetProducer(Producer producer) { producer_ = std::move(producer); }
  void SetData(std::string data);

  // Stages come in the order of encoding.
  void AddFilter(std::unique_ptr<IFilter> filter) { filters_.push_back(std::move(filter)); }

  // The filters that the settings choose for drawing operators.
  void UseTextFilters(const CPDFAttr& settings);

 protected:
  void WriteBody(OutputFile& file) override;

 private:
  void AddFilterEntries();

  CPdfSimpleObj& length_;
  Producer producer_;
  std::vector<std::unique_ptr<IFilter>> filters_;
};

}  // namespace kavolt::pdf
