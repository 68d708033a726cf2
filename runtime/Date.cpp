/*
 * Converts between a count of seconds, local calendar fields and text. The constructor goes from
 * fields to seconds through mktime, and the getters go back through localFields, which repeats the
 * conversion on each call. Text is split into pieces, read leniently as integers and passed to the
 * constructor, so out-of-range pieces are normalised there rather than rejected. The millisecond
 * methods scale mSeconds directly and involve no time zone.
 */
#include "runtime/Date.h"
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"

namespace {

// Local broken-down time of the instant; all fields zero when it cannot be converted
// (NaN, infinite or out of the calendar's range).
std::tm localFields(double seconds) {
    std::tm tm;
    std::memset(&tm, 0, sizeof tm);
    // Written as a negated range so that NaN, which fails both comparisons, is caught too. The
    // limit lies just below 2^63, which keeps the cast within a 64-bit time_t.
    if (!(seconds > -9.0e18 && seconds < 9.0e18)) return tm;
    std::time_t t = std::time_t(seconds);  // toward zero
    // Cleared again, because a failed call may have left some fields written.
    if (!localtime_r(&t, &tm)) std::memset(&tm, 0, sizeof tm);
    return tm;
}

std::vector<String> splitOn(const String& s, char sep) {
    // There is at least one piece, even for an empty text, so callers can read element 0.
    // Neighbouring separators give empty pieces.
    std::vector<String> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        if (p == String::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// The leading integer of piece i, 0 when the piece is missing or holds no number.
int pieceInt(const std::vector<String>& parts, size_t i) {
    if (i >= parts.size()) return 0;
    int32_t v = 0;
    return parseIntText(parts[i].c_str(), v) ? v : 0;
}

// The 0-based month of piece i; a missing piece or one without a number reads as January.
int pieceMonth(const std::vector<String>& parts, size_t i) {
    int32_t v = 0;
    if (i >= parts.size() || !parseIntText(parts[i].c_str(), v)) return 0;
    // The subtraction is done in 64 bits so that the smallest int32_t does not overflow. "03"
    // gives 2; "00" gives -1, which mktime turns into December of the year before.
    return int(int64_t(v) - 1);
}

}  // namespace

Date::Date(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm;
    std::memset(&tm, 0, sizeof tm);
    // std::tm counts years from 1900 but months from 0, so only the year is shifted.
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the conversion decide whether summer time applies
    // mktime returns -1 when it cannot represent the time, and mSeconds is then -1.
    mSeconds = double(std::mktime(&tm));
}

double Date::set_time(double value) {
    mSeconds = value / 1000;
    // Returns the argument itself, not a value recomputed from mSeconds.
    return value;
}
double Date::get_time() { return mSeconds * 1000; }
double Date::getTime() { return mSeconds * 1000; }

// fmod keeps the sign, so instants before the epoch give negative results: 1.5 seconds gives 500,
// -0.25 gives -250.
int Date::getMilliseconds() { return truncateToInt(std::fmod(mSeconds * 1000, 1000)); }

double Date::setDate(int day) {
    // On the 10th, setDate(15) gives (10 - 15) * 86400 = -432000, and subtracting that moves five
    // days ahead. A day is a fixed 86400 seconds, so the local hour can differ after a summer time
    // change.
    int64_t shift = (int64_t(getDate()) - day) * 86400;
    // Keeps the low 32 bits as a signed number, so moves of more than 24855 days wrap around.
    mSeconds -= double(int32_t(uint32_t(uint64_t(shift))));  // the product is a 32-bit integer
    return mSeconds * 1000;
}

int Date::getHours() { return localFields(mSeconds).tm_hour; }
int Date::getMinutes() { return localFields(mSeconds).tm_min; }
int Date::getSeconds() { return localFields(mSeconds).tm_sec; }
int Date::getFullYear() { return localFields(mSeconds).tm_year + 1900; }
int Date::getMonth() { return localFields(mSeconds).tm_mon; }
int Date::getDate() { return localFields(mSeconds).tm_mday; }
// Sunday is 0.
int Date::getDay() { return localFields(mSeconds).tm_wday; }

String Date::toString() {
    std::tm tm = localFields(mSeconds);
    char buf[100];
    // The returned length excludes the terminator. When the conversion failed, the zeroed fields
    // print as "1900-01-00 00:00:00".
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return String(buf, n);
}

String Date::toLocaleTimeString() {
    trace("Date", 77, String("--------------->Warning: Date.toLocalTimeString Not Implemented"));
    return toString();
}

Ref<Date> Date::now() {
    using namespace std::chrono;
    int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    int64_t whole = ms / 1000;
    double seconds = double(whole) + double(ms - whole * 1000) * 0.001;
    auto d = make<Date>();
    // Goes to milliseconds and back so that the result equals fromTime(seconds * 1000), rounding
    // included.
    d->mSeconds = (seconds * 1000) * 0.001;
    return d;
}

Ref<Date> Date::new1() { return make<Date>(2005, 1, 1, 0, 0, 0); }

Ref<Date> Date::fromTime(double milliseconds) {
    auto d = make<Date>();
    // Multiplies by 0.001 where set_time divides by 1000; the two can differ in the last bit.
    d->mSeconds = milliseconds * 0.001;
    return d;
}

double Date::parse(const String& text) { return fromString(text)->getTime(); }

Ref<Date> Date::fromString(const String& text) {
    // Only the length selects the format. The characters are not checked, and pieces without a
    // number fall back to 0, or to January for the month.
    switch (text.size()) {
        case 8: {
            auto t = splitOn(text, ':');
            // Day 0 of January in year 0 is normalised to 31 December of the year before.
            return make<Date>(0, 0, 0, pieceInt(t, 0), pieceInt(t, 1), pieceInt(t, 2));
        }
        case 10: {
            auto k = splitOn(text, '-');
            return make<Date>(pieceInt(k, 0), pieceMonth(k, 1), pieceInt(k, 2), 0, 0, 0);
        }
        case 19:
        case 23: {
            auto k = splitOn(text, ' ');
            String datePart = k[0];
            // Without a space the time part is empty and reads as midnight.
            String timePart = k.size() > 1 ? k[1] : String();
            // Slashes are recognised only in the 23-byte form, and only when the date part has no
            // hyphen, as in "2024/03/15 10:20:30.500".
            char sep = (text.size() == 23 && datePart.find('-') == String::npos) ? '/' : '-';
            auto y = splitOn(datePart, sep);
            auto t = splitOn(timePart, ':');
            // The seconds piece "ss.SSS" reads as its leading integer: milliseconds dropped.
            return make<Date>(pieceInt(y, 0), pieceMonth(y, 1), pieceInt(y, 2), pieceInt(t, 0), pieceInt(t, 1),
                              pieceInt(t, 2));
        }
        default:
            // No return follows, so throwFault must not come back.
            throwFault(("Invalid date format : " + text).c_str());
    }
}

RT_REGISTER_CLASS(Date, "Date", Object) {
    b.ctor<int, int, int, int, int, int>();
    RT_FIELD(mSeconds);
    RT_METHOD(set_time);
    RT_METHOD(get_time);
    RT_PROP_ONLY(time);
    RT_METHOD(getTime);
    RT_METHOD(getMilliseconds);
    RT_METHOD(setDate);
    RT_METHOD(getHours);
    RT_METHOD(getMinutes);
    RT_METHOD(getSeconds);
    RT_METHOD(getFullYear);
    RT_METHOD(getMonth);
    RT_METHOD(getDate);
    RT_METHOD(getDay);
    RT_METHOD(toString);
    RT_METHOD(toLocaleTimeString);
    b.staticMethod("now", &Date::now);
    b.staticMethod("new1", &Date::new1);
    b.staticMethod("fromTime", &Date::fromTime);
    b.staticMethod("parse", &Date::parse);
    b.staticMethod("fromString", &Date::fromString);
}
