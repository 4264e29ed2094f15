#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

// Reads a mail "Date: " value such as "Tue, Mar 9 10:00:00 2004 EST" (week day, month, day, time,
// year, zone) into record, as local time shifted by the zone. 0 on success; -1 for a null record or
// an empty text, -2 for a text that does not have the form or names an unknown month or zone, -3 and
// -4 when the calendar conversions fail.
int ParseMailDate(std::tm* record, std::string_view text);

// The order key of a parsed date: seconds of a 365-day calendar counted from 1900.
int64_t MailSortTime(const std::tm& record);
