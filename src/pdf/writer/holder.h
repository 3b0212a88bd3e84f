// The numbered objects of a PDF file, and the file itself.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pdf/filters/filter.h"
#include "platform/files.h"

namespace kavolt::pdf {

class CPdfHolder;

// A failed write is remembered, and shows when the file is finished.
class OutputFile : public ByteSink {
 public:
  explicit OutputFile(const std::filesystem::path& path) : file_(path) {}

  void Write(std::string_view bytes) override {
    file_.Write(bytes);
    position_ += bytes.size();
  }

  std::uint64_t Position() const { return position_; }
  bool IsGood() const { return file_.IsGood(); }
  bool Commit() { return file_.Commit(); }

 private:
  platform::FileReplacement file_;
  std::uint64_t position_ = 0;
};

// An object gets its number when it is first referred to. Without one it is never written.
class CPdfObject {
 public:
  explicit CPdfObject(CPdfHolder& holder) : holder_(holder) {}
  CPdfObject(const CPdfObject&) = delete;
  CPdfObject& operator=(const CPdfObject&) = delete;
  virtual ~CPdfObject() = default;

  int GetNumber();
  std::string Reference() { return std::to_string(GetNumber()) + " 0 R"; }

  // Writes the object unless that has been done.
  void WriteObject();

 protected:
  virtual void WriteBody(OutputFile& file) = 0;

  CPdfHolder& holder_;

 private:
  friend class CPdfHolder;

  int number_ = 0;
  std::uint64_t offset_ = 0;
};

// Owns the objects of one file.
class CPdfHolder {
 public:
  // Writes the header.
  explicit CPdfHolder(OutputFile& file);

  template <class Object, class... Arguments>
  Object& Make(Arguments&&... arguments) {
    auto object = std::make_unique<Object>(*this, std::forward<Arguments>(arguments)...);
    Object& made = *object;
    objects_.push_back(std::move(object));
    return made;
  }

  // Writes the remaining objects, the cross-reference table and the trailer.
  void CloseOutput(CPdfObject& catalog);

 private:
  friend class CPdfObject;

  OutputFile& file_;
  std::vector<std::unique_ptr<CPdfObject>> objects_;
  std::vector<CPdfObject*> numbered_;
};

}  // namespace kavolt::pdf
