/*
 * Turns a parsed corpus file into contexts for the engine, and the engine's replies back into rows
 * that can be compared with the file. A caller loads the file, builds a context for each case,
 * runs analyze with it and hands the reply to exactly_right, which writes its rows through row_of.
 * The same context has to serve both steps, since its mode sets the row's length and its time zone
 * the printed start.
 */
#include "assistant/corpus_cases.hpp"

#include <date/tz.h>

#include <fstream>
#include <stdexcept>

#include "assistant/reply_json.hpp"

namespace velmirano::assistant::corpus {

using nlohmann::json;

json load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return json::parse(in);
}

namespace {

// Reads fixed positions, so the text must be "HH:MM" with two-digit hours: "07:30" gives 7 * 60 +
// 30 = 450.
int minute_of_day(const std::string& text) {
    return std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
}

// The person's day window and pauses, when the corpus gives them.
std::optional<DayRoutine> routine_of(const json& context) {
    if (!context.contains("routines")) return std::nullopt;
    const json& r = context["routines"];
    DayRoutine day;
    if (r.contains("dayStart")) day.start = minute_of_day(r["dayStart"]);
    if (r.contains("dayEnd")) day.end = minute_of_day(r["dayEnd"]);
    for (const json& p : r.value("pauses", json::array())) {
        day.pauses.push_back(
            {p.value("name", ""), minute_of_day(p["start"]), minute_of_day(p["end"])});
    }
    return day;
}

}  // namespace

AssistantContext context_of(const json& file, const json& c) {
    AssistantContext ctx;
    // An instant that does not parse makes value() throw, so a bad date stops the run instead of
    // shifting the results.
    ctx.now = parse_instant(file["context"]["now"].get<std::string>()).value();
    ctx.time_zone = file["context"]["timeZone"];
    ctx.categories = file["context"]["categories"].get<std::vector<std::string>>();
    ctx.mode = c["mode"] == "direct" ? Mode::direct : Mode::preview;
    ctx.routine = routine_of(file["context"]);
    for (const json& e : c.value("today", json::array())) {
        ScheduleEntry entry{e["title"], parse_instant(e["start"].get<std::string>()).value(),
                            std::nullopt};
        if (e.contains("end")) entry.end = parse_instant(e["end"].get<std::string>()).value();
        ctx.today.push_back(entry);
    }
    return ctx;
}

json row_of(const PlannedTask& t, const AssistantContext& ctx) {
    // A task without an estimate gets null in its fourth place, so the row keeps its length.
    json row = {t.draft.title, t.draft.group, t.draft.type,
                t.draft.estimate ? json(*t.draft.estimate) : json()};
    if (ctx.mode == Mode::direct) {
        if (t.start) {
            // Indexed by the enum's number, so the order here must follow the enumerators of the
            // start's precision.
            static constexpr const char* precision[] = {"day", "day_part", "exact"};
            const auto local = date::locate_zone(ctx.time_zone)->to_local(t.start->at);
            row.push_back(date::format("%FT%R", local) + " " +
                          precision[static_cast<int>(t.start->precision)]);
        } else {
            row.push_back(nullptr);
        }
    }
    return row;
}

bool exactly_right(const json& c, const AssistantReply& reply, const AssistantContext& ctx) {
    json rows = json::array();
    for (const PlannedTask& t : reply.tasks) rows.push_back(row_of(t, ctx));
    // Compares whole arrays, so the order of the tasks counts too.
    if (rows != c["tasks"]) return false;
    return !c.contains("answer") || reply.text == c["answer"].get<std::string>();
}

}  // namespace velmirano::assistant::corpus
