// What a driver says, made fit to show.
#pragma once

#include <string>
#include <string_view>

namespace kavolt::db {

inline constexpr std::string_view kWithheldMessage =
    "the driver's message is withheld, because it quotes the login";

// A driver may quote the connection string that it dislikes. The value of each PWD attribute in
// the message, plain or in braces, is masked; a message that still holds the password anywhere
// is replaced as a whole, since starring each copy would show where the password stands.
std::string WithoutPassword(std::string_view message, std::string_view password);

}  // namespace kavolt::db
