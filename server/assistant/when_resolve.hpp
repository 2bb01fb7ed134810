#pragma once
// Turns a named day and time into an instant, in the user's time zone.

#include <chrono>
#include <optional>
#include <string_view>

#include "assistant/assistant.hpp"
#include "assistant/when.hpp"

namespace date {
class time_zone;
}

namespace velmirano::assistant {

/// The zone of that IANA name, or UTC when the name is unknown or empty.
const date::time_zone* zone_or_utc(std::string_view name);

/// The start a day and time name, seen from `now` in `zone`:
/// - a weekday is the next one after today ("sexta" said on a Friday is a week later);
/// - "dia 15" without a month is the next 15th, today included; a date without a year is the
///   next such date;
/// - a time without a day is today when it is still ahead, otherwise tomorrow; a part of the
///   day without a day is today until the part is over;
/// - a bare day starts at its local midnight, or now for today; a part of the day that has
///   begun starts now;
/// - with the person's `routine`, a part of the day falls inside their day window: manhã at
///   its start, tarde and "depois do almoço" at the end of the lunch pause, "fim da tarde" at
///   17:00 and noite at 19:00, each moved into the window;
/// - "fim de semana" is the coming Saturday, or today on a weekend.
/// Nothing named, a date that does not exist ("31/02") or a weekday that is not the date's
/// ("quinta, 25/12" when the 25th is a Friday) gives no start.
std::optional<TaskStart> resolve_start(const std::optional<DaySpec>& day,
                                       const std::optional<TimeSpec>& time,
                                       std::chrono::sys_seconds now, const date::time_zone* zone,
                                       const DayRoutine* routine = nullptr);

/// The first occurrence of a repeating task, from now on: the first day the rule names
/// ("toda sexta": the coming Friday, or today while its time is ahead; "todo dia 10": the next
/// 10th; "todo dia": today or tomorrow), at the time named with it, placed as `resolve_start`
/// places a day and time.
std::optional<TaskStart> resolve_first(const Recurrence& rule, const std::optional<TimeSpec>& time,
                                       std::chrono::sys_seconds now, const date::time_zone* zone,
                                       const DayRoutine* routine = nullptr);

/// A part of the day placed in the person's day (see `resolve_start`); the usual span without
/// a routine. A clock time is returned as it is.
TimeSpec in_person_day(const TimeSpec& time, const DayRoutine* routine);

}  // namespace velmirano::assistant
