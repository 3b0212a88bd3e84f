// Extracting the streams of a compound file that hold a pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "objects/cfstream/compound_file.h"

namespace kavolt::cfstream {

struct ExtractSettings {
  std::string inputFile;
  std::string pattern;  // bytes that a stream must hold
  std::string outputFolder;
  std::string baseName;
  std::string extension;
};

// Scripts see these numbers.
enum class ExtractStatus {
  Done = 0,
  Unreadable = -16,
  NoOutputFolder = -17,
  NotCompound = -18,
  NoInput = -19,
  WriteFailed = -20,
};

// Copies every stream of one name, at any depth, to a numbered file.
class CStreamExtractor {
 public:
  // The paths are added to `written` as the files are completed.
  CStreamExtractor(const ExtractSettings& settings, std::string_view streamName,
                   std::vector<std::string>& written)
      : settings_(settings), streamName_(FoldedName(streamName)), written_(written) {}

  ExtractStatus Run();

 private:
  bool Walk(const Element& storage, int depth);
  bool HoldsPattern(const Element& stream) const;
  bool Write(const Element& stream);

  const ExtractSettings& settings_;
  std::string streamName_;  // folded
  std::vector<std::string>& written_;
};

}  // namespace kavolt::cfstream
