#pragma once
// Calendar dates as text with a custom pattern, in the manner of .NET's custom date formats,
// limited to the parts the game writes:
//   "yyyy"  the year in at least four digits ("2025")
//   "yy"    the year's last two digits ("25")
//   "MM"    the month in two digits ("03")
//   "dd"    the day of the month in two digits ("07")
//   "/"     the culture's date separator ("." for "de-DE")
// Every other character that is not an ASCII letter is copied. Any other letter or run of
// letters ("M", "ddd", "HH") is rejected.

#include "engine/text/Culture.h"

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

/// The date written with `pattern`: FormatDate(2025y/3/7, "yy/MM/dd", de-DE) is "25.03.07".
/// A rejected pattern, or a date that is not a valid day of the years 1 to 9999, logs an error
/// naming it and gives the invariant "MM/dd/yyyy" form of the date (of 01/01/0001 for an
/// invalid date).
std::string FormatDate(std::chrono::year_month_day date, std::string_view pattern,
                       const Culture& culture = Culture::Invariant());

} // namespace engine
