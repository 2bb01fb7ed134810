#pragma once
// What the assistant's replies do to the planner: drafts kept for approval, tasks made (and put on
// the calendar when the text named a day or a time), and approved drafts made into tasks.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/day_planning.hpp"
#include "app/result.hpp"
#include "assistant/assistant.hpp"
#include "domain/conversations.hpp"
#include "domain/schedules.hpp"
#include "domain/tasks.hpp"
#include "planner/zone.hpp"
#include "storage/database.hpp"
#include "util/clock.hpp"

namespace velmirano::app {

enum class AssistantError {
    conversation_not_found,    // the conversation is not the user's
    source_not_found,          // the approved message is no assistant message of the conversation
    drafts_already_committed,  // that message's drafts were made into tasks before
    plan_refused,              // a task could not be put on the calendar: see `plan`
};

struct AssistantFailure {
    AssistantError error;
    PlanFailure plan{};
};

/// A draft as the records carry it.
nlohmann::json draft_json(const assistant::TaskDraft& d);

/// Makes one task per draft, in order; a draft's group names (or creates) its category.
std::vector<domain::Task> create_tasks(storage::Session& s, const std::string& user_id,
                                       const std::vector<assistant::TaskDraft>& drafts,
                                       Instant now);

/// What acting on a reply did: the tasks made and the slots placed for them.
struct Acted {
    std::vector<domain::Task> tasks;
    std::vector<domain::Schedule> schedules;
};

/// Makes the reply's tasks and puts on the calendar those whose text named a day or a time: an
/// exact time is taken as asked; a day or part of a day goes to the day planner from there.
Result<Acted, PlanFailure> act_on_reply(storage::Session& s, const std::string& user_id,
                                        const assistant::AssistantReply& reply,
                                        const date::time_zone* zone, Instant now);

/// `act_on_reply` in a write transaction of its own: all of it is done, or none.
Result<Acted, PlanFailure> act_on_reply(storage::Database& db, const std::string& user_id,
                                        const assistant::AssistantReply& reply,
                                        const date::time_zone* zone, Instant now);

/// A message to the assistant and the assistant's answer, as stored.
struct Exchange {
    domain::Message question;
    domain::Message answer;
};

/// Stores `content` and the assistant's `reply` to it at the end of the user's conversation (which
/// takes its title from the first message). With `preview` the reply's tasks are kept as drafts to
/// approve; otherwise they are made and placed at once, and the answer lists what was done.
Result<Exchange, AssistantFailure> record_exchange(
    storage::Database& db, const std::string& user_id, const std::string& conversation_id,
    const std::string& content, const assistant::AssistantReply& reply, bool preview,
    const date::time_zone* zone, Instant now);

/// What approving drafts did: the confirmation added to the conversation and the tasks made.
struct Approval {
    domain::Message confirmation;
    std::vector<std::string> task_ids;
};

/// Makes the approved (possibly edited, at least one) drafts of the conversation's assistant
/// message `source_id` into tasks, once per message.
Result<Approval, AssistantFailure> approve_drafts(storage::Database& db, const std::string& user_id,
                                                  const std::string& conversation_id,
                                                  const std::string& source_id,
                                                  const std::vector<assistant::TaskDraft>& drafts,
                                                  Instant now);

}  // namespace velmirano::app
