#include "core/script/script.h"

#include <algorithm>

#include "core/script/script_error.h"
#include "coreutil/tokens.h"

namespace kavolt::core {
namespace {

using Kind = Statement::Kind;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {
    if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
  }

  int Line() const { return line_; }

  void ParseInto(Script& script) {
    for (Statement* section = &script.main; SkipSeparators();) {
      if (Take('[')) {
        const std::string name = TakeUpTo("]");
        Expect(']');
        if (script.sections.contains(name)) Fail("there are two sections [{}]", name);
        section = &script.sections[name];
      } else {
        section->children.push_back(ParseStatement());
      }
    }
  }

 private:
  Statement ParseStatement() {
    const NestingGuard guard(nesting_);
    SkipBlanks();
    Statement statement{.line = line_};
    if (Take('{')) {
      while (SkipSeparators() && !text_.starts_with('}')) {
        statement.children.push_back(ParseStatement());
      }
      if (!Take('}')) FailAt(statement.line, "'{' is not closed");
    } else if (TakeKeyword("if")) {
      ParseIf(statement);
    } else if (TakeKeyword("for")) {
      ParseFor(statement);
    } else if (TakeKeyword("try")) {
      statement.kind = Kind::Try;
      statement.children.push_back(ParseStatement());
    } else if (TakeKeyword("break")) {
      if (loops_ == 0) Fail("break outside a loop");
      statement.kind = Kind::Break;
    } else if (text_.empty() || text_.starts_with('}') || TakeKeyword("else")) {
      Fail("syntax error: a statement is missing");
    } else {
      statement = ParsePlain(";\n}");
    }
    return statement;
  }

  void ParseIf(Statement& statement) {
    statement.kind = Kind::If;
    Expect('(');
    statement.text = TakeUpTo(")");
    Expect(')');
    statement.children.push_back(ParseStatement());
    SkipSeparators();
    if (TakeKeyword("else")) statement.children.push_back(ParseStatement());
  }

  void ParseFor(Statement& statement) {
    statement.kind = Kind::For;
    Expect('(');
    statement.children.push_back(ParsePlain(";)"));
    Expect(';');
    statement.text = TakeUpTo(";)");
    if (statement.text.empty()) statement.text = "1";
    Expect(';');
    statement.children.push_back(ParsePlain(")"));
    Expect(')');
    ++loops_;
    statement.children.push_back(ParseStatement());
    --loops_;
  }

  Statement ParsePlain(std::string_view ends) {
    Statement statement{.line = line_};
    statement.text = TakeUpTo(ends);
    statement.kind = statement.text.empty() ? Kind::Block : Kind::Plain;
    return statement;
  }

  // The text up to one of `ends` outside quotes and brackets, trimmed and without its comments.
  std::string TakeUpTo(std::string_view ends) {
    const int firstLine = line_;
    std::string taken;
    std::string open;
    while (!text_.empty() && (!open.empty() || ends.find(text_.front()) == ends.npos)) {
      const char c = text_.front();
      // In an argument such as dir//name the slashes start no comment.
      if ((!open.ends_with('(') || platform::IsBlank(taken.back())) && SkipComment()) continue;
      if (c == '(' || c == '[' || c == '{') open += c;
      if ((c == ')' || c == ']' || c == '}') && !open.empty()) open.pop_back();
      taken += Advance(c == '"' ? QuotedLength() : 1);
    }
    if (!open.empty()) FailAt(firstLine, fmt::format("'{}' is not closed", open.back()));
    return std::string(platform::Trim(taken));
  }

  std::size_t QuotedLength() const {
    const std::size_t close = text_.find_first_of("\"\n", 1);
    if (close == text_.npos || text_[close] != '"') Fail("syntax error: a quote is not closed");
    return close + 1;
  }

  // A keyword is followed by neither the rest of a name nor an assignment.
  bool TakeKeyword(std::string_view keyword) {
    if (!platform::StartsWithNoCase(text_, keyword)) return false;
    const std::string_view rest = text_.substr(keyword.size());
    const char next = rest.empty() ? ' ' : rest.front();
    if (platform::IsLetter(next) || platform::IsDigit(next) || next == '_' || next == '.' ||
        platform::TrimLeft(rest).starts_with('=')) {
      return false;
    }
    Advance(keyword.size());
    return true;
  }

  bool Take(char symbol) {
    if (!text_.starts_with(symbol)) return false;
    Advance(1);
    return true;
  }

  void Expect(char symbol) {
    SkipBlanks();
    if (!Take(symbol)) Fail("syntax error: '{}' is missing", symbol);
  }

  bool SkipComment() { return !Advance(CommentLength(text_)).empty(); }

  void SkipBlanks() {
    do Advance(text_.size() - platform::TrimLeft(text_).size());
    while (SkipComment());
  }

  // False at the end of the text.
  bool SkipSeparators() {
    do SkipBlanks();
    while (Take(';'));
    return !text_.empty();
  }

  std::string_view Advance(std::size_t count) {
    const std::string_view passed = text_.substr(0, count);
    line_ += static_cast<int>(std::ranges::count(passed, '\n'));
    text_.remove_prefix(count);
    return passed;
  }

  [[noreturn]] void FailAt(int line, std::string_view problem) {
    line_ = line;
    Fail("syntax error: {}", problem);
  }

  std::string_view text_;
  int line_ = 1;
  int nesting_ = 0;
  int loops_ = 0;
};

}  // namespace

std::size_t CommentLength(std::string_view text) {
  if (text.starts_with("//")) return std::min(text.find('\n'), text.size());
  const std::size_t close = text.starts_with("/*") ? text.find("*/", 2) : text.npos;
  return close == text.npos ? 0 : close + 2;
}

std::string WithoutComments(std::string_view text) {
  std::string kept;
  while (!text.empty()) {
    const std::size_t comment = CommentLength(text);
    kept += comment > 0 ? ' ' : text.front();
    text.remove_prefix(std::max<std::size_t>(comment, 1));
  }
  return kept;
}

Script::Script(std::string_view text, std::string fileName) : file(std::move(fileName)) {
  Parser parser(text);
  try {
    parser.ParseInto(*this);
  } catch (ScriptError& error) {
    error.Locate(file, parser.Line());
    throw;
  }
}

}  // namespace kavolt::core
