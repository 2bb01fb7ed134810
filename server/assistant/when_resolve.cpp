/*
 * Turns a day, a time or a repeating rule into an instant. resolve_first walks forward from today
 * until falls_on accepts a day, then hands that date to resolve_start, which does the placing for
 * single and repeating tasks alike. There in_person_day fits a part of the day to the routine and
 * day_of turns the named day into a calendar date. Days are counted on the zone's local calendar
 * and converted to system time as the last step, so midnight and weekdays are the user's own. The
 * current time is a parameter, never read from the clock.
 */
#include "assistant/when_resolve.hpp"

#include <date/tz.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velmirano::assistant {
namespace {

using namespace std::chrono;

// The next valid date with this day of the month (and month, when given), from `today` on.
std::optional<date::local_days> next_date(const DaySpec& d, date::local_days today) {
    const date::year_month_day now{today};
    // A date with a year is taken as said, even when it is past; only its existence is checked.
    if (d.year != 0) {
        const date::year_month_day ymd{date::year{d.year},
                                       date::month(static_cast<unsigned>(d.month)),
                                       date::day(static_cast<unsigned>(d.day))};
        if (!ymd.ok()) return std::nullopt;
        return date::local_days{ymd};
    }
    // Look ahead far enough to pass months too short for the day (a 31st, a 29 February).
    for (int step = 0; step <= 96; ++step) {
        // Steps by year and month without a day, so no step can land on a date that does not
        // exist. From March 2025, 29 February is found at step 35, in 2028. The limit of 96 months
        // also spans the eight years between leap days around a century year such as 2100.
        date::year_month ym{now.year(), now.month()};
        ym += date::months{step};
        // Month 0 means none was named, so each month is a candidate.
        if (d.month != 0 && ym.month() != date::month(static_cast<unsigned>(d.month))) continue;
        const date::year_month_day ymd{ym / date::day(static_cast<unsigned>(d.day))};
        if (ymd.ok() && date::local_days{ymd} >= today) return date::local_days{ymd};
    }
    // Reached for a day its month never has, such as 30/02 without a year.
    return std::nullopt;
}

std::optional<date::local_days> day_of(const DaySpec& d, date::local_days today) {
    switch (d.kind) {
        case DayKind::today:
            return today;
        case DayKind::tomorrow:
            return today + date::days{1};
        case DayKind::after_tomorrow:
            return today + date::days{2};
        case DayKind::weekday: {
            // c_encoding counts from Sunday as 0 to Saturday as 6, the numbering used for weekdays
            // throughout.
            const int current = static_cast<int>(date::weekday{today}.c_encoding());
            if (d.following_week) {
                // The named day of the week after this one, weeks running Monday to Sunday.
                const int monday_offset = (current + 6) % 7;  // days since this week's Monday
                const int named = (d.weekday + 6) % 7;
                // Said on a Wednesday about Friday: the offset is 2 and the named day is 4, so 7 -
                // 2 + 4 = 9 days, the Friday of next week and not the one two days off.
                return today + date::days{7 - monday_offset + named};
            }
            // Adding 7 before the remainder keeps it from going negative. On a Wednesday, Friday
            // is 2 ahead; Wednesday itself gives 0, which becomes a full week.
            int ahead = (d.weekday - current + 7) % 7;
            if (ahead == 0) ahead = 7;
            return today + date::days{ahead};
        }
        case DayKind::in_days:
            return today + date::days{d.day};
        case DayKind::next_week: {
            const int current = static_cast<int>(date::weekday{today}.c_encoding());
            // Next week starts on its Monday: 5 days from a Wednesday, 7 from a Monday.
            return today + date::days{7 - (current + 6) % 7};
        }
        case DayKind::next_month: {
            const date::year_month_day now{today};
            // Year and month are added together, so December rolls into January of the next year.
            const date::year_month next =
                date::year_month{now.year(), now.month()} + date::months{1};
            return date::local_days{next / date::day{1}};
        }
        case DayKind::date: {
            const auto date = next_date(d, today);
            // Checked against the one date next_date found. On a mismatch no later year is tried.
            if (date && d.said_weekday >= 0 &&
                static_cast<int>(date::weekday{*date}.c_encoding()) != d.said_weekday) {
                return std::nullopt;
            }
            return date;
        }
        case DayKind::in_months: {
            // "daqui a um mês": the same day of that month, or its last day.
            const date::year_month_day now{today};
            const date::year_month ym =
                date::year_month{now.year(), now.month()} + date::months{d.day};
            const date::year_month_day_last last{ym / date::last};
            // Taking the smaller day keeps the date real: one month after 31 January is 28
            // February, or the 29th in a leap year.
            return date::local_days{ym / std::min(now.day(), last.day())};
        }
        case DayKind::weekend: {
            const int current = static_cast<int>(date::weekday{today}.c_encoding());
            if (current == 6 || current == 0) return today;
            return today + date::days{6 - current};
        }
    }
    return std::nullopt;
}

bool names_lunch(std::string_view name) {
    const std::string folded = fold(name);
    return folded.find("almoc") != std::string::npos || folded.find("lunch") != std::string::npos;
}

// The pause the person eats lunch in: the one so named, else one around midday.
const DayPause* lunch_of(const DayRoutine& r) {
    // Two passes, so a pause named as lunch wins over an earlier one that merely lies near midday.
    // Pauses that do not end after they start are passed over. The pointer refers into the routine
    // and is valid only as long as its pauses are.
    for (const DayPause& p : r.pauses) {
        if (names_lunch(p.name) && p.end > p.start) return &p;
    }
    for (const DayPause& p : r.pauses) {
        // Starts from 11:00 to 14:00, both included.
        if (p.start >= 11 * 60 && p.start <= 14 * 60 && p.end > p.start) return &p;
    }
    return nullptr;
}

// Whether the repeating rule falls on this day.
bool falls_on(const Recurrence& r, date::local_days d) {
    // Tests one day by itself. The rule's interval is not consulted, so this cannot tell which
    // later weeks or months are skipped.
    const int weekday = static_cast<int>(date::weekday{d}.c_encoding());
    const date::year_month_day ymd{d};
    const bool listed_weekday =
        r.weekdays.empty() ||
        std::find(r.weekdays.begin(), r.weekdays.end(), weekday) != r.weekdays.end();
    switch (r.unit) {
        case Recurrence::Unit::day:
        case Recurrence::Unit::year:
            return true;
        case Recurrence::Unit::week:
            return listed_weekday;
        case Recurrence::Unit::month: {
            const bool last_day = date::year_month_day{d + date::days{1}}.month() != ymd.month();
            // A day of the month takes precedence over a week of the month. A rule for the 31st
            // simply has no match in shorter months.
            if (r.month_day > 0) return static_cast<int>(unsigned(ymd.day())) == r.month_day;
            if (r.month_day < 0) return last_day;
            if (r.week_of_month == 0) return true;
            if (r.weekdays.empty() || !listed_weekday) return false;
            if (r.week_of_month < 0) {
                // The last such weekday is the one with no other 7 days later in the month: Friday
                // 28 March 2025 qualifies because 4 April is past the month's end.
                return date::year_month_day{d + date::days{7}}.month() != ymd.month();
            }
            // Days 1 to 7 are the first week, 8 to 14 the second: for the 12th, 11 / 7 + 1 = 2.
            return (static_cast<int>(unsigned(ymd.day())) - 1) / 7 + 1 == r.week_of_month;
        }
    }
    return false;
}

}  // namespace

