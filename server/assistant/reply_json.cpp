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
    return date::format("%FT%T", at) + ".000Z";
}

nlohmann::json reply_to_json(const AssistantReply& reply) {
    nlohmann::json tasks = nlohmann::json::array();
    for (const PlannedTask& t : reply.tasks) {
        nlohmann::json task = draft_to_json(t.draft);
        if (t.start) {
            static constexpr const char* precision[] = {"day", "day_part", "exact"};
            task["start"] = {{"at", format_instant(t.start->at)},
                             {"precision", precision[static_cast<int>(t.start->precision)]}};
        } else {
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
