// TPE: a 32-bit PE executable or library, its resources held in memory, rebuilt and written back
// with the unpatched resources kept in front of a marker block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_bytes.h"
#include "patch/listing.h"
#include "patch/pe/pe_image.h"
#include "patch/pe/resources.h"
#include "patch/reporter.h"

namespace kavolt::patch::pe {

class TPE {
 public:
  explicit TPE(Reporter& reporter) : reporter_(reporter) {}

  std::string FileName;
  std::string FontName = "宋体";  // UTF-8
  std::int32_t FontSize = 9;
  bool ModifyDialog = true;
  bool ModifyMenuA = true;
  bool ModifyString = true;
  bool ModifyForm = true;
  bool ModifyIcon = true;
  AuthorLine Author;

  bool OpenFile();
  void CloseFile();
  // Lists the saved (unpatched) or the current resources.
  bool ReadResource(bool saved, Listing& listing, std::uint16_t preferredLanguage);
  // Records the author line of the current resources, as listing them would.
  void ReadAuthor(std::uint16_t preferredLanguage);
  bool WriteResource(SaveType type, const Listing& translated, std::uint16_t language);
  bool SaveFile(SaveType type, const Listing& translated);

  bool Unmarked() const { return unmarked_; }
  const std::vector<std::string>& ImportModules() const { return importModules_; }

 private:
  bool Refuse(ImageRefusal::Kind kind);
  std::optional<SplicedFile> Patched();

  Reporter& reporter_;
  FileBytes original_;  // the file as it was before its first patch
  PeImage image_;       // the headers of original_
  std::string savedRes_;
  std::string currentRes_;
  std::vector<std::string> importModules_;
  std::uint32_t resourceRva_ = 0;
  bool unmarked_ = true;
  bool open_ = false;
};

}  // namespace kavolt::patch::pe
