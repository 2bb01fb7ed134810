/*
 * Checks the instant and time-of-day text rules. Accepted instants are parsed and written back, so
 * one comparison covers the offset, the fraction and the output form. Refused texts sit in lists,
 * and a failure prints the text that caused it.
 */
#include "util/clock.hpp"

#include <gtest/gtest.h>

namespace velmirano {
namespace {

TEST(Instants, TravelAsUtcWithMillisecondsAndAcceptOffsets) {
    auto t = parse_instant("2026-03-08T09:30:00.250Z");
    ASSERT_TRUE(t);
    EXPECT_EQ(format_instant(*t), "2026-03-08T09:30:00.250Z");
    // Local time minus its offset: 06:30 plus three hours is 09:30 UTC.
    EXPECT_EQ(format_instant(*parse_instant("2026-03-08T06:30:00-03:00")),
              "2026-03-08T09:30:00.000Z");
    EXPECT_EQ(format_instant(*parse_instant("2026-03-08T09:30:00Z")), "2026-03-08T09:30:00.000Z");
    EXPECT_EQ(format_instant(*parse_instant("2026-03-08T09:30:00.5Z")), "2026-03-08T09:30:00.500Z");
    // Cut, not rounded, to three decimals.
    EXPECT_EQ(format_instant(*parse_instant("2026-03-08T09:30:00.123456Z")),
              "2026-03-08T09:30:00.123Z");
    EXPECT_EQ(format_instant(*parse_instant("2026-03-08T15:00:00+05:30")),
              "2026-03-08T09:30:00.000Z");
    // The offset carries the moment back over midnight into the previous year.
    EXPECT_EQ(format_instant(*parse_instant("2026-01-01T01:00:00+02:00")),
              "2025-12-31T23:00:00.000Z");
    // Covers a missing time or zone, out-of-range fields, a bare point, an offset without its
    // colon and trailing text.
    for (const char* bad :
         {"", "2026-03-08", "2026-03-08 09:30:00Z", "2026-13-08T09:30:00Z", "yesterday",
          "2026-03-08T09:30:00Zjunk", "2026-02-30T09:30:00Z", "2026-03-08T24:00:00Z",
          "2026-03-08T09:30:00.Z", "2026-03-08T09:30:00+0530", "2026-03-08T09:30:00"})
        EXPECT_FALSE(parse_instant(bad)) << bad;
}

TEST(Instants, AreRefusedWhenTheirOffsetIsNoZoneOrTheyCannotBeWrittenBack) {
    // Exactly 14 hours is the largest offset taken; the list below refuses one minute more.
    EXPECT_EQ(format_instant(*parse_instant("2026-03-08T23:30:00+14:00")),
              "2026-03-08T09:30:00.000Z");
    EXPECT_EQ(format_instant(*parse_instant("2026-03-08T00:00:00-12:00")),
              "2026-03-08T12:00:00.000Z");
    EXPECT_EQ(format_instant(*parse_instant("0000-01-01T00:00:00Z")), "0000-01-01T00:00:00.000Z");
    EXPECT_EQ(format_instant(*parse_instant("9999-12-31T23:59:59.999Z")),
              "9999-12-31T23:59:59.999Z");
    EXPECT_EQ(format_instant(*parse_instant("9999-12-31T20:00:00-03:00")),
              "9999-12-31T23:00:00.000Z");
    // +05:60 fails on its minutes although the total is only 360. The last two have valid fields,
    // but in UTC they fall at 23:00 before year 0 and at 00:30 in year 10000.
    for (const char* bad :
         {"2026-03-08T09:30:00+14:01", "2026-03-08T09:30:00-15:00", "2026-03-08T09:30:00+99:99",
          "2026-03-08T09:30:00+05:60", "0000-01-01T00:00:00+01:00", "9999-12-31T23:30:00-01:00"})
        EXPECT_FALSE(parse_instant(bad)) << bad;
}

TEST(TimeOfDay, IsTwoDigitHourColonTwoDigitMinutes) {
    for (const char* good : {"00:00", "07:30", "23:59"}) EXPECT_TRUE(is_time_of_day(good)) << good;
    for (const char* bad : {"", "7:30", "24:00", "12:60", "12:3", "12h30", "12:30:00", "ab:cd"})
        EXPECT_FALSE(is_time_of_day(bad)) << bad;
}

}  // namespace
}  // namespace velmirano
