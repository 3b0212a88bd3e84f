// Conditions as a user types them, made into SQL that holds them as values.
#pragma once

#include <string>
#include <string_view>

namespace kavolt::db {

// Turns a condition as a user types it into the SQL that follows a column's name: abc becomes
// ='abc' and a% becomes like 'a%'. Whatever is typed ends up as a value, never as further SQL.
std::string NormalizeCriteria(std::string_view text);

}  // namespace kavolt::db
