/*
 * Turns assistant replies into stored messages, tasks and calendar slots. A reply is either kept
 * as drafts in the answer's metadata or acted on at once, and approving drafts later reads that
 * metadata back to see which groups were proposed. Both paths make their tasks through
 * create_tasks, whose output order matches its input, so tasks and drafts are paired by index. The
 * functions that take a Database run their checks and writes inside one write_for_user call, while
 * those that take a Session rely on the caller's transaction.
 */
#include "app/assistant_tasks.hpp"

#include <algorithm>

#include "app/category_lessons.hpp"
#include "app/user_write.hpp"
#include "util/ids.hpp"

namespace velmirano::app {
namespace {

using nlohmann::json;

// Keeps the first three replies at most; with none, the result is an empty array, not null.
json suggestions_json(const std::vector<std::string>& replies) {
    json out = json::array();
    for (std::size_t i = 0; i < replies.size() && i < 3; ++i) out.push_back(replies[i]);
    return out;
}

json actions_json(const Acted& acted) {
    json out = json::array();
    for (const auto& t : acted.tasks)
        out.push_back({{"kind", "task_created"}, {"id", t.id}, {"title", t.title}});
    // A slot carries only its task's id, so the title is looked up among the tasks made in the
    // same run, and stays empty when none matches.
    for (const auto& sc : acted.schedules) {
        std::string title;
        for (const auto& t : acted.tasks)
            if (sc.task_id == t.id) title = t.title;
        out.push_back({{"kind", "schedule_created"}, {"id", sc.id}, {"title", title}});
    }
    return out;
}

// The group Nivo proposed for an approved draft: the proposed draft with its title, else the one
// in its place (the person may have edited the title).
std::optional<std::string> proposed_group(const json& metadata,
                                          const assistant::TaskDraft& approved, std::size_t at) {
    const auto found = metadata.find("drafts");
    if (found == metadata.end() || !found->is_array()) return std::nullopt;
    const json& proposed = *found;
    auto group_of = [](const json& d) -> std::optional<std::string> {
        if (!d.is_object() || !d.contains("group") || !d["group"].is_string()) return std::nullopt;
        return d["group"].get<std::string>();
    };
    // Title goes before position because the person may have dropped drafts: if A, B and C were
    // proposed and only B and C approved, B arrives at index 0 but still finds its own group. A
    // draft that matches by title ends the search even when it has no group, so a neighbour's
    // group is not used instead.
    for (const json& d : proposed) {
        if (d.is_object() && d.value("title", "") == approved.title) return group_of(d);
    }
    if (at < proposed.size()) return group_of(proposed[at]);
    return std::nullopt;
}

}  // namespace

json draft_json(const assistant::TaskDraft& d) {
    return {{"title", d.title},
            {"group", d.group},
            {"type", d.type},
            {"estimate", d.estimate ? json(*d.estimate) : json()}};
}

std::vector<domain::Task> create_tasks(storage::Session& s, const std::string& user_id,
                                       const std::vector<assistant::TaskDraft>& drafts,
                                       Instant now) {
    // One stamp serves the whole batch, so tasks made together share their creation time.
    std::string stamp = format_instant(now);
    std::vector<domain::Task> out;
    for (const auto& d : drafts) {
        domain::Task t;
        t.id = new_uuid();
        t.user_id = user_id;
        t.created_at = stamp;
        domain::TaskChanges changes;
        changes.title = d.title;
        changes.group = d.group;
        changes.type = d.type;
        // Without an estimate the change stays unmarked, and the task later gets its planned
        // length from its type.
        if (d.estimate) changes.estimate = {true, *d.estimate};
        domain::apply_task_changes(s, t, changes, stamp);
        domain::insert_task(s, t);
        out.push_back(std::move(t));
    }
    return out;
}

// If planning fails, the tasks and the slots placed so far are already written to the session. The
// caller must therefore run this in a transaction that is undone on failure, as the overload below
// does.
Result<Acted, PlanFailure> act_on_reply(storage::Session& s, const std::string& user_id,
                                        const assistant::AssistantReply& reply,
                                        const date::time_zone* zone, Instant now) {
    Acted out;
    std::vector<assistant::TaskDraft> drafts;
    for (const auto& t : reply.tasks) drafts.push_back(t.draft);
    // All tasks are made before any is placed, so out.tasks[i] belongs to reply.tasks[i] in the
    // loop below, also when some replies have no start.
    out.tasks = create_tasks(s, user_id, drafts, now);
    for (std::size_t i = 0; i < reply.tasks.size(); ++i) {
        const auto& start = reply.tasks[i].start;
        if (!start) continue;
        // A start in the past moves up to now: at 15:00, a task meant for 09:00 the same day is
        // placed or searched for from 15:00.
        Instant at = std::max<Instant>(
            std::chrono::time_point_cast<std::chrono::milliseconds>(start->at), now);
        // An exact time skips the planner, so the slot may overlap others or fall outside the day
        // window.
        if (start->precision == assistant::StartPrecision::exact) {
            out.schedules.push_back(place_at(s, out.tasks[i], at, now));
            continue;
        }
        // Tasks are planned one by one, each from its own start. Every call reads the calendar
        // again, so slots inserted earlier in this loop count as busy for the next task.
        auto placed = plan_tasks(s, user_id, {{out.tasks[i].id}, at, false, zone, {}}, now);
        if (!placed) return fail(placed.error());
        out.schedules.insert(out.schedules.end(), placed->begin(), placed->end());
    }
    return out;
}

Result<Acted, PlanFailure> act_on_reply(storage::Database& db, const std::string& user_id,
                                        const assistant::AssistantReply& reply,
                                        const date::time_zone* zone, Instant now) {
    // The Session argument selects the other overload, so this does not call itself.
    return write_for_user(db, user_id, [&](storage::Session& s) {
        return act_on_reply(s, user_id, reply, zone, now);
    });
}

Result<Exchange, AssistantFailure> record_exchange(
    storage::Database& db, const std::string& user_id, const std::string& conversation_id,
    const std::string& content, const assistant::AssistantReply& reply, bool preview,
    const date::time_zone* zone, Instant now) {
    using Answer = Result<Exchange, AssistantFailure>;
    std::string stamp = format_instant(now);
    return write_for_user(db, user_id, [&](storage::Session& s) -> Answer {
        auto conversation = domain::find_conversation(s, user_id, conversation_id);
        if (!conversation) return fail(AssistantFailure{AssistantError::conversation_not_found});
        // Question and answer are built before anything is written, because the answer's metadata
        // depends on what happens to the tasks.
        Exchange out{
            {new_uuid(), conversation->id, "user", content, nullptr, stamp},
            {new_uuid(), conversation->id, "assistant", reply.text, json::object(), stamp}};
        out.answer.metadata["suggestedReplies"] = suggestions_json(reply.suggested_replies);
        if (preview) {
            json drafts = json::array();
            for (const auto& t : reply.tasks) drafts.push_back(draft_json(t.draft));
            out.answer.metadata["drafts"] = drafts;
        } else {
            auto acted = act_on_reply(s, user_id, reply, zone, now);
            // Returning here comes before the conversation and messages are saved, so a refused
            // plan leaves no trace of the exchange.
            if (!acted) return fail(AssistantFailure{AssistantError::plan_refused, acted.error()});
            out.answer.metadata["actions"] = actions_json(*acted);
        }
        // Only a conversation without a title gets one, so later messages do not rename it.
        if (!conversation->title) conversation->title = assistant::make_conversation_title(content);
        conversation->updated_at = stamp;
        domain::save_conversation(s, *conversation);
        // Both messages carry the same stamp, which cannot tell them apart in time; the question
        // is appended first.
        domain::append_message(s, out.question);
        domain::append_message(s, out.answer);
        return out;
    });
}

Result<Approval, AssistantFailure> approve_drafts(storage::Database& db, const std::string& user_id,
                                                  const std::string& conversation_id,
                                                  const std::string& source_id,
                                                  const std::vector<assistant::TaskDraft>& drafts,
                                                  Instant now) {
    using Answer = Result<Approval, AssistantFailure>;
    std::string stamp = format_instant(now);
    return write_for_user(db, user_id, [&](storage::Session& s) -> Answer {
        auto conversation = domain::find_conversation(s, user_id, conversation_id);
        if (!conversation) return fail(AssistantFailure{AssistantError::conversation_not_found});
        auto proposal = domain::find_message(s, conversation->id, source_id);
        // The message is looked up within this conversation, and the role check keeps a user's own
        // message from being approved as a proposal.
        if (!proposal || proposal->role != "assistant")
            return fail(AssistantFailure{AssistantError::source_not_found});
        // Marking comes before the tasks are made: a second approval of the same message gets
        // false here and stops without making duplicates.
        if (!domain::mark_drafts_committed(s, proposal->id, stamp))
            return fail(AssistantFailure{AssistantError::drafts_already_committed});
        std::string count = std::to_string(drafts.size());
        Approval out{{new_uuid(), conversation->id, "assistant",
                      drafts.size() == 1 ? "Pronto! Criei 1 tarefa para você."
                                         : "Pronto! Criei " + count + " tarefas para você.",
                      json::object(), stamp},
                     {}};
        json actions = json::array();
        const auto tasks = create_tasks(s, user_id, drafts, now);
        // Lessons wait until the tasks exist, because they are stored under the category id each
        // task received. If "Casa" was proposed and the person chose "Trabalho", the title's words
        // are learned for "Trabalho"; an unchanged group teaches nothing.
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            if (auto proposed = proposed_group(proposal->metadata, drafts[i], i))
                learn_from_category_choice(s, tasks[i], *proposed, now);
        }
        for (const auto& t : tasks) {
            out.task_ids.push_back(t.id);
            actions.push_back({{"kind", "task_created"}, {"id", t.id}, {"title", t.title}});
        }
        out.confirmation.metadata["actions"] = actions;
        conversation->updated_at = stamp;
        domain::save_conversation(s, *conversation);
        domain::append_message(s, out.confirmation);
        return out;
    });
}

}  // namespace velmirano::app
