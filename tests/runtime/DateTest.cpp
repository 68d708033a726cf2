/*
 * Exercises Date as a count of seconds since the epoch that is read and built through the local
 * calendar. Because results depend on the time zone, a test first fixes the zone with a scope
 * object, which puts the old one back when the test ends. The cases cover field overflow, daylight
 * saving, milliseconds, text parsing, trace output, and the same class reached by name through the
 * registry.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Trace.h"
#include "runtime/Date.h"

namespace {
// Fixes the local time zone for one test; POSIX rules need no time-zone database.
class ZoneScope {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // a change to the environment. tzset makes the C library read TZ again.
    explicit ZoneScope(const char* tz) {
        const char* old = std::getenv("TZ");
        _had = old != nullptr;
        if (_had) _old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // An unset TZ is restored as unset, not as an empty string, since the two can select different
    // zones.
    ~ZoneScope() {
        if (_had) setenv("TZ", _old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
private:
    bool _had = false;
    String _old;
};

// Filled by collect while it is installed as the trace sink; a test clears it first so that it
// counts just its own lines.
std::vector<String> gTraces;
void collect(const String& line) { gTraces.push_back(line); }

// Returns the thrown value as text, or a marker that no real message equals, so a missing
// exception shows up as a plain mismatch. Other exception types pass through and fail the test.
String thrownText(const std::function<void()>& f) {
    try {
        f();
    } catch (const DynamicException& e) {
        return e.value().toString();
    }
    return "<nothing thrown>";
}
}  // namespace

TEST(Date, ConstructorAndCalendarFields) {
    ZoneScope zone("UTC0");
    struct Case { int y, mo, d, h, mi, s; const char* text; int day; };
    // Months count from 0, so 6 is July, and day is the weekday with Sunday as 0: 4 July 2019 was
    // a Thursday, 4.
    const Case cases[] = {
        {2019, 6, 4, 9, 5, 0, "2019-07-04 09:05:00", 4},
        {2019, 0, 32, 0, 0, 0, "2019-02-01 00:00:00", 5},   // day 32 of January
        {2019, -1, 1, 0, 0, 0, "2018-12-01 00:00:00", 6},   // month -1
        {2020, 1, 29, 23, 59, 59, "2020-02-29 23:59:59", 6},
    };
    for (const Case& c : cases) {
        auto d = make<Date>(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(d->toString(), c.text);
        EXPECT_EQ(d->getDay(), c.day) << c.text;
        EXPECT_EQ(d->getMilliseconds(), 0);
    }
    auto d = make<Date>(2019, 6, 4, 9, 5, 0);
    EXPECT_EQ(d->getFullYear(), 2019);
    EXPECT_EQ(d->getMonth(), 6);
    EXPECT_EQ(d->getDate(), 4);
    EXPECT_EQ(d->getHours(), 9);
    EXPECT_EQ(d->getMinutes(), 5);
    EXPECT_EQ(d->getSeconds(), 0);
    EXPECT_EQ(d->mSeconds, 1562231100.0);
}

TEST(Date, LocalZoneIsUsed) {
    // POSIX offsets count westward, so CET-1 is one hour east of UTC. Summer time runs from the
    // last Sunday in March to the last Sunday in October.
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    auto summer = make<Date>(2019, 6, 4, 9, 5, 0);
    EXPECT_EQ(summer->mSeconds, 1562231100.0 - 7200);  // UTC+2 in July
    EXPECT_EQ(summer->toString(), "2019-07-04 09:05:00");
    // setDate moves by whole 86400-second days, so crossing the change of 27 October
    // moves the local time of day by the hour of that change.
    auto autumn = make<Date>(2019, 9, 31, 12, 0, 0);
    // 31 October 12:00 is 11:00 UTC; 30 days earlier it is still 11:00 UTC, but local time is then
    // UTC+2, hence 13:00.
    autumn->setDate(1);
    EXPECT_EQ(autumn->toString(), "2019-10-01 13:00:00");
}

TEST(Date, TimeInMilliseconds) {
    ZoneScope zone("UTC0");
    auto d = Date::fromTime(1562231100123.0);
    // The value is kept in seconds, and a double cannot hold .123 exactly at this size, so the way
    // back to milliseconds needs a tolerance.
    EXPECT_NEAR(d->getTime(), 1562231100123.0, 0.01);
    EXPECT_EQ(d->getMilliseconds(), 123);
    // The setter takes and returns milliseconds while the field holds seconds: 1500 is stored as
    // 1.5.
    EXPECT_EQ(d->set_time(1500), 1500);
    EXPECT_EQ(d->mSeconds, 1.5);
    EXPECT_EQ(d->getMilliseconds(), 500);
    d->mSeconds = -1.25;
    EXPECT_EQ(d->getMilliseconds(), -250);  // sign of the dividend
    d->mSeconds = NAN;
    EXPECT_EQ(d->getMilliseconds(), 0);
    // An instant the calendar cannot convert reads as zero fields.
    EXPECT_EQ(d->getFullYear(), 1900);
    EXPECT_EQ(d->getHours(), 0);
    d->mSeconds = 1e300;
    EXPECT_EQ(d->getFullYear(), 1900);
    EXPECT_EQ(d->getMonth(), 0);
}

TEST(Date, SetDate) {
    ZoneScope zone("UTC0");
    auto d = make<Date>(2019, 6, 15, 10, 0, 0);
    double before = d->mSeconds;
    double ms = d->setDate(1);
    EXPECT_EQ(d->mSeconds, before - 14 * 86400);
    EXPECT_EQ(ms, d->mSeconds * 1000);
    // Day 0 is one day before the 1st: the date stands at 1 July by now, so it moves to 30 June.
    d->setDate(0);
    EXPECT_EQ(d->toString(), "2019-06-30 10:00:00");
}

TEST(Date, FromStringEveryAcceptedLength) {
    ZoneScope zone("UTC0");
    struct Case { const char* text; const char* printed; };
    // The accepted lengths here are 10, 19 and 23 bytes. Out-of-range numbers roll over, as month
    // 13 does into January of the next year, a part that is no number reads as zero, and a
    // fraction is dropped without rounding.
    const Case cases[] = {
        {"2019-07-04", "2019-07-04 00:00:00"},
        {"2019-07-00", "2019-06-30 00:00:00"},
        {"2019-13-01", "2020-01-01 00:00:00"},
        {"2019-07-04 09:05:00", "2019-07-04 09:05:00"},
        {"2019/07/04 09:05:00.250", "2019-07-04 09:05:00"},
        {"2019-07-04 09:05:00.999", "2019-07-04 09:05:00"},
        {"2019-xx-04", "2019-01-04 00:00:00"},  // a month without a number reads as January
        {"2019-07-04 x9:05:zz", "2019-07-04 00:05:00"},
    };
    for (const Case& c : cases) {
        auto d = Date::fromString(c.text);
        EXPECT_EQ(d->toString(), c.printed) << c.text;
        EXPECT_EQ(d->getMilliseconds(), 0) << c.text;
    }
    // 2019-7-4 is 8 bytes: a time of day split on ":" only, so every field reads 2019 hours.
    auto odd = Date::fromString("2019-7-4");
    EXPECT_EQ(odd->getTime(), make<Date>(0, 0, 0, 2019, 0, 0)->getTime());
    EXPECT_EQ(Date::fromString("09:05:07")->mSeconds, make<Date>(0, 0, 0, 9, 5, 7)->mSeconds);
    EXPECT_EQ(Date::parse("2019-07-04"), 1562198400000.0);
    // These are 0, 16 and 20 bytes long, none of them an accepted length. The message repeats the
    // text as given.
    for (const char* bad : {"", "2019-07-04 09:05", "2019-07-04T09:05:00Z"}) {
        EXPECT_EQ(thrownText([&] { Date::fromString(bad); }), String("Invalid date format : ") + bad);
    }
}

TEST(Date, NowNew1AndWarning) {
    ZoneScope zone("UTC0");
    double before = double(std::time(nullptr)) * 1000;
    double t = Date::now()->getTime();
    EXPECT_GE(t, before - 1000);
    EXPECT_LE(t, before + 5000);
    EXPECT_EQ(Date::new1()->toString(), "2005-02-01 00:00:00");
    gTraces.clear();
    setTraceSink(collect);
    auto d = make<Date>(2019, 6, 4, 9, 5, 0);
    EXPECT_EQ(d->toLocaleTimeString(), d->toString());
    // The sink is removed before the ASSERT below, which would otherwise leave the test early with
    // it still installed.
    setTraceSink(nullptr);
    ASSERT_EQ(gTraces.size(), 1u);
    EXPECT_EQ(gTraces[0], "Date:77: --------------->Warning: Date.toLocalTimeString Not Implemented");
}

TEST(Date, Reflection) {
    ZoneScope zone("UTC0");
    ClassInfo* c = ClassRegistry::find("Date");
    ASSERT_NE(c, nullptr);
    Ref<Object> d = c->create({Dynamic(2019), Dynamic(6), Dynamic(4), Dynamic(9), Dynamic(5), Dynamic(0)});
    EXPECT_EQ(d->fieldNames(), (std::vector<String>{"mSeconds", "time"}));
    EXPECT_EQ(d->callMethod("toString", {}).asString(), "2019-07-04 09:05:00");
    // "time" is a property: writing it by name goes through the millisecond setter, so 1500 shows
    // up as 1.5 in mSeconds.
    d->setField("time", Dynamic(1500.0));
    EXPECT_EQ(d->getField("mSeconds").asFloat(), 1.5);
    std::vector<String> members;
    // "time" is left out, so the comparison fixes the names and order of the other members alone.
    for (auto& m : c->ownMembers()) if (m.name != "time") members.push_back(m.name);
    EXPECT_EQ(members, (std::vector<String>{"mSeconds", "set_time", "get_time", "getTime", "getMilliseconds",
                                            "setDate", "getHours", "getMinutes", "getSeconds", "getFullYear",
                                            "getMonth", "getDate", "getDay", "toString", "toLocaleTimeString"}));
    std::vector<String> statics;
    for (auto& s : c->statics()) statics.push_back(s.name);
    EXPECT_EQ(statics, (std::vector<String>{"now", "new1", "fromTime", "parse", "fromString"}));
    Dynamic parsed = c->callStatic("fromString", {Dynamic("2019-07-04")});
    EXPECT_EQ(parsed.callMethod("getDate", {}).asInt(), 4);
}
