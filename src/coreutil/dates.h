// Dates and times as worksheets hold them: the Julian date less 0.5, so that days start at
// midnight.
#pragma once

#include <chrono>
#include <optional>

namespace kavolt::coreutil {

// None for a day that the Gregorian calendar does not have.
inline std::optional<double> DayNumber(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  constexpr int kDayOfUnixEpoch = 2440587;
  const year_month_day date{std::chrono::year(year), std::chrono::month(month),
                            std::chrono::day(day)};
  if (!date.ok()) return std::nullopt;
  return kDayOfUnixEpoch + sys_days(date).time_since_epoch().count();
}

constexpr double DayFraction(int hours, int minutes, int seconds) {
  return ((hours * 60 + minutes) * 60 + seconds) / (24.0 * 60 * 60);
}

}  // namespace kavolt::coreutil
