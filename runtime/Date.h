#pragma once
// The system's one date type: a floating count of seconds since 1970-01-01 00:00:00 UTC.
// Calendar fields are computed on demand in the machine's local time zone (mktime and
// localtime_r semantics); nothing is cached, so dates may be used on any thread.
#include "runtime/Dynamic.h"

class Date : public Object {
    RT_CLASS(Date)
public:
    // Local time; month 0..11, day from 1. Fields out of range are normalised by the
    // calendar conversion (day 32 of January is 1 February). No milliseconds.
    Date(int year = 0, int month = 0, int day = 0, int hour = 0, int minute = 0, int second = 0);

    // Seconds since the epoch; the fraction carries the milliseconds.
    double mSeconds = 0;

    // ---- Time in milliseconds ----
    double set_time(double value);
    double get_time();
    double getTime();
    int getMilliseconds();
    // Moves the instant by whole days to the given day of the month; returns the new time.
    double setDate(int day);

    // ---- Local calendar fields (all 0, year 1900, when the conversion fails) ----
    int getHours();
    int getMinutes();
    int getSeconds();
    int getFullYear();
    int getMonth();
    int getDate();
    int getDay();

    // "YYYY-MM-DD hh:mm:ss" in local time.
    String toString() override;
    // Traces a warning, then gives toString.
    String toLocaleTimeString();

    // ---- Factories ----
    static Ref<Date> now();
    // Always 1 February 2005, 00:00:00 local time.
    static Ref<Date> new1();
    static Ref<Date> fromTime(double milliseconds);
    // Milliseconds of fromString(text).
    static double parse(const String& text);
    // "hh:mm:ss", "YYYY-MM-DD", "YYYY-MM-DD hh:mm:ss", or that with ".SSS" (date part with
    // "-" or "/"), told apart by byte length; anything else throws the text
    // "Invalid date format : " + text.
    static Ref<Date> fromString(const String& text);
};