std::optional<TaskStart> resolve_first(const Recurrence& rule, const std::optional<TimeSpec>& time,
                                       sys_seconds now, const date::time_zone* zone,
                                       const DayRoutine* routine) {
    const date::local_seconds local_now = zone->to_local(now);
    const date::local_days today = floor<date::days>(local_now);
    const int now_minute = static_cast<int>(duration_cast<minutes>(local_now - today).count());
    std::optional<TimeSpec> placed;
    // Placed here only to judge whether today is still open. The time as named goes to
    // resolve_start, which places it itself.
    if (time) placed = in_person_day(*time, routine);
    // Today counts while its time, or its part of the day, is still ahead.
    const bool today_open =
        !placed || now_minute < (placed->part_end ? *placed->part_end : placed->minute_of_day + 1);
    // The bound ends the search for a rule no day satisfies, such as a week of the month without
    // weekdays.
    for (int ahead = today_open ? 0 : 1; ahead <= 400; ++ahead) {
        const date::local_days d = today + date::days{ahead};
        if (!falls_on(rule, d)) continue;
        const date::year_month_day ymd{d};
        // Carries the year, so next_date takes this very day and does not search again.
        const DaySpec day{DayKind::date, 0, static_cast<int>(unsigned(ymd.day())),
                          static_cast<int>(unsigned(ymd.month())), static_cast<int>(ymd.year())};
        return resolve_start(day, time, now, zone, routine);
    }
    return std::nullopt;
}

