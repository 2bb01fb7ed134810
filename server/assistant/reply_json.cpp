/*
 * Converts the assistant's reply records to JSON, and instants to and from UTC text. reply_to_json
 * builds each task from draft_to_json and adds its start through format_instant; parse_instant
 * reads that same text back, checking the layout before it computes any number.
 */
#include "assistant/reply_json.hpp"

#include <date/date.h>

namespace velmirano::assistant {

nlohmann::json draft_to_json(const TaskDraft& draft) {
    return {{"title", draft.title},
            {"group", draft.group},
            {"type", draft.type},
            {"estimate", draft.estimate ? nlohmann::json(*draft.estimate) : nlohmann::json()}};
}

std::string format_instant(std::chrono::sys_seconds at) {
    // The instant holds whole seconds, so %T prints no fraction and the milliseconds can be a
    // fixed suffix.
    return date::format("%FT%T", at) + ".000Z";
}

std::optional<std::chrono::sys_seconds> parse_instant(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS, then an optional fraction, then Z
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
    // This length check keeps the indexing below in bounds and the fraction's length from wrapping
    // below zero.
    if (text.size() < shape.size() + 1 || text.back() != 'Z') return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    // What lies between the seconds and the Z: empty for "00Z", ".000" for "00.000Z". A lone dot
    // is refused.
    const std::string_view fraction = text.substr(shape.size(), text.size() - shape.size() - 1);
    if (!fraction.empty()) {
        if (fraction.size() < 2 || fraction[0] != '.') return std::nullopt;
        for (char c : fraction.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
        }
    }
    // Does no checking of its own: the shape loop has already proved that these positions hold
    // digits.
    auto number = [&](std::size_t at, std::size_t length) {
        int n = 0;
        for (std::size_t i = at; i < at + length; ++i) n = n * 10 + (text[i] - '0');
        return n;
    };
    const date::year_month_day day{date::year{number(0, 4)},
                                   date::month{static_cast<unsigned>(number(5, 2))},
                                   date::day{static_cast<unsigned>(number(8, 2))}};
    const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
    // ok() refuses days the calendar lacks, such as 30 February; a leap second written as 60 is
    // refused too.
    if (!day.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return date::sys_days{day} + std::chrono::hours{h} + std::chrono::minutes{m} +
           std::chrono::seconds{s};
}

nlohmann::json reply_to_json(const AssistantReply& reply) {
    nlohmann::json tasks = nlohmann::json::array();
    for (const PlannedTask& t : reply.tasks) {
        nlohmann::json task = draft_to_json(t.draft);
        if (t.start) {
            // Indexed by the enum's numeric value, so the names must stay in the order of its
            // enumerators.
            static constexpr const char* precision[] = {"day", "day_part", "exact"};
            task["start"] = {{"at", format_instant(t.start->at)},
                             {"precision", precision[static_cast<int>(t.start->precision)]}};
        } else {
            // The key is written even without a start, so readers find "start" in every task.
            task["start"] = nullptr;
        }
        tasks.push_back(std::move(task));
    }
    return {{"text", reply.text},
            {"tasks", std::move(tasks)},
            {"suggestedReplies", reply.suggested_replies},
            {"source", reply.source == ReplySource::model ? "model" : "offline"}};
}

}  // namespace velmirano::assistant
