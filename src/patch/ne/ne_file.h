// TNE: a 16-bit NE executable or library whose resource data are rebuilt with translated texts;
// the unpatched resource table and data are appended to the file, followed by the marker block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_bytes.h"
#include "patch/listing.h"
#include "patch/ne/ne_image.h"
#include "patch/ne/templates.h"
#include "patch/reporter.h"

namespace kavolt::patch::ne {

enum class AuthorKind : std::uint8_t { None = 0, Dialog = 1 };

class TNE {
 public:
  explicit TNE(Reporter& reporter) : reporter_(reporter) {}

  std::string FileName;
  std::string FontName;  // UTF-8
  std::int32_t FontSize = 0;
  bool ModifyDialog = true;
  bool ModifyMenuA = true;
  bool ModifyString = true;
  bool ModifyForm = true;  // no forms in NE files
  bool ModifyIcon = true;
  AuthorKind AuthorFound = AuthorKind::None;
  std::uint16_t AuthorResId = 0;
  AuthorControl Author;

  bool OpenFile();
  void CloseFile();
  bool ReadResource(bool saved, Listing& listing);
  bool SaveFile(const Listing& translated);

  bool Unmarked() const { return unmarked_; }
  const std::vector<std::string>& ImportModules() const { return importModules_; }

 private:
  struct Block {
    ResourceTable table;
    std::uint32_t tableSize = 0;
    std::uint32_t firstSector = 0;
    std::string bytes;  // the table, then the data

    platform::Bytes Resource(const NameInfo& name) const;
  };
  bool Refuse(ImageRefusal::Kind kind);
  std::optional<std::string> Rebuilt(const Listing& translated);

  Reporter& reporter_;
  FileBytes original_;
  NeImage image_;
  Block saved_;
  Block current_;
  std::vector<std::string> importModules_;
  bool unmarked_ = true;
  bool open_ = false;
};

}  // namespace kavolt::patch::ne
