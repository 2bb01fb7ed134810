/*
 * Checks the recurrence functions against fixed dates and real time zones. Expansion and WallClock
 * are tables run through one test body each, while the plain tests cover normalising, cutting and
 * counting rules and parsing days. Inputs and expected values are text, turned into days on the
 * way in and back to text on the way out, so a failure prints readable dates.
 */
#include "domain/recurrence.hpp"

#include <gtest/gtest.h>

#include <cctype>

namespace velmirano::domain {
namespace {

// Only for literals parse_day accepts: the optional is dereferenced unchecked, so bad input has to
// be tested through parse_day itself.
Day day(const char* text) {
    return *parse_day(text);
}

std::vector<std::string> days_text(const std::vector<Day>& days) {
    std::vector<std::string> out;
    for (auto d : days) out.push_back(format_day(d));
    return out;
}

// One row of the table: `rule` is expanded from `start`, and `days` lists what falls in `from` to
// `to`, both ends included. `what` becomes part of the test's name.
struct ExpansionCase {
    const char* what;
    const char* rule;
    const char* start;
    const char* from;
    const char* to;
    std::vector<std::string> days;
};

class Expansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(Expansion, GivesTheDaysOfTheRule) {
    const auto& c = GetParam();
    auto rule = normal_rule(c.rule);
    // ASSERT ends the test here when the rule is refused, before the dereference below.
    ASSERT_TRUE(rule) << c.rule;
    EXPECT_EQ(days_text(occurrence_days(*rule, day(c.start), day(c.from), day(c.to))), c.days);
}

// The starts and windows are chosen for their edges. With INTERVAL=2 the week of 28 December is
// skipped, so 23 December is followed by 4 January. With INTERVAL=15 from 1 January 2026 the
// series reaches 15 February, then 2 March, the first day in the window, and 16 April falls just
// past its end. The Monday rule started on a Friday shows that `start` itself is no occurrence
// when the rule does not match it.
INSTANTIATE_TEST_SUITE_P(
    Rules, Expansion,
    ::testing::Values(
        ExpansionCase{"weekly on several days",
                      "FREQ=WEEKLY;BYDAY=MO,WE,FR",
                      "2026-12-21",
                      "2026-12-21",
                      "2026-12-31",
                      {"2026-12-21", "2026-12-23", "2026-12-25", "2026-12-28", "2026-12-30"}},
        ExpansionCase{
            "every two weeks",
            "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE",
            "2026-12-21",
            "2026-12-21",
            "2027-01-21",
            {"2026-12-21", "2026-12-23", "2027-01-04", "2027-01-06", "2027-01-18", "2027-01-20"}},
        ExpansionCase{"monthly on the 31st skips shorter months",
                      "FREQ=MONTHLY;BYMONTHDAY=31",
                      "2027-01-31",
                      "2027-01-01",
                      "2027-08-31",
                      {"2027-01-31", "2027-03-31", "2027-05-31", "2027-07-31", "2027-08-31"}},
        ExpansionCase{"the last day of every month",
                      "FREQ=MONTHLY;BYMONTHDAY=-1",
                      "2028-01-10",
                      "2028-01-01",
                      "2028-04-30",
                      {"2028-01-31", "2028-02-29", "2028-03-31", "2028-04-30"}},
        ExpansionCase{"the last Friday of the month",
                      "FREQ=MONTHLY;BYDAY=-1FR",
                      "2027-01-01",
                      "2027-01-01",
                      "2027-05-31",
                      {"2027-01-29", "2027-02-26", "2027-03-26", "2027-04-30", "2027-05-28"}},
        ExpansionCase{"the third Tuesday",
                      "FREQ=MONTHLY;BYDAY=3TU",
                      "2027-01-01",
                      "2027-01-01",
                      "2027-03-31",
                      {"2027-01-19", "2027-02-16", "2027-03-16"}},
        ExpansionCase{"yearly on 29 February only in leap years",
                      "FREQ=YEARLY",
                      "2028-02-29",
                      "2028-01-01",
                      "2036-12-31",
                      {"2028-02-29", "2032-02-29", "2036-02-29"}},
        ExpansionCase{"a count ends it",
                      "FREQ=DAILY;COUNT=3",
                      "2026-12-30",
                      "2026-12-01",
                      "2027-01-31",
                      {"2026-12-30", "2026-12-31", "2027-01-01"}},
        ExpansionCase{"an until date ends it, that day included",
                      "FREQ=DAILY;UNTIL=20270102",
                      "2026-12-30",
                      "2026-12-01",
                      "2027-01-31",
                      {"2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02"}},
        ExpansionCase{"a window inside the series",
                      "FREQ=DAILY;INTERVAL=15",
                      "2026-01-01",
                      "2026-03-01",
                      "2026-04-15",
                      {"2026-03-02", "2026-03-17", "2026-04-01"}},
        ExpansionCase{"every weekday",
                      "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
                      "2027-01-01",
                      "2027-01-01",
                      "2027-01-06",
                      {"2027-01-01", "2027-01-04", "2027-01-05", "2027-01-06"}},
        ExpansionCase{"a start off the rule is no occurrence",
                      "FREQ=WEEKLY;BYDAY=MO",
                      "2027-01-01",
                      "2027-01-01",
                      "2027-01-12",
                      {"2027-01-04", "2027-01-11"}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a name, so "a count ends it"
        // becomes a_count_ends_it. Two labels that turn into the same name would clash.
        std::string name;
        for (char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
        return name;
    });

TEST(NormalRule, TakesDayRulesInLibicalsForm) {
    // The RRULE: prefix is accepted but not given back.
    EXPECT_EQ(normal_rule("RRULE:FREQ=WEEKLY;BYDAY=MO,WE"), "FREQ=WEEKLY;BYDAY=MO,WE");
    // libical writes the parts in its own order, so BYMONTH moves behind BYMONTHDAY whatever order
    // they came in.
    EXPECT_EQ(normal_rule("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29"),
              "FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2");
    // The end loses its time of day and stays on the date as written.
    EXPECT_EQ(normal_rule("FREQ=DAILY;UNTIL=20270102T120000Z"), "FREQ=DAILY;UNTIL=20270102");
}

TEST(NormalRule, RefusesWhatIsNoDayRule) {
    // The list reaches different refusals: garbage fails in the parser, HOURLY and MINUTELY parse
    // but fail the frequency switch, and BYHOUR=9 is a daily rule that sets an hour. COUNT and
    // UNTIL are refused together, though each is accepted alone.
    for (const char* bad : {"", "garbage", "FREQ=HOURLY", "FREQ=MINUTELY", "FREQ=WEEKLY;BYDAY=XX",
                            "FREQ=DAILY;COUNT=2;UNTIL=20261230", "FREQ=DAILY;BYHOUR=9"})
        EXPECT_FALSE(normal_rule(bad)) << bad;
}

// These two cuts split a series at a day: the old part ends the day before, and the new part gets
// the occurrences that remain.
TEST(RuleCuts, EndBeforeADayAndKeepWhatACountHasLeft) {
    EXPECT_EQ(rule_ending_before("FREQ=DAILY", day("2027-01-10")), "FREQ=DAILY;UNTIL=20270109");
    EXPECT_EQ(rule_ending_before("FREQ=DAILY;COUNT=30", day("2027-01-10")),
              "FREQ=DAILY;UNTIL=20270109");
    // An earlier end stays.
    EXPECT_EQ(rule_ending_before("FREQ=DAILY;UNTIL=20270105", day("2027-01-10")),
              "FREQ=DAILY;UNTIL=20270105");
    // The 1st, 2nd and 3rd come before the 4th, which itself is not counted. That 3 is what the
    // next line takes off the COUNT of 10.
    EXPECT_EQ(occurrences_before("FREQ=DAILY;COUNT=10", day("2027-01-01"), day("2027-01-04")), 3);
    EXPECT_EQ(rule_with_count_left("FREQ=DAILY;COUNT=10", 3), "FREQ=DAILY;COUNT=7");
    // A used-up count gives nullopt, since a count of 0 would mean an endless rule.
    EXPECT_EQ(rule_with_count_left("FREQ=DAILY;COUNT=3", 3), std::nullopt);
    EXPECT_EQ(rule_with_count_left("FREQ=DAILY", 3), "FREQ=DAILY");
}

// `minutes` counts from local midnight, and `instant` is the expected moment in UTC.
struct WallClockCase {
    const char* zone;
    const char* day;
    int minutes;
    const char* instant;
};

class WallClock : public ::testing::TestWithParam<WallClockCase> {};

TEST_P(WallClock, KeepsTheLocalTimeAcrossDaylightSaving) {
    const auto& c = GetParam();
    // locate_zone throws on a name missing from the time zone database, so these cases need one
    // that holds both zones.
    EXPECT_EQ(format_instant(wall_clock_instant(day(c.day), c.minutes, *date::locate_zone(c.zone))),
              c.instant);
}

// New York is at UTC-5 in winter and UTC-4 in summer, so 09:00 is 14:00Z on 2 March and 13:00Z on
// 9 March. Minute 150 is 02:30, skipped on 8 March: the old -5 h gives 07:30Z. Minute 90 is 01:30,
// passed twice on 1 November: the first passing, still at -4 h, gives 05:30Z. Lisbon moves between
// UTC+0 and UTC+1.
INSTANTIATE_TEST_SUITE_P(
    Zones, WallClock,
    ::testing::Values(
        // 09:00 on the Mondays around New York's spring and autumn changes.
        WallClockCase{"America/New_York", "2026-03-02", 9 * 60, "2026-03-02T14:00:00.000Z"},
        WallClockCase{"America/New_York", "2026-03-09", 9 * 60, "2026-03-09T13:00:00.000Z"},
        WallClockCase{"America/New_York", "2026-10-26", 9 * 60, "2026-10-26T13:00:00.000Z"},
        WallClockCase{"America/New_York", "2026-11-02", 9 * 60, "2026-11-02T14:00:00.000Z"},
        // A time the clocks skip, and one they pass twice.
        WallClockCase{"America/New_York", "2026-03-08", 150, "2026-03-08T07:30:00.000Z"},
        WallClockCase{"America/New_York", "2026-11-01", 90, "2026-11-01T05:30:00.000Z"},
        WallClockCase{"Europe/Lisbon", "2026-03-28", 9 * 60, "2026-03-28T09:00:00.000Z"},
        WallClockCase{"Europe/Lisbon", "2026-03-30", 9 * 60, "2026-03-30T08:00:00.000Z"},
        WallClockCase{"Europe/Lisbon", "2026-10-26", 9 * 60, "2026-10-26T09:00:00.000Z"}));

// Joins expansion and wall clock as a caller would: days first, then 09:00 laid on each. The
// change on 8 March falls between the first two Mondays, so the UTC hour moves from 14 to 13 while
// the local hour stays.
TEST(WallClock, AWeeklySeriesKeepsNineOClockInNewYork) {
    auto rule = *normal_rule("FREQ=WEEKLY;BYDAY=MO");
    const auto& zone = *date::locate_zone("America/New_York");
    std::vector<std::string> starts;
    for (auto d : occurrence_days(rule, day("2026-03-02"), day("2026-03-01"), day("2026-03-16")))
        starts.push_back(format_instant(wall_clock_instant(d, 9 * 60, zone)));
    EXPECT_EQ(starts,
              (std::vector<std::string>{"2026-03-02T14:00:00.000Z", "2026-03-09T13:00:00.000Z",
                                        "2026-03-16T13:00:00.000Z"}));
}

TEST(Days, AreRealCalendarDays) {
    EXPECT_EQ(format_day(day("2028-02-29")), "2028-02-29");
    // In turn: no leap year, no such month, a one-digit month, no dashes, and one character too
    // many.
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-01", "20270101", "2027-01-01x"})
        EXPECT_FALSE(parse_day(bad)) << bad;
}

}  // namespace
}  // namespace velmirano::domain
