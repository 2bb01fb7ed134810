#pragma once
// Recurrence rules (RFC 5545 RRULE) read, normalised and expanded by libical, over local dates:
// a series repeats on days of the calendar, and a time of day is laid on each day afterwards in
// the series' zone, so the wall clock stays put across daylight-saving changes.

#include <date/date.h>
#include <date/tz.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/clock.hpp"

namespace velmirano::domain {

using Day = date::local_days;

/// "YYYY-MM-DD" of a real calendar day, else nullopt.
std::optional<Day> parse_day(std::string_view text);
std::string format_day(Day day);

/// The rule in libical's normal form, or nullopt when it is no rule a planner repeats by: only
/// DAILY, WEEKLY, MONTHLY and YEARLY rules are taken, and an UNTIL is a date.
std::optional<std::string> normal_rule(std::string_view text);

/// The days of the rule's occurrences, starting on `start` (DTSTART), that fall in [from, to], in
/// order. The rule must be one `normal_rule` accepts.
std::vector<Day> occurrence_days(const std::string& rule, Day start, Day from, Day to);

/// How many occurrences the rule gives before `day`, counting from `start`.
int occurrences_before(const std::string& rule, Day start, Day day);

/// The rule cut to end before `day`: UNTIL the day before, in place of any COUNT or later UNTIL.
std::string rule_ending_before(const std::string& rule, Day day);

/// The rule with its COUNT lowered by `used` (the occurrences an earlier part of the series had);
/// a rule without a COUNT comes back as it was. nullopt when no occurrence is left.
std::optional<std::string> rule_with_count_left(const std::string& rule, int used);

/// The local day of `moment` in `zone`.
Day day_of(Instant moment, const date::time_zone& zone);

/// The instant of the wall-clock time `minutes` after midnight of `day` in `zone`. A time the
/// clocks skip reads with the offset before the change (02:30 becomes 03:30), and a time they
/// pass twice is its first passing, as RFC 5545 reads local times.
Instant wall_clock_instant(Day day, int minutes, const date::time_zone& zone);

}  // namespace velmirano::domain
