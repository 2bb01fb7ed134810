/*
 * Turns a user's message into the body of a chat-completions request, and the endpoint's response
 * body back into a reply with planned tasks. On the way out, the message and the user's context
 * become one JSON text beside fixed instructions and a loosened copy of the answer schema. On the
 * way back, the first choice's content is parsed as JSON of its own and checked against the full
 * schema before any field is read. The instructions, the context keys and the schema depend on
 * each other, so a field renamed in one must be renamed in the others.
 */
#include "assistant/model_reply.hpp"

#include <date/tz.h>

#include <algorithm>

#include "assistant/category.hpp"
#include "assistant/json_schema.hpp"
#include "assistant/when_resolve.hpp"

namespace velmirano::assistant {
namespace {

using nlohmann::json;

// Sent unchanged as the system message. The quoted names "mode", "now" and "learnedCategories"
// refer to keys written by context_json, and the rule names to properties of model_answer_schema.
constexpr std::string_view instructions =
    R"(You are Nivo, the planning assistant of the Velmirano planner. The user writes in Brazilian Portuguese. Read the message in the JSON you receive and answer only with JSON that follows the given schema.
Rules:
- tasks: one per line, bullet or list item; a sentence listing several things to do gives one task each. Greetings and small talk give no task.
- title: the user's own words, first letter in upper case, without fillers ("preciso", "tenho que", "lembrar de", "não esquecer de") and without the words that give the size, day or time.
- group: the category of a header line above the task ("Trabalho:"); otherwise one of the user's categories (case and accents ignored) named by the task; otherwise the category learnedCategories gives a word of the task (the word's dictionary form: infinitive, singular; the user filed such tasks there before); otherwise the user's category for the task's field of life, by its name or a synonym (household: Casa, Lar; work: Trabalho, Serviço, Emprego; money: Finanças, Contas; health: Saúde, Médico; exercise: Academia, Treino, Esporte, else the health one; study: Estudo, Faculdade, Escola, Curso; shopping and errands: Compras, Mercado, Recados; family and friends: Família, Amigos; personal care: Pessoal, Autocuidado; leisure: Lazer, Hobby); otherwise "Trabalho" for work, "Estudo" for study, "Saúde" for health and exercise, "Finanças" for money, "Pessoal" for the other fields; otherwise "Geral".
- type: "quick" for a quick task ("rapidinho", "rápido") or one of 5 minutes or less; otherwise "standard".
- estimate: the size in minutes when the message gives one ("30 min", "1h30", "meia hora"), else null.
- start: only when mode is "direct" and the message names a day or time for the task: the local date "YYYY-MM-DD", or date and time "YYYY-MM-DDTHH:MM", in the user's time zone, counted from "now"; otherwise null.
- answer: short and warm, in Brazilian Portuguese with correct accents. When the user asks what they have today, list todaySchedule.
- suggestedReplies: up to three short messages the user might send next, in Brazilian Portuguese.)";

// Indexed by the C encoding of a weekday, where Sunday is 0, so the order must stay as it is.
constexpr const char* weekday_names[] = {"domingo",      "segunda-feira", "terça-feira",
                                         "quarta-feira", "quinta-feira",  "sexta-feira",
                                         "sábado"};

// With "%FT%R" the result has the same shape the model must use for a timed start, such as
// "2025-03-13T15:00".
std::string local_text(std::chrono::sys_seconds at, const date::time_zone* zone,
                       const char* format) {
    return date::format(format, zone->to_local(at));
}

