// The two scanners: Kavolt C sources and Scrivel scripts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "coreutil/host_link.h"
#include "editor/syntax/scanner.h"

namespace kavolt::editor {

// The scanner state bits; bits 8 and above pass through a line unchanged.
enum ScanState : std::uint32_t {
  kInLineComment = 0x1,
  kInBlockComment = 0x4,
  kInString = 0x8,
  kInCharacter = 0x10,
  kInSection = 0x12,
  kAfterBackslash = 0x40,
};

// A number: "0x" and hexadecimal digits, or a digit and then digits, signs, points and exponents.
bool IsNumber(std::string_view word);

class CScanner : public Scanner {
 public:
  // The core's own names of the language, if it supplies any, are keywords besides the fixed list.
  explicit CScanner(std::span<const std::string> coreKeywords = {}) : coreKeywords_(coreKeywords) {}
  bool IsKeyword(std::string_view word) const;
  std::uint32_t ScanLine(std::uint32_t state, std::string_view line,
                         std::vector<Run>* runs) const override;

 private:
  // The full scan, kept out of ScanLine so that a state alone costs no more than its walk.
  [[gnu::noinline]] std::uint32_t ColourLine(std::uint32_t state, std::string_view line,
                                             std::vector<Run>* runs) const;
  std::span<const std::string> coreKeywords_;
};

// What the script scanner asks the host about a name.
class ScriptNames {
 public:
  virtual ~ScriptNames() = default;
  // -1 when the script knows no variable of that name.
  virtual std::int32_t LookUpName(std::string_view word) const = 0;
  // The kind of an upper-cased word: 1 a function of expressions, 2 a script command, else 0.
  virtual std::int32_t WordKind(std::string_view upperWord) const = 0;
};

// The answers of the core, through its callback.
class HostScriptNames : public ScriptNames {
 public:
  explicit HostScriptNames(coreutil::HostLink host) : host_(host) {}
  std::int32_t LookUpName(std::string_view word) const override;
  std::int32_t WordKind(std::string_view upperWord) const override;

 private:
  coreutil::HostLink host_;
};

class ScriptScanner : public Scanner {
 public:
  explicit ScriptScanner(const ScriptNames& names) : names_(names) {}
  static bool IsScriptKeyword(std::string_view upperWord);
  std::uint32_t ScanLine(std::uint32_t state, std::string_view line,
                         std::vector<Run>* runs) const override;

 private:
  [[gnu::noinline]] std::uint32_t ColourLine(std::uint32_t state, std::string_view line,
                                             std::vector<Run>* runs) const;
  void ClassifyWord(std::string_view word, std::int32_t start, std::int32_t length,
                    std::vector<Run>* runs) const;
  const ScriptNames& names_;
};

}  // namespace kavolt::editor
