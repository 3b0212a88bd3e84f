// What scripts find in ERROR and SYSERR.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "objects/file/buffered_file.h"

namespace kavolt::file {

// One condition in the two numberings between which NEWACTIONS chooses.
struct Code {
  constexpr explicit Code(std::int32_t inBoth) : Code(inBoth, inBoth) {}
  constexpr Code(std::int32_t inNew, std::int32_t inOld) : newNumber(inNew), oldNumber(inOld) {}
  friend constexpr bool operator==(Code, Code) = default;

  std::int32_t newNumber;
  std::int32_t oldNumber;
};

// Arguments and settings.
inline constexpr Code kNameMissing{5, 65};
inline constexpr Code kConflictingArguments{9};
inline constexpr Code kValueMissing{10, 65};
inline constexpr Code kArgumentMissing{10, 1024};
inline constexpr Code kOffsetMissing{10};
inline constexpr Code kOutOfRange{12, 3};
inline constexpr Code kNegativeLimit{12};
inline constexpr Code kZeroCount{12, 0};
inline constexpr Code kBadWidthSetting{12, 2};
inline constexpr Code kBadWidthArgument{268, 2};
inline constexpr Code kBadTemplate{16};
inline constexpr Code kBadTemplateCount{17};
inline constexpr Code kNotALetter{18, 65};
inline constexpr Code kBadRows{19, 64};
inline constexpr Code kEmptyKeyword{260};
inline constexpr Code kNoFileName{261, 1153};
inline constexpr Code kUnknownMethod{262};
inline constexpr Code kUnknownMember{264};

// Choosing a file.
inline constexpr Code kBadHandle{13, 3};
inline constexpr Code kNotOpen{14, 1156};
inline constexpr Code kNoSuchFile{15, 1156};
inline constexpr std::int32_t kOldNoCurrentFile = 1024;

// Faults of the file layer, by what was being done.
inline constexpr Code kCannotCreate{21, 1153};
inline constexpr Code kCannotOpen{22, 1153};
inline constexpr Code kCannotClose{23, 1156};
inline constexpr Code kCannotRemove{24, 1156};
inline constexpr Code kCannotMeasure{25, 1156};
inline constexpr Code kCannotMeasureText{25, 1028};
inline constexpr Code kCannotTell{26, 1156};
inline constexpr Code kPositionTooLarge{0, 1156};
inline constexpr Code kCannotSeek{27, 1156};
inline constexpr Code kCannotReadNumber{28, 1157};
inline constexpr Code kCannotReadText{28};
inline constexpr Code kCannotReadList{28, 1028};
inline constexpr Code kCannotWriteNumber{29, 1155};
inline constexpr Code kCannotReadBlock{30, 1157};
inline constexpr Code kCannotWriteBlock{31, 6};
inline constexpr Code kCannotReopenForBlock{1026};

// What the file holds.
inline constexpr Code kBadDigit{32};
inline constexpr Code kEndOfFile{33};
inline constexpr Code kEndInInteger{33, 1158};
inline constexpr Code kEndInReal{33, 1157};
inline constexpr Code kEndInWorksheetBlock{33, 1030};
inline constexpr Code kNotRepresentable{34};
inline constexpr Code kBadFormat{41};
inline constexpr Code kUnsupportedNumber{43};
inline constexpr Code kNotNumeric{1031};

// The core.
inline constexpr Code kCoreRefused{20, 6};
inline constexpr Code kTooFewColumns{38};
inline constexpr Code kNoWorksheet{39};
inline constexpr Code kOutOfMemory{44, 5};

// The old numbering has one code for any step of an import that fails.
inline constexpr std::int32_t kOldStepFailed = 4;

// SYSERR where no fault of the file layer gives it.
inline constexpr Code kNotOpenCause{0, 9};
inline constexpr Code kNoSuchFileCause{0, 2};

// SYSERR for a fault of the file layer.
constexpr Code CauseCode(platform::FileCause cause) {
  constexpr std::int32_t kOld[] = {0, 0, 23, 0, 24, 13, 9, 0, 0, 0, 5, 36, 0, 28, 0};
  const auto number = static_cast<std::int32_t>(cause);
  return {number, kOld[number]};
}

// Ends a method. The words are for the user.
class Failure : public std::runtime_error {
 public:
  Failure(Code code, const std::string& words, std::optional<Code> cause = std::nullopt)
      : std::runtime_error(words), error(code), systemError(cause) {}

  Failure(Code code, const FileFault& fault)
      : Failure(code, fault.what(), CauseCode(fault.cause)) {}

  // Opening and removing tell the cause in the new numbering only.
  static Failure WithoutOldCause(Code code, const FileFault& fault) {
    return {code, fault.what(), Code(CauseCode(fault.cause).newNumber, 0)};
  }

  Code error;
  std::optional<Code> systemError;
};

inline Failure EndOfFile(Code code, const BufferedFile& file) {
  return {code, "reached the end of " + file.Path().string()};
}

// Runs `work`, in which a fault of the file layer is the error `code`.
template <class Work>
auto OnFault(Code code, Work work) {
  try {
    return work();
  } catch (const FileFault& fault) {
    throw Failure(code, fault);
  }
}

// Runs `work`, whose failures all have one number in the old numbering.
template <class Work>
auto WithOldNumber(std::int32_t number, Work work) {
  try {
    return work();
  } catch (Failure& failure) {
    failure.error.oldNumber = number;
    throw;
  }
}

}  // namespace kavolt::file
