/*
 * Checks the planner in three ways: a table of hand-worked plans, exact UTC instants around a
 * clock change, and a comparison with the slot-by-slot scan on random requests. Table rows are
 * written in local wall-clock text; they become instants on the way into plan_days and text again
 * on the way out, so a failure reads like a calendar. The random test skips the text and compares
 * the slots themselves. It shares window, blocked-time and grid helpers with the planner, so
 * mistakes in those have to be caught by the first two tests.
 */
#include "planner/day_planner.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "planner/slot_scan.hpp"

namespace velmirano::planner {
namespace {

using namespace std::chrono_literals;

/// A local wall-clock time ("2026-05-04 10:07") as an instant of the zone.
Instant local(const char* zone, const std::string& text) {
    // The fields are read as decimal, so a leading zero is harmless: "08" gives 8.
    int y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0;
    // sscanf returns how many fields it filled. Fewer than five means the text broke off or did
    // not match, and the throw makes a mistyped row fail loudly instead of running with zeros.
    // Text after the minutes is not looked at.
    if (std::sscanf(text.c_str(), "%d-%u-%u %u:%u", &y, &mo, &d, &h, &mi) != 5)
        throw std::invalid_argument("bad local time " + text);
    auto t = date::local_days{date::year{y} / date::month{mo} / date::day{d}} +
             std::chrono::hours(h) + std::chrono::minutes(mi);
    // Picks the first of two equal clock times, the same choice local_instant makes. In New York
    // "2026-11-01 01:30" happens at 05:30 and again at 06:30 UTC; this returns 05:30. A skipped
    // time becomes the moment of the jump.
    return std::chrono::time_point_cast<std::chrono::milliseconds>(
        date::locate_zone(zone)->to_sys(t, date::choose::earliest));
}

/// A slot as a local clock shows it: "2026-05-04 10:15..10:45", with "+1" after an end that falls
/// on the next local day.
std::string shown(const char* zone, const Interval& slot) {
    auto z = date::locate_zone(zone);
    auto start = z->to_local(slot.start);
    auto end = z->to_local(slot.end);
    // Only clock readings are printed, not the real length. The two-hour slot on the night of
    // 2026-03-08 in New York therefore reads 01:00..04:00, because the clock skips an hour inside
    // it.
    std::string text = date::format("%F %R..", start) + date::format("%R", end);
    // Compares calendar days, so an end at exactly 00:00 already counts as the next day and gets
    // the mark.
    if (date::floor<date::days>(end) != date::floor<date::days>(start)) text += "+1";
    return text;
}

// Turns clock times into minutes after midnight: span(8, 10, 22, 0) is 490 to 1320. The end is
// left as given even when it is not after the start; span(23, 0, 7, 0) stays 1380 to 420, and the
// planner adds 1440 to read it as 07:00 of the next day.
DailySpan span(int start_hour, int start_minute, int end_hour, int end_minute) {
    return {minutes(start_hour * 60 + start_minute), minutes(end_hour * 60 + end_minute)};
}

// One row of the table. Rows are filled by position, so a new field belongs at the end, with a
// default, or the existing rows shift. The defaults also let a test give just the name, zone,
// start and durations.
struct Case {
    const char* name;
    const char* zone;
    std::string from;
    std::vector<int> durations;
    std::vector<std::pair<std::string, std::string>> busy = {};
    DailySpan window = kDefaultDayWindow;
    std::vector<DailySpan> blocked = {};
    std::vector<std::string> slots = {};
    // Zero-based index of the first duration that found no slot. Durations {30, 120, 15} in a
    // one-hour window give 1: the first is placed, the second fits no day, and the third is not
    // tried.
    std::optional<std::size_t> does_not_fit = std::nullopt;
};

// Builds the request for a row, reading its times in the row's own zone. The horizon is not set
// here, so the thirty-day rows depend on the default in DayPlanRequest: from 2026-05-04 the last
// day searched is 2026-06-02, and changing that default breaks them.
DayPlanRequest request_of(const Case& c) {
    DayPlanRequest r;
    for (int d : c.durations) r.durations.push_back(minutes(d));
    // Busy intervals go in exactly as written, unsorted, overlapping or empty, because putting
    // them in order is part of what the rows test.
    for (const auto& [start, end] : c.busy)
        r.busy.push_back({local(c.zone, start), local(c.zone, end)});
    r.window = c.window;
    r.blocked = c.blocked;
    r.zone = date::locate_zone(c.zone);
    r.from = local(c.zone, c.from);
    return r;
}

constexpr const char* kSaoPaulo = "America/Sao_Paulo";
constexpr const char* kNewYork =
    "America/New_York";  // DST: 2026-03-08 02:00 → 03:00, 2026-11-01 02:00 → 01:00

// Expected slots stand in the order of the durations, not in time order. In "lunch blocks every
// day" the start at 21:45 is past the window, so 15 minutes go to 08:00 on the 5th. That leaves
// 08:15..12:00, 225 minutes, too short for 240, which moves to the 6th. The last 60 minutes return
// to the 5th at 08:15.
const std::vector<Case>& cases() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::vector<Case> list = {
        // The grid and the day window.
        {"starts at the next quarter hour",
         kSaoPaulo,
         "2026-05-04 10:07",
         {30},
         {},
         kDefaultDayWindow,
         {},
         {"2026-05-04 10:15..10:45"}},
        {"a start on the grid stays",
         kSaoPaulo,
         "2026-05-04 10:15",
         {30},
         {},
         kDefaultDayWindow,
         {},
         {"2026-05-04 10:15..10:45"}},
        {"before the window waits for its start",
         kSaoPaulo,
         "2026-05-04 06:30",
         {30},
         {},
         kDefaultDayWindow,
         {},
         {"2026-05-04 08:00..08:30"}},
        {"a window starting off the grid starts at its next quarter",
         kSaoPaulo,
         "2026-05-04 06:00",
         {30},
         {},
         span(8, 10, 22, 0),
         {},
         {"2026-05-04 08:15..08:45"}},
        {"ending exactly at the window end is allowed",
         kSaoPaulo,
         "2026-05-04 21:30",
         {30},
         {},
         kDefaultDayWindow,
         {},
         {"2026-05-04 21:30..22:00"}},
        {"after the window the task goes to the next morning",
         kSaoPaulo,
         "2026-05-04 21:50",
         {30},
         {},
         kDefaultDayWindow,
         {},
         {"2026-05-05 08:00..08:30"}},
        {"a task longer than the rest of today moves on",
         kSaoPaulo,
         "2026-05-04 21:00",
         {90},
         {},
         kDefaultDayWindow,
         {},
         {"2026-05-05 08:00..09:30"}},
        {"a start exactly at the window end moves on",
         kSaoPaulo,
         "2026-05-04 22:00",
         {5},
         {},
         kDefaultDayWindow,
         {},
         {"2026-05-05 08:00..08:05"}},

        // Blocked routines.
        {"lunch pushes a task that would overlap it",
         kSaoPaulo,
         "2026-05-04 11:30",
         {60},
         {},
         kDefaultDayWindow,
         {span(12, 0, 13, 0)},
         {"2026-05-04 13:00..14:00"}},
        {"a task may end where lunch starts",
         kSaoPaulo,
         "2026-05-04 11:30",
         {30},
         {},
         kDefaultDayWindow,
         {span(12, 0, 13, 0)},
         {"2026-05-04 11:30..12:00"}},
        {"lunch blocks every day",
         kSaoPaulo,
         "2026-05-04 21:45",
         {15, 240, 60},
         {},
         span(8, 0, 13, 0),
         {span(12, 0, 13, 0)},
         {"2026-05-05 08:00..08:15", "2026-05-06 08:00..12:00", "2026-05-05 08:15..09:15"}},
        {"a blocked night crossing midnight keeps the early morning free of tasks",
         kSaoPaulo,
         "2026-05-04 05:00",
         {30},
         {},
         span(6, 0, 23, 30),
         {span(23, 0, 7, 0)},
         {"2026-05-04 07:00..07:30"}},

        // Busy time and earlier placements.
        {"back to back tasks follow each other",
         kSaoPaulo,
         "2026-05-04 09:00",
         {30, 15, 45},
         {},
         kDefaultDayWindow,
         {},
         {"2026-05-04 09:00..09:30", "2026-05-04 09:30..09:45", "2026-05-04 09:45..10:30"}},
        {"a task may end where a busy slot starts; a longer one goes after it",
         kSaoPaulo,
         "2026-05-04 07:00",
         {60, 90},
         {{"2026-05-04 09:00", "2026-05-04 09:30"}},
         kDefaultDayWindow,
         {},
         {"2026-05-04 08:00..09:00", "2026-05-04 09:30..11:00"}},
        {"a later short task fills an earlier gap",
         kSaoPaulo,
         "2026-05-04 08:00",
         {60, 15},
         {{"2026-05-04 08:30", "2026-05-04 09:00"}},
         kDefaultDayWindow,
         {},
         {"2026-05-04 09:00..10:00", "2026-05-04 08:00..08:15"}},
        {"a busy end off the grid pushes to the next quarter",
         kSaoPaulo,
         "2026-05-04 08:00",
         {15},
         {{"2026-05-04 08:00", "2026-05-04 08:07"}},
         kDefaultDayWindow,
         {},
         {"2026-05-04 08:15..08:30"}},
        {"unsorted overlapping busy intervals",
         kSaoPaulo,
         "2026-05-04 08:00",
         {30, 30},
         {{"2026-05-04 09:00", "2026-05-04 10:00"}, {"2026-05-04 08:30", "2026-05-04 09:15"}},
         kDefaultDayWindow,
         {},
         {"2026-05-04 08:00..08:30", "2026-05-04 10:00..10:30"}},
        {"an empty busy interval blocks nothing",
         kSaoPaulo,
         "2026-05-04 08:30",
         {60},
         {{"2026-05-04 09:00", "2026-05-04 09:00"}},
         kDefaultDayWindow,
         {},
         {"2026-05-04 08:30..09:30"}},

        // Overflow and the horizon.
        {"overflow over several days",
         kSaoPaulo,
         "2026-05-04 07:00",
         {60, 60, 30},
         {},
         span(8, 0, 9, 0),
         {},
         {"2026-05-04 08:00..09:00", "2026-05-05 08:00..09:00", "2026-05-06 08:00..08:30"}},
        {"longer than the day window fits no day",
         kSaoPaulo,
         "2026-05-04 07:00",
         {30, 120, 15},
         {},
         span(8, 0, 9, 0),
         {},
         {"2026-05-04 08:00..08:30"},
         1},
        {"the thirtieth day is still searched",
         kSaoPaulo,
         "2026-05-04 07:00",
         {60},
         {{"2026-05-04 00:00", "2026-06-02 08:00"}},
         kDefaultDayWindow,
         {},
         {"2026-06-02 08:00..09:00"}},
        {"nothing free for thirty days",
         kSaoPaulo,
         "2026-05-04 07:00",
         {60},
         {{"2026-05-04 00:00", "2026-06-03 00:00"}},
         kDefaultDayWindow,
         {},
         {},
         0},

        // Windows over midnight.
        {"a window crossing midnight holds a task across it",
         kSaoPaulo,
         "2026-05-04 23:30",
         {60},
         {},
         span(22, 0, 2, 0),
         {},
         {"2026-05-04 23:30..00:30+1"}},
        {"after midnight the window of the evening before is still open",
         kSaoPaulo,
         "2026-05-05 01:00",
         {30},
         {},
         span(22, 0, 2, 0),
         {},
         {"2026-05-05 01:00..01:30"}},
        {"a window whose end equals its start is a whole day",
         kSaoPaulo,
         "2026-05-04 23:45",
         {30},
         {},
         span(8, 0, 8, 0),
         {},
         {"2026-05-04 23:45..00:15+1"}},

        // Time zones and daylight-saving changes.
        {"spring forward: 01:00..04:00 holds two real hours",
         kNewYork,
         "2026-03-08 00:00",
         {120},
         {},
         span(1, 0, 4, 0),
         {},
         {"2026-03-08 01:00..04:00"}},
        {"spring forward: two and a half hours do not fit that night",
         kNewYork,
         "2026-03-08 00:00",
         {150},
         {},
         span(1, 0, 4, 0),
         {},
         {"2026-03-09 01:00..03:30"}},
        {"fall back: 00:00..03:00 holds four real hours",
         kNewYork,
         "2026-11-01 00:00",
         {240},
         {},
         span(0, 0, 3, 0),
         {},
         {"2026-11-01 00:00..03:00"}},
        {"lunch on the day of the change",
         kNewYork,
         "2026-03-08 11:30",
         {60},
         {},
         kDefaultDayWindow,
         {span(12, 0, 13, 0)},
         {"2026-03-08 13:00..14:00"}},
        {"a quarter-hour grid in a zone 45 minutes off the hour",
         "Asia/Kathmandu",
         "2026-05-04 10:07",
         {30},
         {},
         kDefaultDayWindow,
         {},
         {"2026-05-04 10:15..10:45"}},
    };
    return list;
}

// Uses EXPECT rather than ASSERT so that one wrong row does not hide the rows after it; the trace
// adds the row's name to each failure.
TEST(DayPlanner, PlacesTasksAsTheTableSays) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        auto plan = plan_days(request_of(c));
        std::vector<std::string> got;
        for (const auto& slot : plan.slots) got.push_back(shown(c.zone, slot));
        EXPECT_EQ(got, c.slots);
        // An empty optional means that every duration was placed, which is different from 0, where
        // already the first one failed. The slots are compared in both cases, so a stopped plan
        // must still hold what was placed before it stopped.
        EXPECT_EQ(plan.does_not_fit, c.does_not_fit);
    }
}