json context_json(std::string_view message, const AssistantContext& ctx) {
    const date::time_zone* zone = zone_or_utc(ctx.time_zone);
    // The day is cut in local time, not UTC: at 01:00 UTC on a Friday, a user three hours behind
    // is still at 22:00 on Thursday, and the weekday sent is "quinta-feira".
    const auto today = date::floor<date::days>(zone->to_local(ctx.now));
    json schedule = json::array();
    for (const ScheduleEntry& e : ctx.today) {
        // An entry without an end keeps its "end" key, with null as the value.
        schedule.push_back({{"title", e.title},
                            {"start", local_text(e.start, zone, "%R")},
                            {"end", e.end ? json(local_text(*e.end, zone, "%R")) : json()}});
    }
    return {{"message", message},
            {"mode", ctx.mode == Mode::direct ? "direct" : "preview"},
            {"now", local_text(ctx.now, zone, "%FT%R")},
            {"weekday", weekday_names[date::weekday{today}.c_encoding()]},
            {"timeZone", zone->name()},
            {"categories", ctx.categories},
            {"learnedCategories", ctx.learned_categories},
            {"todaySchedule", std::move(schedule)}};
}

// "2025-03-13" or "2025-03-13T15:00" (shape already checked by the schema).
std::optional<TaskStart> read_start(const std::string& text, const AssistantContext& ctx) {
    // Reads digits at fixed offsets: in "2025-03-13T15:00" the year is at 0, month at 5, day at 8,
    // hour at 11 and minute at 14. std::stoi throws on text that isn't a number, so the schema's
    // pattern must have been checked first.
    auto number = [&](std::size_t at, std::size_t length) {
        return std::stoi(text.substr(at, length));
    };
    DaySpec day{DayKind::date, 0, number(8, 2), number(5, 2), number(0, 4)};
    std::optional<TimeSpec> time;
    // A bare date is exactly 10 characters long; anything longer carries a time.
    if (text.size() > 10) {
        const int hour = number(11, 2);
        const int minute = number(14, 2);
        // The pattern checks only that these are digits, so "24:00" or "15:75" gets this far and
        // is refused here.
        if (hour > 23 || minute > 59) return std::nullopt;
        // Minutes since midnight: "15:30" gives 15 * 60 + 30 = 930.
        time = TimeSpec{hour * 60 + minute, std::nullopt};
    }
    return resolve_start(day, time, ctx.now, zone_or_utc(ctx.time_zone));
}

}  // namespace

// Parsed once, on the first call, and kept until the program ends, so callers may hold the
// reference. Every property is listed as required, with null standing for "not given";
// read_model_reply relies on this when it indexes fields without looking for them first.
const nlohmann::json& model_answer_schema() {
    static const json schema = json::parse(R"({
      "type": "object",
      "additionalProperties": false,
      "required": ["answer", "tasks", "suggestedReplies"],
      "properties": {
        "answer": {"type": "string", "minLength": 1},
        "tasks": {
          "type": "array",
          "items": {
            "type": "object",
            "additionalProperties": false,
            "required": ["title", "group", "type", "estimate", "start"],
            "properties": {
              "title": {"type": "string", "minLength": 1},
              "group": {"type": "string", "minLength": 1},
              "type": {"type": "string", "enum": ["standard", "quick"]},
              "estimate": {"type": ["integer", "null"], "minimum": 1, "maximum": 1440,
                           "description": "minutes, from 1 to 1440"},
              "start": {"type": ["string", "null"],
                        "pattern": "^[0-9]{4}-[0-9]{2}-[0-9]{2}(T[0-9]{2}:[0-9]{2})?$",
                        "description": "local YYYY-MM-DD or YYYY-MM-DDTHH:MM"}
            }
          }
        },
        "suggestedReplies": {
          "type": "array",
          "maxItems": 3,
          "description": "at most 3",
          "items": {"type": "string", "minLength": 1}
        }
      }
    })");
    return schema;
}

// Works by recursion, building a new object and leaving the given schema untouched.
nlohmann::json schema_for_request(const nlohmann::json& schema) {
    static constexpr std::string_view bounds[] = {"minLength", "maxLength", "pattern", "minimum",
                                                  "maximum",   "minItems",  "maxItems"};
    json out = json::object();
    for (const auto& [key, value] : schema.items()) {
        // The keys under "properties" are field names, not schema keywords, so they are copied
        // without the bounds test; a field called "pattern" would survive. Only each field's own
        // schema is filtered.
        if (key == "properties") {
            json properties = json::object();
            for (const auto& [name, field] : value.items()) {
                properties[name] = schema_for_request(field);
            }
            out[key] = std::move(properties);
        } else if (key == "items") {
            out[key] = schema_for_request(value);
        } else if (std::find(std::begin(bounds), std::end(bounds), key) == std::end(bounds)) {
            // Descriptions pass through, so limits also put in words ("at most 3", "minutes, from
            // 1 to 1440") still reach the model once the keywords are gone.
            out[key] = value;
        }
    }
    return out;
}

