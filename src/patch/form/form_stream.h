// Streamed form resources: the binary "TPF0" stream in which a program of the forms library keeps
// a window, and the text form in which its properties can be read and changed line by line.
//
// The text form has one item a line, nested objects indented by two blanks a level:
//
//   object Form1: TForm1
//     Caption = 'Hello'#13#10'world'
//     Items.Strings = (
//       'one'
//       'two')
//     object Button1: TButton
//       Caption = 'OK'
//     end
//   end
//
// Texts are quoted with ', a quote inside them doubled; characters below 32 stand outside the
// quotes as # and their decimal code. The bytes of a narrow text stand in the quotes as they are,
// in the code page of the program (for the patcher, 936). A wide text shows its characters 32 to
// 127 in quotes and every other UTF-16 unit as a # code, so a # code of 128 or above always marks
// a wide text, and reading it back gives a wide text again. A long text is cut into lines that end
// with " +", the value starting on the line behind its "=".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"

namespace kavolt::patch {

// The tag before each value of a streamed form.
enum class FormValue : std::uint8_t {
  Null = 0,
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,
  Ident = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
  LString = 12,
  Nil = 13,
  Collection = 14,
  Single = 15,
  Currency = 16,
  Date = 17,
  WString = 18,
  Int64 = 19,
  Utf8String = 20,
};

inline constexpr std::string_view kFormSignature = "TPF0";

// The code page of the programs whose forms are translated.
inline constexpr int kFormCodePage = 936;

// Whether raw data begin as a streamed form does.
bool IsFormStream(platform::Bytes data);

// The text form of a streamed form. Throws platform::MalformedData for a stream that breaks the
// format anywhere, or that nests deeper than a form can.
std::string FormStreamToText(platform::Bytes stream);

// The streamed form of a text form, whose quoted bytes in a wide text are characters of
// `codePage`. Integers take the smallest tag that holds them and a narrow
// text of more than 255 bytes becomes a long text, so a stream read and written back may differ
// in those tags while every value stays the same. Throws platform::MalformedData, naming the line,
// for a text that breaks the form.
std::vector<std::uint8_t> FormTextToStream(std::string_view text, int codePage = kFormCodePage);

}  // namespace kavolt::patch
