// The script methods of strings. Positions count from 0 and are cut to the text.

#include <algorithm>
#include <utility>

#include "abi/script_records.h"
#include "coreutil/text_rules.h"
#include "platform/text.h"
#include "value/builtin/printf_format.h"
#include "value/builtin/raw_series.h"
#include "value/builtin/string_value.h"
#include "value/script_names.h"

namespace kavolt::value {
namespace {

using Text = std::string;

// How many arguments a method takes, and what it answers to another number.
struct Arity {
  int least = 0;
  int most = 0;
  Error otherwise = Error::ArgumentCount;
  bool deliversZero = false;
};

constexpr Arity Exactly(int count) { return {count, count, Error::ArgumentCount, true}; }
constexpr Arity AtLeast(int count) { return {count, kMaxElements}; }

using Body = Error (*)(Text& text, CCallFrame& frame);

template <Body kBody, Arity kArity>
Error OnAddressedText(CStringValue& self, CCallFrame& frame) {
  if (frame.GetArgCount() < kArity.least || frame.GetArgCount() > kArity.most) {
    if (kArity.deliversZero) frame.SetReturnInt(0);
    return kArity.otherwise;
  }
  Text* text = self.GetElementAt(frame.GetSubscript());
  return text != nullptr ? kBody(*text, frame) : Error::NoBlock;
}

template <Body kBody, Arity kArity>
constexpr MethodEntry TextMethod(std::string_view name) {
  return Method<OnAddressedText<kBody, kArity>>(name);
}

Text TextArg(const CCallFrame& frame, int i, Error otherwise = Error::NoTarget) {
  std::optional<Text> text = frame.TryArgText(i);
  Require(text.has_value(), otherwise);
  return *std::move(text);
}

char CharArg(const CCallFrame& frame, int i) { return static_cast<char>(frame.GetArgInt(i)); }

char CharArgOr(const CCallFrame& frame, int i, char absent) {
  return i < frame.GetArgCount() ? CharArg(frame, i) : absent;
}

Text CharOrTextArg(const CCallFrame& frame, int i) {
  if (IsCharacterArg(frame, i)) return Text(1, CharArg(frame, i));
  return TextArg(frame, i, frame.GetArgType(i) == type::kPointer ? Error::NoTarget : Error::Failed);
}

// A position or a count, cut to 0 ... the length of the text.
std::size_t ExtentArg(const CCallFrame& frame, int i, const Text& text) {
  return std::clamp<std::int64_t>(frame.GetArgInt(i), 0, std::ssize(text));
}

std::size_t IndexArg(const CCallFrame& frame, int i, const Text& text) {
  const std::int32_t index = frame.GetArgInt(i);
  Require(index >= 0 && index < std::ssize(text), Error::OutOfRange);
  return index;
}

// A position that was not found becomes -1.
Error Deliver(const CCallFrame& frame, std::size_t number) {
  return frame.SetReturnInt(static_cast<std::int32_t>(number));
}

// Searching and comparing.

Error GetLength(Text& text, CCallFrame& frame) { return Deliver(frame, text.size()); }
Error IsEmpty(Text& text, CCallFrame& frame) { return Deliver(frame, text.empty()); }

Error GetAt(Text& text, CCallFrame& frame) {
  return frame.SetReturnInt(static_cast<std::int8_t>(text[IndexArg(frame, 0, text)]));
}

Error CompareExactly(Text& text, CCallFrame& frame) {
  return frame.SetReturnInt(std::clamp(text.compare(TextArg(frame, 0)), -1, 1));
}

Error CompareNoCase(Text& text, CCallFrame& frame) {
  return frame.SetReturnInt(platform::CompareNoCase(text, TextArg(frame, 0)));
}

Error Find(Text& text, CCallFrame& frame) {
  const Text wanted = CharOrTextArg(frame, 0);
  const std::size_t start = frame.GetArgCount() > 1 ? ExtentArg(frame, 1, text) : 0;
  return Deliver(frame, start < text.size() ? text.find(wanted, start) : Text::npos);
}

Error ReverseFind(Text& text, CCallFrame& frame) {
  return Deliver(frame, text.rfind(CharArg(frame, 0)));
}

Error FindOneOf(Text& text, CCallFrame& frame) {
  return Deliver(frame, text.find_first_of(TextArg(frame, 0)));
}

Error Match(Text& text, CCallFrame& frame) {
  const Text pattern = TextArg(frame, 0);
  return Deliver(frame, coreutil::MatchesPattern(text, pattern, frame.GetArgInt(1) != 0));
}

Error IsFolder(Text& text, CCallFrame& frame) { return Deliver(frame, coreutil::IsFolder(text)); }
Error IsFile(Text& text, CCallFrame& frame) { return Deliver(frame, coreutil::IsFile(text)); }

// Parts.

Error Left(Text& text, CCallFrame& frame) {
  return frame.SetReturnString(text.substr(0, ExtentArg(frame, 0, text)));
}

Error Right(Text& text, CCallFrame& frame) {
  return frame.SetReturnString(text.substr(text.size() - ExtentArg(frame, 0, text)));
}

Error Mid(Text& text, CCallFrame& frame) {
  const std::size_t count = frame.GetArgCount() > 1 ? ExtentArg(frame, 1, text) : Text::npos;
  return frame.SetReturnString(text.substr(ExtentArg(frame, 0, text), count));
}

Error SpanIncluding(Text& text, CCallFrame& frame) {
  return frame.SetReturnString(text.substr(0, text.find_first_not_of(TextArg(frame, 0))));
}

Error SpanExcluding(Text& text, CCallFrame& frame) {
  return frame.SetReturnString(text.substr(0, text.find_first_of(TextArg(frame, 0))));
}

// Editing.

Error Become(Text& text, Text changed) {
  text = std::move(changed);
  return Error::None;
}

Error Empty(Text& text, CCallFrame&) { return Become(text, {}); }
Error MakeLower(Text& text, CCallFrame&) { return Become(text, platform::ToLower(text)); }
Error MakeUpper(Text& text, CCallFrame&) { return Become(text, platform::ToUpper(text)); }

Error TrimLeft(Text& text, CCallFrame& frame) {
  if (frame.GetArgCount() == 0) return Become(text, Text(platform::TrimLeft(text)));
  text.erase(0, text.find_first_not_of(CharOrTextArg(frame, 0)));
  return Error::None;
}

Error TrimRight(Text& text, CCallFrame& frame) {
  if (frame.GetArgCount() == 0) return Become(text, Text(platform::TrimRight(text)));
  text.erase(text.find_last_not_of(CharOrTextArg(frame, 0)) + 1);
  return Error::None;
}

Error SetAt(Text& text, CCallFrame& frame) {
  const std::size_t index = IndexArg(frame, 0, text);
  text[index] = CharArg(frame, 1);
  return Error::None;
}

Error Delete(Text& text, CCallFrame& frame) {
  const std::size_t count = frame.GetArgCount() > 1 ? ExtentArg(frame, 1, text) : 1;
  return Deliver(frame, text.erase(ExtentArg(frame, 0, text), count).size());
}

Error Insert(Text& text, CCallFrame& frame) {
  const std::size_t index = ExtentArg(frame, 0, text);
  const Text inserted = CharOrTextArg(frame, 1);
  Require(IsValidSize(std::ssize(text) + std::ssize(inserted)), Error::Failed);
  return Deliver(frame, text.insert(index, inserted).size());
}

Error Remove(Text& text, CCallFrame& frame) {
  return Deliver(frame, std::erase(text, CharArg(frame, 0)));
}

Error Replace(Text& text, CCallFrame& frame) {
  Require(!IsCharacterArg(frame, 0) || IsCharacterArg(frame, 1), Error::Failed);
  const Text from = CharOrTextArg(frame, 0);
  const Text to = CharOrTextArg(frame, 1);
  Text replaced;
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t at; !from.empty() && (at = text.find(from, start)) != Text::npos; ++count) {
    replaced.append(text, start, at - start).append(to);
    Require(IsValidSize(std::ssize(replaced)), Error::Failed);
    start = at + from.size();
  }
  text = replaced.append(text, start);
  return Deliver(frame, count);
}

Error CleanIdentifier(Text& text, CCallFrame& frame) {
  const auto canStart = [](char c) { return platform::IsLetter(c) || c == '_'; };
  const char prefix = CharArg(frame, 0);
  std::erase_if(text, [&](char c) { return !canStart(c) && !platform::IsDigit(c); });
  if (!canStart(prefix)) {
    text.erase(text.begin(), std::ranges::find_if(text, canStart));
  } else if (platform::IsDigit(text[0])) {
    text.insert(0, 1, prefix);
  }
  return Error::None;
}

Error Format(Text& text, CCallFrame& frame) {
  const Text format = TextArg(frame, 0);
  std::optional<Text> formatted = FormatAsPrintf(format, frame.MarshalArgs(1));
  return formatted ? Become(text, *std::move(formatted)) : Error::FormatMismatch;
}

// Tokens.

TextList Tokens(const Text& text, const CCallFrame& frame, int separatorArg) {
  return coreutil::SplitTokens(text, CharArgOr(frame, separatorArg, coreutil::kAnyBlanks));
}

TextList& ListArg(const CCallFrame& frame, Error otherwise) {
  Require(frame.GetArgType(0) != type::kUnset, otherwise);
  CScriptNuboObject& list = *frame.GetArgObject(0, type::kStringArray).object;
  return *static_cast<TextList*>(list.GetTypedPtr(type::kStringArray, nullptr));
}

Error CountTokens(Text& text, CCallFrame& frame) {
  return Deliver(frame, Tokens(text, frame, 0).size());
}

Error TokenAt(Text& text, CCallFrame& frame) {
  const std::int32_t index = frame.GetArgInt(0);
  const TextList tokens = Tokens(text, frame, 1);
  return frame.SetReturnString(index >= 0 && index < std::ssize(tokens) ? tokens[index] : "");
}

Error IndexOfToken(Text& text, CCallFrame& frame) {
  const Text wanted = TextArg(frame, 0);
  const TextList tokens = Tokens(text, frame, 1);
  const auto found = std::ranges::find(tokens, wanted);
  return Deliver(frame,
                 wanted.empty() || found == tokens.end() ? Text::npos : found - tokens.begin());
}

Error SplitInto(Text& text, CCallFrame& frame) {
  TextList& list = ListArg(frame, Error::WrongObject);
  list = Tokens(text, frame, 1);
  return Deliver(frame, list.size());
}

Error JoinFrom(Text& text, CCallFrame& frame) {
  const TextList& list = ListArg(frame, Error::NoBlock);
  const char separator = CharArgOr(frame, 1, '\t');
  if (separator == coreutil::kAnyBlanks) return frame.SetReturnInt(-1);
  Text joined;
  for (const Text& item : list) joined.append(item).push_back(separator);
  if (!joined.empty()) joined.pop_back();
  text = std::move(joined);
  return Deliver(frame, coreutil::SplitTokens(text, separator).size());
}

// The buffer, which stays valid until the text is changed in another way.

Error GetBufferSetLength(Text& text, CCallFrame& frame) {
  text.resize(frame.GetArgSize(0));
  return frame.SetReturnPointer(text.data());
}

Error GetBuffer(Text& text, CCallFrame& frame) {
  text.resize(std::max<std::size_t>(text.size(), frame.GetArgSize(0)));
  return frame.SetReturnPointer(text.data());
}

Error ReleaseBuffer(Text& text, CCallFrame& frame) {
  constexpr std::int32_t kUpToTerminator = -1;
  const std::int32_t length = frame.GetArgCount() > 0 ? frame.GetArgInt(0) : kUpToTerminator;
  Require(length >= kUpToTerminator && length <= std::ssize(text), Error::OutOfRange);
  if (length == kUpToTerminator) {
    CutAtTerminator(text);
  } else {
    text.resize(length);
  }
  return Error::None;
}

Error FreeExtra(Text& text, CCallFrame&) {
  text.shrink_to_fit();
  return Error::None;
}

// Texts never share their characters, so there is nothing to lock.
Error LockBuffer(Text& text, CCallFrame& frame) { return frame.SetReturnPointer(text.data()); }
Error UnlockBuffer(Text&, CCallFrame&) { return Error::None; }

// The host and series.

template <std::uint32_t kFurtherStyle>
Error SendText(Text& text, CCallFrame& frame) {
  enum Kind { kLog = 0, kStatusLine = 1, kNotice = 2, kWarning = 4 };
  const std::int32_t kind = frame.GetArgInt(0);
  const std::uint32_t style = kind == kLog       ? abi::kTextToLog
                              : kind == kNotice  ? abi::kTextAsNotice
                              : kind == kWarning ? abi::kTextAsWarning
                                                 : 0;
  if (kind == kStatusLine) {
    Host().Send(abi::Request::ShowStatus, text.c_str());
  } else {
    Host().Send(abi::Request::ShowStyledText, text.c_str(), style | kFurtherStyle);
  }
  return Error::None;
}

// Empty unless the argument is a series of single bytes.
ObjectRef ByteSeriesArg(const CCallFrame& frame) {
  const ObjectRef series = frame.FindArgObject(0, type::kAnySeries);
  const bool fits = series.object != nullptr && ElementSize(series.object->GetTypeCode()) == 1;
  return fits ? series : ObjectRef{};
}

Error CopyToSeries(Text& text, CCallFrame& frame) {
  const ObjectRef series = ByteSeriesArg(frame);
  if (series.object != nullptr) WriteSeries<char>(series, text);
  return Deliver(frame, series.object != nullptr);
}

Error CopyFromSeries(Text& text, CCallFrame& frame) {
  const ObjectRef series = ByteSeriesArg(frame);
  if (series.object != nullptr) {
    const std::vector<char> bytes = ReadSeries<char>(series);
    text.assign(bytes.begin(), std::ranges::find(bytes, '\0'));
  }
  return Deliver(frame, series.object != nullptr);
}

constexpr MethodEntry kEntries[] = {
    TextMethod<Delete, Arity{1, 2, Error::Failed}>("Delete"),
    TextMethod<SendText<0>, Arity{1, 1}>("SendText"),
    TextMethod<SendText<abi::kTextEndsLine>, Arity{1, 1}>("SendTextFlagged"),
    TextMethod<Format, AtLeast(1)>("Format"),
    TextMethod<GetLength, Exactly(0)>("GetLength"),
    TextMethod<TrimLeft, Arity{0, 1}>(names::kTrimLeft),
    TextMethod<TrimRight, Arity{0, 1}>(names::kTrimRight),
    TextMethod<Left, Exactly(1)>("Left"),
    TextMethod<Right, Exactly(1)>("Right"),
    TextMethod<CompareNoCase, Exactly(1)>("CompareNoCase"),
    TextMethod<CompareExactly, Exactly(1)>("Compare"),
    TextMethod<Find, Arity{1, 2}>("Find"),
    TextMethod<ReverseFind, Exactly(1)>("ReverseFind"),
    TextMethod<Insert, Exactly(2)>("Insert"),
    TextMethod<MakeLower, Exactly(0)>("MakeLower"),
    TextMethod<MakeUpper, Exactly(0)>("MakeUpper"),
    TextMethod<Mid, Arity{1, 2}>("Mid"),
    TextMethod<GetAt, Exactly(1)>("GetAt"),
    TextMethod<SetAt, Exactly(2)>(names::kSetAt),
    TextMethod<TokenAt, Arity{1, 2}>("TokenAt"),
    TextMethod<CountTokens, Arity{0, 1}>("CountTokens"),
    TextMethod<SplitInto, Arity{1, 2}>("SplitInto"),
    TextMethod<JoinFrom, Arity{1, 2}>("JoinFrom"),
    TextMethod<IndexOfToken, Arity{1, 2}>("IndexOfToken"),
    TextMethod<CleanIdentifier, Arity{1, 1}>("CleanIdentifier"),
    TextMethod<IsEmpty, Exactly(0)>("IsEmpty"),
    TextMethod<Empty, Exactly(0)>("Empty"),
    TextMethod<SpanIncluding, Exactly(1)>("SpanIncluding"),
    TextMethod<SpanExcluding, Exactly(1)>("SpanExcluding"),
    TextMethod<Replace, Exactly(2)>("Replace"),
    TextMethod<Remove, Exactly(1)>("Remove"),
    TextMethod<FindOneOf, Exactly(1)>("FindOneOf"),
    TextMethod<GetBufferSetLength, Exactly(1)>("GetBufferSetLength"),
    TextMethod<GetBuffer, Exactly(1)>("GetBuffer"),
    TextMethod<ReleaseBuffer, Arity{0, 1, Error::Failed}>("ReleaseBuffer"),
    TextMethod<FreeExtra, Exactly(0)>("FreeExtra"),
    TextMethod<LockBuffer, Exactly(0)>("LockBuffer"),
    TextMethod<UnlockBuffer, Exactly(0)>("UnlockBuffer"),
    TextMethod<Match, Arity{2, 2}>("Match"),
    TextMethod<IsFolder, Exactly(0)>("IsFolder"),
    TextMethod<IsFile, Exactly(0)>("IsFile"),
    TextMethod<CopyToSeries, AtLeast(1)>("CopyToSeries"),
    TextMethod<CopyFromSeries, AtLeast(1)>("CopyFromSeries"),
};

}  // namespace

constinit const MemberTable CStringValue::kMembers{kEntries, &KavoltCObject::kMembers};

}  // namespace kavolt::value