nlohmann::json model_request(std::string_view message, const AssistantContext& ctx,
                             const std::string& model) {
    // A message or a title with broken UTF-8 is sent with U+FFFD rather than not at all.
    const std::string context =
        context_json(message, ctx).dump(-1, ' ', false, json::error_handler_t::replace);
    // The user message's content is the context serialized to a string, not a nested object.
    return {{"model", model},
            {"messages", json::array({{{"role", "system"}, {"content", instructions}},
                                      {{"role", "user"}, {"content", context}}})},
            {"response_format",
             {{"type", "json_schema"},
              {"json_schema",
               {{"name", "nivo_reply"},
                {"strict", true},
                {"schema", schema_for_request(model_answer_schema())}}}}}};
}

ModelOutcome read_model_reply(std::string_view body, const AssistantContext& ctx) {
    // With exceptions turned off, malformed input yields a discarded value, tested next.
    const json response = json::parse(body, nullptr, false);
    if (response.is_discarded()) return {std::nullopt, "invalid JSON in the response"};
    // Points into `response`, which must stay alive until the content is parsed.
    const json* content = nullptr;
    // Each level is tested before it is indexed, because operator[] on a const json has undefined
    // behaviour for a missing key and throws on the wrong type.
    if (response.is_object() && response.contains("choices") && response["choices"].is_array() &&
        !response["choices"].empty()) {
        const json& choice = response["choices"][0];
        if (choice.is_object() && choice.contains("message") && choice["message"].is_object()) {
            const json& m = choice["message"];
            if (m.contains("content") && m["content"].is_string()) content = &m["content"];
        }
    }
    if (content == nullptr) return {std::nullopt, "no message content in the response"};

    // The content is a string holding a second JSON document; prose or a Markdown fence around it
    // makes this parse fail.
    const json answer = json::parse(content->get<std::string>(), nullptr, false);
    if (answer.is_discarded()) return {std::nullopt, "invalid JSON in the answer"};
    // The full schema is used here, since the request left out the bounds: an estimate of 0 or a
    // fourth suggested reply is caught only at this point.
    if (auto why = schema_violation(answer, model_answer_schema())) {
        return {std::nullopt, "answer does not match the schema (" + *why + ")"};
    }

    AssistantReply reply;
    reply.source = ReplySource::model;
    reply.text = answer["answer"].get<std::string>();
    reply.suggested_replies = answer["suggestedReplies"].get<std::vector<std::string>>();
    for (const json& t : answer["tasks"]) {
        PlannedTask task;
        task.draft.title = t["title"].get<std::string>();
        task.draft.group = t["group"].get<std::string>();
        // What the person taught is theirs, not the model's to weigh.
        if (auto taught = taught_category(tokenize(task.draft.title), "", ctx.categories,
                                          ctx.learned_categories)) {
            task.draft.group = std::move(*taught);
        }
        task.draft.type = t["type"].get<std::string>();
        if (!t["estimate"].is_null()) task.draft.estimate = t["estimate"].get<int>();
        // In preview mode a start is ignored without being read, so even an impossible date
        // doesn't fail the reply.
        if (ctx.mode == Mode::direct && !t["start"].is_null()) {
            task.start = read_start(t["start"].get<std::string>(), ctx);
            // One bad start rejects the whole answer, including tasks already read; an hour or
            // minute out of range ends here too.
            if (!task.start) return {std::nullopt, "answer names a date that does not exist"};
        }
        reply.tasks.push_back(std::move(task));
    }
    // An empty failure text goes with a present reply; every earlier return has it the other way
    // round.
    return {std::move(reply), {}};
}

}  // namespace velmirano::assistant
