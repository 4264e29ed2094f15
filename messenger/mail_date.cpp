/*
 * Turns the text of a mail date into a broken-down time, and a broken-down time into one number
 * for comparing. A cursor walks the text once from left to right, and each field is read only if
 * the one before it was found, so the first failure empties all that follow. The month and zone
 * words are then mapped to numbers, and the C library's calendar functions normalise the fields
 * and apply the zone. The caller's record is written as the last step, so a failed call leaves it
 * as it was.
 */
#include "messenger/mail_date.h"

#include <cctype>
#include <optional>
#include <string>

namespace {

// A cursor over the text with the conversions of the date's layout.
class DateReader {
  public:
    explicit DateReader(std::string_view text) : text_(text) {}

    // White space is a matter for each reader: Number and Word skip it themselves, while Chars and
    // Literal take the text exactly where the cursor stands.
    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
    }
    bool AtEnd() const { return pos_ >= text_.size(); }

    // Exactly count characters, white space included.
    std::optional<std::string_view> Chars(size_t count) {
        // The subtraction cannot wrap, because no method moves pos_ beyond the end of the text.
        if (text_.size() - pos_ < count) {
            return std::nullopt;
        }
        std::string_view chars = text_.substr(pos_, count);
        pos_ += count;
        return chars;
    }

