// The resource listing: one section per translatable resource, each text a line of its own, and
// the translation list that maps listing lines to their translations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "patch/reporter.h"

namespace kavolt::patch {

using Listing = std::vector<std::string>;

inline constexpr char kCaptionMarker = '~';
inline constexpr char kTextMarker = '#';
inline constexpr char kFontMarker = '.';
inline constexpr char kModuleMarker = ':';
inline constexpr std::string_view kOpening = "{";
inline constexpr std::string_view kClosing = "}";

// Escapes tab, line feed, carriage return, space and backslash, character by character, so that
// the second byte of a double-byte character is never taken for a backslash.
std::string EscapeText(std::string_view text);
std::string UnescapeText(std::string_view line);

std::string SectionHead(std::string_view kind, std::uint32_t identifier);

// Adds one resource's section, and takes it away again when the resource added no line.
class SectionWriter {
 public:
  SectionWriter(Listing& listing, std::string head);
  // Closes the section; true when it holds a line.
  bool Close();

 private:
  Listing& listing_;
  std::size_t start_;
};

// The sources and translations of a pack, and an index of the sources that can be taken.
class TranslationList {
 public:
  // Splits the pack's text into lines; a line that is neither a module line nor holds "@" is
  // reported and kept as its own source and translation.
  static TranslationList Parse(std::string_view text, Reporter& reporter);
  TranslationList() = default;
  TranslationList(std::vector<std::string> sources, std::vector<std::string> translations);

  const std::vector<std::string>& Sources() const { return sources_; }
  const std::vector<std::string>& Translations() const { return translations_; }

  // The translated listing, line for line. Only caption and text lines are translated, and only
  // by an entry whose translation has the source's marker.
  Listing Translate(const Listing& listing, std::string_view moduleFileName) const;

 private:
  void BuildIndex();
  std::optional<std::size_t> Find(const std::string& line, std::size_t start) const;

  std::vector<std::string> sources_;
  std::vector<std::string> translations_;
  std::unordered_map<std::string, std::vector<std::size_t>> takeable_;
};

// The translated lines of the `occurrence`-th section with the head: the caption first, then the
// texts in the order they were listed. None when the listing has no such section.
std::optional<std::vector<std::string>> ExtractSingleResource(const Listing& listing,
                                                              std::string_view head,
                                                              std::size_t occurrence = 0);

// Finds sections by head without searching the listing for each: what the writers of a module
// use, one resource after another.
class SectionIndex {
 public:
  explicit SectionIndex(const Listing& listing);
  // As ExtractSingleResource.
  std::optional<std::vector<std::string>> Extract(const std::string& head,
                                                  std::size_t occurrence) const;

 private:
  const Listing& listing_;
  std::unordered_map<std::string_view, std::vector<std::size_t>> heads_;
};

// Counts the sections per head, in listing order, so that resources with equal heads each find
// their own.
class SectionCounter {
 public:
  std::size_t Next(const std::string& head) { return counts_[head]++; }

 private:
  std::unordered_map<std::string, std::size_t> counts_;
};

}  // namespace kavolt::patch
