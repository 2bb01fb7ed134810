#include "app/assistant_context.hpp"

#include <date/tz.h>

#include "domain/categories.hpp"
#include "domain/learned_categories.hpp"
#include "domain/schedules.hpp"
#include "domain/tasks.hpp"
#include "util/zones.hpp"

namespace velmirano::app {

assistant::AssistantContext assistant_context(storage::Session& s, const std::string& user_id,
                                              const std::string& time_zone, Instant now,
                                              assistant::Mode mode) {
    assistant::AssistantContext ctx;
    ctx.mode = mode;
    ctx.now = std::chrono::floor<std::chrono::seconds>(now);
    const auto* zone = find_zone(time_zone);
    ctx.time_zone = zone->name();
    for (const auto& c : domain::list_categories(s, user_id)) ctx.categories.push_back(c.name);
    ctx.learned_categories = domain::learned_categories(s, user_id);

    auto local = date::make_zoned(zone, now).get_local_time();
    auto midnight = date::floor<date::days>(local);
    auto day_start = date::make_zoned(zone, midnight, date::choose::earliest).get_sys_time();
    auto day_end =
        date::make_zoned(zone, midnight + date::days(1), date::choose::earliest).get_sys_time();
    for (const auto& slot : domain::list_schedules(s, user_id)) {
        auto start = parse_instant(slot.start_date);
        auto end = parse_instant(slot.end_date);
        if (slot.is_canceled || !start || !end || *end <= day_start || *start >= day_end) continue;
        std::string title = slot.title.value_or("");
        if (slot.task_id)
            if (auto task = domain::find_task(s, user_id, *slot.task_id)) title = task->title;
        ctx.today.push_back({title.empty() ? "Compromisso" : title,
                             std::chrono::floor<std::chrono::seconds>(*start),
                             std::chrono::floor<std::chrono::seconds>(*end)});
    }
    return ctx;
}

}  // namespace velmirano::app