TEST(DayPlanner, ReadsTheWindowInTheZoneOfTheDay) {
    // 08:00 in New York is 13:00 UTC on the Saturday before the change and 12:00 UTC on the Sunday.
    Case c{"", kNewYork, "2026-03-07 21:50", {30}};
    // From 21:50 the next quarter hour is 22:00, the end of the default window. Saturday has no
    // room left and the task lands on Sunday at 08:00.
    auto plan = plan_days(request_of(c));
    // Stops the test here if the plan is empty, since the next line reads the first slot without a
    // bounds check.
    ASSERT_EQ(plan.slots.size(), 1u);
    EXPECT_EQ(format_instant(plan.slots[0].start), "2026-03-08T12:00:00.000Z");
    // An hour before the window opens on Saturday itself, so the slot is at 08:00 on the same day,
    // still at five hours behind UTC.
    c.from = "2026-03-07 07:00";
    EXPECT_EQ(format_instant(plan_days(request_of(c)).slots.at(0).start),
              "2026-03-07T13:00:00.000Z");
    // The same instant in another zone is another local day and hour.
    Case far{"", "Asia/Tokyo", "2026-03-08 10:50", {30}};
    // 10:50 moves up to 11:00 in Tokyo, nine hours ahead of UTC, which gives 02:00.
    EXPECT_EQ(format_instant(plan_days(request_of(far)).slots.at(0).start),
              "2026-03-08T02:00:00.000Z");
}

