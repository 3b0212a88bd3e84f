#include "editor/syntax/scanners.h"

#include <algorithm>
#include <array>

#include "editor/syntax/state_walk.h"

namespace kavolt::editor {

namespace {

constexpr std::size_t kShortestAskedWord = 2;
// A dotted word that ends in this is a member name not yet finished.
constexpr char kMemberSeparator = '.';

constexpr std::array<std::string_view, 44> kCKeywords = {
    "auto",    "break",    "case",     "char",    "const",    "continue", "default",  "do",
    "double",  "else",     "enum",     "extern",  "float",    "for",      "goto",     "if",
    "int",     "long",     "register", "return",  "short",    "signed",   "sizeof",   "static",
    "struct",  "switch",   "typedef",  "union",   "unsigned", "void",     "volatile", "while",
    "#define", "#include", "#if",      "#ifdef",  "#ifndef",  "#else",    "#elif",    "#endif",
    "#undef",  "#pragma",  "string",   "dataset",
};

constexpr std::array<std::string_view, 22> kScriptKeywords = {
    "IF",  "ELSE", "FOR",  "BREAK",  "CONTINUE", "RETURN", "LOOP", "REPEAT", "TYPE", "TRY", "RUN",
    "DEF", "DOC",  "WORK", "EXPORT", "NEWSHEET", "GET",    "SET",  "EXIT",   "DEL",  "SEC", "WIN",
};

bool IsLetterOrDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsCIdentifierByte(unsigned char c) {
  return IsLetterOrDigit(c) || c == '#' || c == '.' || c == '@' || c == '_';
}

bool IsScriptIdentifierByte(unsigned char c) { return IsCIdentifierByte(c) || c == '$'; }

bool IsHexDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string UpperCase(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The class that a run takes at a byte where the state is as given.
std::int32_t ClassOfState(std::uint32_t state) {
  if ((state & kInSection) == kInSection) return kSectionClass;
  if ((state & (kInLineComment | kInBlockComment)) != 0) return kCommentClass;
  if ((state & (kInString | kInCharacter)) != 0) return kStringClass;
  return kPlainClass;
}

// The walk that both scanners share; the language decides identifiers, escapes and sections.
struct LineWalk {
  std::string_view line;
  std::vector<Run>* runs;
  std::uint32_t state;
  std::int32_t wordStart = -1;

  std::int32_t Length() const { return static_cast<std::int32_t>(line.size()); }
  void Open(std::int32_t at, std::int32_t tokenClass) const {
    AddRun(runs, at, Length(), tokenClass);
  }
  void OpenAfter(std::int32_t i) const {
    if (i + 1 < Length()) Open(i + 1, ClassOfState(state));
  }
  unsigned char At(std::int32_t i) const { return static_cast<unsigned char>(line[i]); }
};

// The full scan: the walk of the language, with a run wherever the class changes. Each word goes to
// the language's test as its start and end.
template <bool kScript, class ClassWord>
std::uint32_t ScanRuns(std::uint32_t state, std::string_view line, std::vector<Run>* runs,
                       const ClassWord& classWord) {
  const std::uint32_t passed = state & ~kLineStateBits;
  if (line.empty()) return passed | (state & kInBlockComment);
  LineWalk walk{line, runs, state & kLineStateBits};
  walk.Open(0, ClassOfState(walk.state));
  const auto endWord = [&](std::int32_t end) {
    if (walk.wordStart < 0) return;
    classWord(walk.wordStart, end);
    walk.wordStart = -1;
  };
  for (std::int32_t i = 0; i < walk.Length(); ++i) {
    const unsigned char c = walk.At(i);
    if (c >= 0x80) continue;  // bytes of characters beyond ASCII neither start nor end anything
    if ((walk.state & kInLineComment) != 0) {
      walk.Open(i, kCommentClass);
      break;
    }
    if constexpr (!kScript) {
      if ((walk.state & kAfterBackslash) != 0) {
        walk.state &= ~kAfterBackslash;
        continue;
      }
      if (c == '\\') walk.state |= kAfterBackslash;
    }
    if (kScript && (walk.state & kInSection) == kInSection) {
      if (c == ']' && !(i > 0 && line[i - 1] == '\\')) {
        walk.state &= ~kInSection;
        walk.OpenAfter(i);
      }
    } else if ((walk.state & kInString) != 0) {
      if (c == '"') {
        walk.state &= ~kInString;
        walk.OpenAfter(i);
      }
    } else if ((walk.state & kInCharacter) != 0) {
      if (c == '\'') {
        walk.state &= ~kInCharacter;
        walk.OpenAfter(i);
      }
    } else if ((walk.state & kInBlockComment) != 0) {
      if (ClosesBlockComment(line, static_cast<std::size_t>(i))) {
        walk.state &= ~kInBlockComment;
        walk.OpenAfter(i);
      }
    } else if (c == '/' && i > 0 && line[i - 1] == '/') {
      walk.Open(i - 1, kCommentClass);
      walk.state |= kInLineComment;
      break;
    } else if (c == '"' || c == '\'') {
      endWord(i);
      walk.Open(i, kStringClass);
      walk.state |= c == '"' ? kInString : kInCharacter;
    } else if (c == '*' && i > 0 && line[i - 1] == '/') {
      walk.Open(i - 1, kCommentClass);
      walk.state |= kInBlockComment;
    } else if (kScript && c == '[') {
      endWord(i);
      walk.Open(i, kSectionClass);
      walk.state |= kInSection;
    } else if (kScript ? IsScriptIdentifierByte(c) : IsCIdentifierByte(c)) {
      if (walk.wordStart < 0) walk.wordStart = i;
    } else {
      endWord(i);
      walk.Open(i, kPlainClass);
    }
  }
  endWord(walk.Length());
  if (!kScript && line.back() == '\\') return passed | walk.state;
  return passed | (walk.state & kInBlockComment);
}

}  // namespace

bool AddRun(std::vector<Run>* runs, std::int32_t start, std::int32_t lineLength,
            std::int32_t tokenClass) {
  if (runs == nullptr || start < 0 || start > lineLength) return false;
  if (!runs->empty() && start < runs->back().start) return false;
  runs->push_back({start, tokenClass});
  return true;
}

bool IsNumber(std::string_view word) {
  const auto bytes = [&](std::size_t from, auto accept) {
    return std::all_of(word.begin() + static_cast<std::ptrdiff_t>(from), word.end(),
                       [&](char c) { return accept(static_cast<unsigned char>(c)); });
  };
  if (word.size() > 2 && word[0] == '0' && word[1] == 'x') return bytes(2, IsHexDigit);
  if (word.empty() || word[0] < '0' || word[0] > '9') return false;
  return bytes(1, [](unsigned char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
  });
}

bool CScanner::IsKeyword(std::string_view word) const {
  return std::find(kCKeywords.begin(), kCKeywords.end(), word) != kCKeywords.end() ||
         std::find(coreKeywords_.begin(), coreKeywords_.end(), word) != coreKeywords_.end();
}

std::uint32_t CScanner::ScanLine(std::uint32_t state, std::string_view line,
                                 std::vector<Run>* runs) const {
  if (runs == nullptr) return CLineEndState(state, line);
  return ColourLine(state, line, runs);
}

std::uint32_t CScanner::ColourLine(std::uint32_t state, std::string_view line,
                                   std::vector<Run>* runs) const {
  const auto lineLength = static_cast<std::int32_t>(line.size());
  return ScanRuns<false>(state, line, runs, [&](std::int32_t start, std::int32_t end) {
    const std::string_view word = line.substr(start, end - start);
    if (IsKeyword(word)) {
      AddRun(runs, start, lineLength, kKeywordClass);
    } else if (IsNumber(word)) {
      AddRun(runs, start, lineLength, kNumberClass);
    }
  });
}

std::int32_t HostScriptNames::LookUpName(std::string_view word) const {
  const std::string name(word);
  return host_.Send<std::int32_t>(abi::Request::LookUpName, name.c_str());
}

std::int32_t HostScriptNames::WordKind(std::string_view upperWord) const {
  const std::string name(upperWord);
  return host_.Send<std::int32_t>(abi::Request::ClassifyWord, name.c_str());
}

bool ScriptScanner::IsScriptKeyword(std::string_view upperWord) {
  return std::find(kScriptKeywords.begin(), kScriptKeywords.end(), upperWord) !=
         kScriptKeywords.end();
}

// Every test adds its run at the word's start, so the last one added gives the colour.
void ScriptScanner::ClassifyWord(std::string_view line, std::int32_t start, std::int32_t length,
                                 std::vector<Run>* runs) const {
  const std::string_view word = line.substr(start, length);
  const std::string upper = UpperCase(word);
  const auto lineLength = static_cast<std::int32_t>(line.size());
  if (word.size() >= kShortestAskedWord) {
    const std::int32_t kind = names_.WordKind(upper);
    if (kind == 1) AddRun(runs, start, lineLength, kHostKindClass);
    if (kind == 2) AddRun(runs, start, lineLength, kKeywordClass);
  }
  const bool dotted = word.find(kMemberSeparator, 1) != std::string_view::npos;
  if (dotted && word.back() != kMemberSeparator && names_.LookUpName(word) == -1) {
    AddRun(runs, start, lineLength, kMemberClass);
  } else if (word.find('.') == std::string_view::npos && names_.LookUpName(word) == -1) {
    AddRun(runs, start, lineLength, kUnknownNameClass);
  } else if (IsScriptKeyword(upper)) {
    AddRun(runs, start, lineLength, kKeywordClass);
  } else if (IsNumber(word)) {
    AddRun(runs, start, lineLength, kNumberClass);
  }
}

std::uint32_t ScriptScanner::ScanLine(std::uint32_t state, std::string_view line,
                                      std::vector<Run>* runs) const {
  if (runs == nullptr) return ScriptLineEndState(state, line);
  return ColourLine(state, line, runs);
}

std::uint32_t ScriptScanner::ColourLine(std::uint32_t state, std::string_view line,
                                        std::vector<Run>* runs) const {
  return ScanRuns<true>(state, line, runs, [&](std::int32_t start, std::int32_t end) {
    ClassifyWord(line, start, end - start, runs);
  });
}

}  // namespace kavolt::editor
