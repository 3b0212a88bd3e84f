// Forms kept as raw-data resources: their caption and string values listed for translation, and
// the form written again with the translated texts, the chosen font and, on request, the panel
// that names the translator.
//
// Reader and writer walk the form's text lines with one scanner, so that they always agree on
// which values count: the caption first (the first "Caption =" before the first child object),
// then every string value behind it. A form with no caption before its first child starts its
// values at that child. Font lines, menu separators ("Caption = '-'") and empty texts are passed
// over by both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "patch/listing.h"
#include "patch/pe/templates.h"
#include "patch/reporter.h"
#include "platform/byte_reader.h"

namespace kavolt::patch::form {

struct FormFont {
  std::string name;  // bytes of the listing's code page
  std::int32_t size = 9;
};

// The literal of a text in the form's text: quoted runs with every quote doubled, the bytes below
// 32 outside the quotes as # codes. "a", line feed, "b" gives 'a'#10'b'.
std::string FormText(std::string_view text);

// Appends the form's caption line and its text lines.
void ListFormString(const std::vector<std::string>& lines, Listing& listing);

// Writes the translated lines (the caption first, then the texts in listing order) and the font
// into the form's text lines. A value whose line is its own listing keeps its lines as they are.
void ModifyFormStream(const std::vector<std::string>& translated, std::vector<std::string>& lines,
                      const FormFont& font);

// A streamed form lists its lines; other raw data, and a form that breaks its format, list none.
void ReadRCData(platform::Bytes resource, Listing& listing);

// The resource written again. Raw data that are not a form come back unchanged; so does a form
// that cannot be converted, after a message.
std::string WriteRCData(platform::Bytes resource, const std::vector<std::string>& translated,
                        const FormFont& font, Reporter& reporter);

// The form with the translator's panel at its bottom, 120 pixels high; unchanged, after a message,
// when it cannot be converted.
std::string AddAuthorIntoForm(const std::string& form, const pe::AuthorControl& author,
                              Reporter& reporter);

}  // namespace kavolt::patch::form