// The fast planner must agree with the plain slot-by-slot scan on any input.
TEST(DayPlanner, AgreesWithTheSlotScanOnRandomDays) {
    // The fixed seed repeats the same runs each time, so the run number in a failure message is
    // enough to find the input again.
    std::mt19937 rng(20260504);
    const char* zones[] = {kSaoPaulo, kNewYork, "Europe/Berlin", "Asia/Kathmandu",
                           "Australia/Lord_Howe"};
    // Both bounds are included. Every draw advances the one generator, so adding or moving a call
    // changes all the requests that follow.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    for (int run = 0; run < 300; ++run) {
        DayPlanRequest r;
        // The upper bound 4 is the last index of the five zones; the list of days below has the
        // same bound. Extend the bound together with the array.
        r.zone = date::locate_zone(zones[pick(0, 4)]);
        r.horizon_days = pick(1, 4);
        // Around the spring and autumn changes, and an ordinary day.
        const char* days[] = {"2026-03-07 00:00", "2026-03-28 12:00", "2026-10-31 18:00",
                              "2026-04-05 01:00", "2026-05-04 09:00"};
        // The offset of up to a day is in single minutes, so most starts fall off the quarter-hour
        // grid.
        r.from = local("UTC", days[pick(0, 4)]) + minutes(pick(0, 24 * 60));
        // The ends are drawn freely. An end before the start gives a window over midnight, and an
        // equal one gives a whole day.
        r.window = span(pick(0, 23), pick(0, 59), pick(0, 23), pick(0, 59));
        for (int b = pick(0, 2); b > 0; --b)
            r.blocked.push_back(span(pick(0, 23), pick(0, 59), pick(0, 23), pick(0, 59)));
        for (int b = pick(0, 12); b > 0; --b) {
            // Starts reach from ten hours before the request to the end of its horizon, so some
            // intervals are already running when planning begins.
            Instant s = r.from + minutes(pick(-600, r.horizon_days * 24 * 60));
            // Lengths of zero or less are wanted: both planners must ignore such intervals, one by
            // dropping them before merging, the other by testing start against end.
            r.busy.push_back({s, s + minutes(pick(-10, 240))});
        }
        // Lengths are rarely multiples of 15, so slots leave gaps that start off the grid. After a
        // 7-minute task at 08:00 the gap begins at 08:07 and the next slot can start at 08:15.
        for (int t = pick(1, 12); t > 0; --t) r.durations.push_back(minutes(pick(1, 300)));

        auto fast = plan_days(r);
        // Tests each candidate against an unmerged list, so it uses neither the joined intervals
        // nor the segment tree; agreement checks exactly those parts.
        auto plain = plan_days_by_slot_scan(r);
        // The first run that differs ends the test.
        ASSERT_EQ(fast.slots, plain.slots) << "run " << run;
        ASSERT_EQ(fast.does_not_fit, plain.does_not_fit) << "run " << run;
    }
}

}  // namespace
}  // namespace velmirano::planner