TimeSpec in_person_day(const TimeSpec& time, const DayRoutine* routine) {
    // Clock times and a missing routine leave here unchanged.
    if (!routine || time.part == DayPart::none || !time.part_end) return time;
    const int day_start = routine->start;
    // A day that ends after midnight ("08:00" to "01:00") ends the next day.
    const int day_end = routine->end > day_start ? routine->end : routine->end + 24 * 60;
    const DayPause* lunch = lunch_of(*routine);
    // With no lunch pause, noon to 13:00 stands in, so the morning still has an end.
    const int lunch_start = lunch ? lunch->start : 12 * 60;
    const int lunch_end = lunch ? lunch->end : 13 * 60;
    const TimeSpec usual = usual_part(time.part);
    int start = usual.minute_of_day;
    int end = usual.part_end.value_or(start + 60);
    switch (time.part) {
        case DayPart::early:
        case DayPart::morning:
        case DayPart::before_lunch:
            start = day_start;
            end = lunch_start;
            break;
        case DayPart::lunch:
            start = lunch_start;
            end = lunch_end;
            break;
        case DayPart::after_lunch:
            start = lunch_end;
            break;
        case DayPart::afternoon:
            start = lunch ? lunch_end : start;
            break;
        case DayPart::evening:
            end = std::max(end, day_end);
            break;
        case DayPart::dawn:
        case DayPart::late_afternoon:
        case DayPart::none:
            break;
    }
    // Moves the start inside the waking window. With a day ending at 18:00 the limit is minute
    // 1079, so an evening starting at 19:00 is pulled back to 17:59. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp requires.
    start = std::clamp(start, day_start, std::max(day_start, day_end - 1));
    TimeSpec out = time;
    out.minute_of_day = start;
    // At least one minute long, even when the start was moved past the usual end.
    out.part_end = std::max(end, start + 1);
    return out;
}

const date::time_zone* zone_or_utc(std::string_view name) {
    try {
        // locate_zone throws for a name it does not know. The zone belongs to the library's
        // database and must not be deleted by callers.
        if (!name.empty()) return date::locate_zone(name);
    } catch (const std::runtime_error&) {
        // An unknown name: fall through to UTC.
    }
    return date::locate_zone("UTC");
}

std::optional<TaskStart> resolve_start(const std::optional<DaySpec>& day,
                                       const std::optional<TimeSpec>& named_time, sys_seconds now,
                                       const date::time_zone* zone, const DayRoutine* routine) {
    if (!day && !named_time) return std::nullopt;
    std::optional<TimeSpec> time = named_time;
    if (time) time = in_person_day(*time, routine);
    if (time && time->from_now) {
        // "daqui a 2 horas": from this minute on, whatever day that falls on.
        if (day && day->kind != DayKind::today) return std::nullopt;
        // Added to system time, so two hours are two elapsed hours even across a clock change.
        return TaskStart{floor<minutes>(now) + minutes{*time->from_now}, StartPrecision::exact};
    }
    const date::local_seconds local_now = zone->to_local(now);
    const date::local_days today = floor<date::days>(local_now);
    const int now_minute = static_cast<int>(duration_cast<minutes>(local_now - today).count());

    std::optional<date::local_days> when_day;
    if (day) {
        when_day = day_of(*day, today);
    } else {
        // The + 1 keeps a clock time open through its own minute: 13:00 said at 13:00 compares 780
        // < 781 and stays today. A part lasts until its end, so 9:00 to 12:00 said at 13:00 goes
        // to tomorrow.
        const int limit = time->part_end ? *time->part_end : time->minute_of_day + 1;
        when_day = now_minute < limit ? today : today + date::days{1};
    }
    if (!when_day) return std::nullopt;

    TaskStart start;
    date::local_seconds local = *when_day;
    const date::local_seconds now_minute_start = floor<minutes>(local_now);
    if (!time) {
        start.precision = StartPrecision::day;
        if (*when_day == today) local = now_minute_start;
    } else if (time->part_end) {
        start.precision = StartPrecision::day_part;
        local += minutes{time->minute_of_day};
        // Only a part of today can have begun already. The branch below has no such step: "hoje às
        // 9" said at 13:00 stays at 9:00.
        if (local < now_minute_start && *when_day == today) local = now_minute_start;
    } else {
        start.precision = StartPrecision::exact;
        local += minutes{time->minute_of_day};
    }
    // Settles the two odd cases of a clock change without throwing: a local time that occurs twice
    // takes the first, and one that is skipped takes the instant of the change.
    start.at = zone->to_sys(local, date::choose::earliest);
    return start;
}

}  // namespace velmirano::assistant