    // A decimal number after optional white space and sign; digits beyond any sensible field are
    // refused rather than overflowing.
    std::optional<int> Number() {
        SkipSpace();
        // The scan runs on its own index and pos_ follows only on success, so a lone sign or an
        // overlong number is not consumed; only the white space before it is.
        size_t at = pos_;
        bool negative = false;
        if (at < text_.size() && (text_[at] == '-' || text_[at] == '+')) {
            negative = text_[at] == '-';
            ++at;
        }
        size_t digitsStart = at;
        long value = 0;
        while (at < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at]))) {
            // The tenth digit is refused. The largest value let through is 999999999, which fits
            // an int, also when negated.
            if (at - digitsStart >= 9) {
                return std::nullopt;
            }
            value = value * 10 + (text_[at] - '0');
            ++at;
        }
        if (at == digitsStart) {
            return std::nullopt;
        }
        pos_ = at;
        return static_cast<int>(negative ? -value : value);
    }

    // No white space is skipped here, so "10 :00" fails at the colon, whereas "10: 00" passes
    // because Number skips the blank after it.
    bool Literal(char wanted) {
        if (pos_ < text_.size() && text_[pos_] == wanted) {
            ++pos_;
            return true;
        }
        return false;
    }

    // A run of non-white characters after optional white space.
    std::optional<std::string_view> Word() {
        SkipSpace();
        size_t start = pos_;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
        if (pos_ == start) {
            return std::nullopt;
        }
        // The word is a view into the caller's text and is valid only as long as that text is.
        return text_.substr(start, pos_ - start);
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Gives the month counted from 0, as tm_mon wants it. The letters must be at least three, which
// Chars(3) ensures. Only as many are compared as tell the months apart: "Jun" has no A in second
// place and an N in third, giving 5, while "Jul" gives 6.
std::optional<int> MonthOf(std::string_view letters) {
    char first = Upper(letters[0]);
    char second = Upper(letters[1]);
    char third = Upper(letters[2]);
    switch (first) {
    case 'A':
        return second == 'P' ? 3 : 7;
    case 'D':
        return 11;
    case 'F':
        return 1;
    case 'J':
        return second == 'A' ? 0 : (third == 'N' ? 5 : 6);
    case 'M':
        return third == 'R' ? 2 : 4;
    case 'N':
        return 10;
    case 'O':
        return 9;
    case 'S':
        return 8;
    default:
        return std::nullopt;
    }
}

// Minutes east of universal time; a second letter "S" names standard time, any other daylight time.
std::optional<int> ZoneOffset(std::string_view zone) {
    switch (zone.size()) {
    case 1: {
        char letter = Upper(zone[0]);
        // Single-letter zones are all taken as universal time; J is refused along with anything
        // that is not a letter.
        if (letter >= 'A' && letter <= 'Z' && letter != 'J') {
            return 0;
        }
        return std::nullopt;
    }
    case 2:
        return 0;
    case 3: {
        // "EST" gives -300 and "EDT" gives -240, the daylight form lying one hour further east.
        bool standard = Upper(zone[1]) == 'S';
        switch (Upper(zone[0])) {
        case 'C':
            return standard ? -360 : -300;
        case 'E':
            return standard ? -300 : -240;
        case 'G':
            return 0;
        case 'M':
            return standard ? -420 : -360;
        case 'P':
            return standard ? -480 : -420;
        default:
            return std::nullopt;
        }
    }
    case 5: {
        for (size_t i = 1; i < 5; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(zone[i]))) {
                return std::nullopt;
            }
        }
        // A sign and four digits, hours then minutes: "-0500" is 5 * 60 + 0 = 300, negated to
        // -300, and "+0530" is 330. Any first character other than a minus counts as east.
        int minutes = ((zone[1] - '0') * 10 + (zone[2] - '0')) * 60 + (zone[3] - '0') * 10 + (zone[4] - '0');
        return zone[0] == '-' ? -minutes : minutes;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

int ParseMailDate(std::tm* record, std::string_view text) {
    if (record == nullptr) {
        return -1;
    }
    DateReader reader(text);
    reader.SkipSpace();
    if (reader.AtEnd()) {
        return -1;
    }
    // The layout "%4c %3c %d %d:%d:%d %d %s": seven fields are needed, the zone may be missing.
    std::optional<std::string_view> weekDay = reader.Chars(4);
    reader.SkipSpace();
    std::optional<std::string_view> month = weekDay ? reader.Chars(3) : std::nullopt;
    std::optional<int> day = month ? reader.Number() : std::nullopt;
    std::optional<int> hour = day ? reader.Number() : std::nullopt;
    std::optional<int> minute = hour && reader.Literal(':') ? reader.Number() : std::nullopt;
    std::optional<int> second = minute && reader.Literal(':') ? reader.Number() : std::nullopt;
    std::optional<int> year = second ? reader.Number() : std::nullopt;
    if (!year) {
        return -2;
    }
    std::optional<std::string_view> zoneWord = reader.Word();
    // A missing zone becomes a two-letter word, for which ZoneOffset returns 0, so the time is
    // then not shifted.
    std::string_view zone = zoneWord ? *zoneWord : std::string_view("UT");

    std::optional<int> monthIndex = MonthOf(*month);
    std::optional<int> offset = ZoneOffset(zone);
    if (!monthIndex || !offset) {
        return -2;
    }
    // The fields go in without range checks, since mktime normalises them: January 32 becomes
    // February 1.
    std::tm parsed{};
    parsed.tm_sec = *second;
    parsed.tm_min = *minute;
    parsed.tm_hour = *hour;
    parsed.tm_mday = *day;
    parsed.tm_mon = *monthIndex;
    parsed.tm_year = *year - 1900;
    parsed.tm_isdst = 0;
    std::time_t local = std::mktime(&parsed);
    if (local == static_cast<std::time_t>(-1)) {
        return -3;
    }
    // East is positive, so the offset is subtracted to reach universal time. For 10:00 EST this is
    // 10:00 + 300 minutes, 15:00, apart from any daylight shift the local zone adds.
    std::time_t shifted = local - static_cast<std::time_t>(*offset) * 60;
    // Main thread only, so the shared result of std::localtime is copied out at once.
    const std::tm* converted = std::localtime(&shifted);
    if (converted == nullptr) {
        return -4;
    }
    *record = *converted;
    return 0;
}

// Needs tm_yday, which std::localtime fills in; a record set by hand must have it too. The start
// of 1970 gives 70 * 365 * 86400 = 2207520000, already more than a signed 32-bit number holds, so
// the year is widened before the first multiplication.
int64_t MailSortTime(const std::tm& record) {
    int64_t days = 365 * static_cast<int64_t>(record.tm_year) + record.tm_yday;
    return ((days * 24 + record.tm_hour) * 60 + record.tm_min) * 60 + record.tm_sec;
}
