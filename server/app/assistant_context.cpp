/*
 * Gathers what the assistant is told about one user through the single session passed in. The zone
 * is looked up first, because it decides where today begins and ends; slots are then compared with
 * those bounds as instants. Routine and learned words come from separate reads and do not affect
 * which slots are listed.
 */
#include "app/assistant_context.hpp"

#include <date/tz.h>

#include "domain/categories.hpp"
#include "domain/learned_categories.hpp"
#include "domain/routines.hpp"
#include "domain/schedules.hpp"
#include "domain/tasks.hpp"
#include "domain/users.hpp"
#include "util/zones.hpp"

namespace velmirano::app {
namespace {

// The check comes first because std::stoi throws on text that has no number; "07:30" gives 7 * 60
// + 30 = 450.
std::optional<int> minute_of_day(const std::optional<std::string>& text) {
    if (!text || !is_time_of_day(*text)) return std::nullopt;
    return std::stoi(text->substr(0, 2)) * 60 + std::stoi(text->substr(3, 2));
}

// The person's day window and pauses, so that "de manhã" and "depois do almoço" fall in their
// own day. None when they set neither: the assistant keeps its usual parts of the day.
std::optional<assistant::DayRoutine> day_routine(storage::Session& s, const std::string& user_id) {
    assistant::DayRoutine day;
    bool set = false;
    if (const auto user = domain::find_user(s, user_id)) {
        // Start and end are taken separately: one that is missing or malformed keeps the value
        // DayRoutine starts with.
        if (const auto start = minute_of_day(user->start_time)) day.start = *start, set = true;
        if (const auto end = minute_of_day(user->end_time)) day.end = *end, set = true;
    }
    for (const auto& r : domain::list_routines(s, user_id)) {
        const auto start = minute_of_day(r.start_time);
        const auto end = minute_of_day(r.end_time);
        // A pause that ends before it starts, such as 22:00 to 06:00, is kept as 1320 and 360.
        if (r.kind != "blocked" || !start || !end || *start == *end) continue;
        day.pauses.push_back({r.name, *start, *end});
        set = true;
    }
    if (!set) return std::nullopt;
    return day;
}

}  // namespace

assistant::AssistantContext assistant_context(storage::Session& s, const std::string& user_id,
                                              const std::string& time_zone, Instant now,
                                              assistant::Mode mode) {
    assistant::AssistantContext ctx;
    ctx.mode = mode;
    ctx.now = std::chrono::floor<std::chrono::seconds>(now);
    const auto* zone = find_zone(time_zone);
    ctx.time_zone = zone->name();
    for (const auto& c : domain::list_categories(s, user_id)) ctx.categories.push_back(c.name);
    ctx.routine = day_routine(s, user_id);
    ctx.learned_categories = domain::learned_categories(s, user_id);

    auto local = date::make_zoned(zone, now).get_local_time();
    auto midnight = date::floor<date::days>(local);
    // A clock change can skip or repeat midnight, and make_zoned throws on such a time unless told
    // which to choose. The end is the next local midnight, not 24 hours later, so days of 23 or 25
    // hours are covered whole.
    auto day_start = date::make_zoned(zone, midnight, date::choose::earliest).get_sys_time();
    auto day_end =
        date::make_zoned(zone, midnight + date::days(1), date::choose::earliest).get_sys_time();
    for (const auto& slot : domain::list_schedules(s, user_id)) {
        auto start = parse_instant(slot.start_date);
        auto end = parse_instant(slot.end_date);
        // A slot from 23:00 to 00:00 belongs to the earlier day only; one from 23:30 to 00:30 is
        // listed on both.
        if (slot.is_canceled || !start || !end || *end <= day_start || *start >= day_end) continue;
        std::string title = slot.title.value_or("");
        // The task's present title wins over the slot's own, which stays when the task is not
        // found.
        if (slot.task_id)
            if (auto task = domain::find_task(s, user_id, *slot.task_id)) title = task->title;
        ctx.today.push_back({title.empty() ? "Compromisso" : title,
                             std::chrono::floor<std::chrono::seconds>(*start),
                             std::chrono::floor<std::chrono::seconds>(*end)});
    }
    return ctx;
}

}  // namespace velmirano::app
