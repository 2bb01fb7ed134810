/*
 * Gathers what the assistant is told about a user and stores the tasks it proposes. Both
 * directions work through a session the caller opened, so the caller decides which transaction the
 * reads and inserts belong to. Drafts pass through the task change function before they are
 * inserted.
 */
#include "routes/assistant_context.hpp"

#include <date/tz.h>

#include "domain/categories.hpp"
#include "util/ids.hpp"
#include "util/zones.hpp"

namespace velmirano::routes {

assistant::AssistantContext assistant_context(storage::Session& s, const std::string& user_id,
                                              const std::string& time_zone, Instant now,
                                              assistant::Mode mode) {
    assistant::AssistantContext ctx;
    ctx.mode = mode;
    ctx.now = std::chrono::floor<std::chrono::seconds>(now);
    const auto* zone = find_zone(time_zone);
    ctx.time_zone = zone->name();
    for (const auto& c : domain::list_categories(s, user_id)) ctx.categories.push_back(c.name);

    auto local = date::make_zoned(zone, now).get_local_time();
    auto midnight = date::floor<date::days>(local);
    // A clock change can skip or repeat local midnight, and without `choose::earliest` the
    // conversion would throw there. The end is the next local midnight rather than 24 hours later,
    // so days of 23 or 25 hours are covered exactly.
    auto day_start = date::make_zoned(zone, midnight, date::choose::earliest).get_sys_time();
    auto day_end =
        date::make_zoned(zone, midnight + date::days(1), date::choose::earliest).get_sys_time();
    for (const auto& slot : domain::list_schedules(s, user_id)) {
        auto start = parse_instant(slot.start_date);
        auto end = parse_instant(slot.end_date);
        // The day is half-open: a slot from 23:00 yesterday to 01:00 today is kept, while one
        // ending exactly at midnight is not.
        if (slot.is_canceled || !start || !end || *end <= day_start || *start >= day_end) continue;
        std::string title = slot.title.value_or("");
        // A linked task's title replaces the slot's own; if the task is not found, the slot's
        // title stays.
        if (slot.task_id)
            if (auto task = domain::find_task(s, user_id, *slot.task_id)) title = task->title;
        ctx.today.push_back({title.empty() ? "Compromisso" : title,
                             std::chrono::floor<std::chrono::seconds>(*start),
                             std::chrono::floor<std::chrono::seconds>(*end)});
    }
    return ctx;
}

nlohmann::json draft_json(const assistant::TaskDraft& d) {
    return {{"title", d.title},
            {"group", d.group},
            {"type", d.type},
            {"estimate", d.estimate ? nlohmann::json(*d.estimate) : nlohmann::json()}};
}

std::vector<domain::Task> create_tasks(storage::Session& s, const std::string& user_id,
                                       const std::vector<assistant::TaskDraft>& drafts,
                                       const std::string& now) {
    std::vector<domain::Task> out;
    for (const auto& d : drafts) {
        domain::Task t;
        t.id = new_uuid();
        t.user_id = user_id;
        t.created_at = now;
        domain::TaskChanges changes;
        changes.title = d.title;
        changes.group = d.group;
        changes.type = d.type;
        // The presence flag is set only when the draft has an estimate.
        if (d.estimate) changes.estimate = {true, *d.estimate};
        domain::apply_task_changes(s, t, changes, now);
        domain::insert_task(s, t);
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace velmirano::routes
