// Nivo: conversations, messages (drafts to approve, or tasks made at once), approved drafts, and
// the one-shot invocation.
#include "app/assistant_context.hpp"
#include "app/assistant_tasks.hpp"
#include "assistant/model_client.hpp"
#include "domain/conversations.hpp"
#include "domain/tasks.hpp"
#include "http/json_body.hpp"
#include "routes/api.hpp"
#include "routes/refusals.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"
#include "util/zones.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// Declared ahead so that the route table can stand at the top; the definitions follow in the
// second unnamed namespace, which is the same one within this source.
Response list(Api& api, Request& req);
Response create(Api& api, Request& req);
Response detail(Api& api, Request& req);
Response remove(Api& api, Request& req);
Response send(Api& api, Request& req);
Response commit_drafts(Api& api, Request& req);
Response invoke(Api& api, Request& req);

}  // namespace

void add_assistant_routes(http::Router& router, Api& api) {
    using http::Access;
    router.add("GET", "/agent/conversations", Access::signed_in, bind_api(api, list));
    router.add("POST", "/agent/conversations", Access::signed_in, bind_api(api, create));
    router.add("GET", "/agent/conversations/{id}", Access::signed_in, bind_api(api, detail));
    router.add("DELETE", "/agent/conversations/{id}", Access::signed_in, bind_api(api, remove));
    // These may ask the language model, which can take seconds.
    router.add("POST", "/agent/conversations/{id}/messages", Access::signed_in, bind_api(api, send),
               http::Work::waits);
    // Approval works on drafts the client sends back and does not ask the model, so it stays off
    // the pool for waiting work.
    router.add("POST", "/agent/conversations/{id}/commit-drafts", Access::signed_in,
               bind_api(api, commit_drafts));
    router.add("POST", "/agents/invoke", Access::signed_in, bind_api(api, invoke),
               http::Work::waits);
}

namespace {

Response conversation_not_found() {
    return http::not_found("Conversa não encontrada.");
}

// One message is read, acted on and answered within one request: its length and the number of
// tasks it may make are bounded so that no single message holds the planner for long. The length
// is checked here, not as the body is read, to answer it with its own code.
constexpr std::size_t kMaxMessageLength = 10'000;

// Returns the refusal, or nothing when the message may go on. Blankness is judged on the trimmed
// text, but the length counts the text as sent, surrounding spaces included. The count comes from
// `utf8_length`, not the byte size, and exactly 10,000 is still accepted.
std::optional<Response> check_message(const std::string& text) {
    if (trim(text).empty())
        return http::bad_request("Escreva uma mensagem para o Nivo.", "EMPTY_MESSAGE");
    if (utf8_length(text) > kMaxMessageLength)
        return http::error_response(413, "MESSAGE_TOO_LONG",
                                    "A mensagem para o Nivo deve ter no máximo " +
                                        std::to_string(kMaxMessageLength) + " caracteres.");
    return std::nullopt;
}

// Both callers run this right after the model answers and before anything is written, so a reply
// with too many tasks leaves neither messages nor tasks behind. A reply of exactly `kMaxListItems`
// tasks passes.
std::optional<Response> check_reply(const assistant::AssistantReply& reply) {
    if (reply.tasks.size() <= http::kMaxListItems) return std::nullopt;
    return http::error_response(413, "TOO_MANY_TASKS",
                                "O Nivo cria no máximo " + std::to_string(http::kMaxListItems) +
                                    " tarefas por mensagem. Divida a lista em partes menores.");
}

// Gives each failure of the app layer its own answer. `f.plan` is read only for `plan_refused`,
// the one case that leaves the switch. There is no default label, so a compiler that warns about
// unhandled enumerators will point here when one is added.
Response assistant_refused(const app::AssistantFailure& f) {
    switch (f.error) {
        case app::AssistantError::conversation_not_found:
            return conversation_not_found();
        case app::AssistantError::source_not_found:
            return http::not_found("Mensagem de origem não encontrada.");
        case app::AssistantError::drafts_already_committed:
            return http::conflict("DRAFTS_ALREADY_COMMITTED",
                                  "As tarefas desta mensagem já foram criadas.");
        case app::AssistantError::plan_refused:
            break;
    }
    return plan_refused(f.plan);
}

Response list(Api& api, Request& req) {
    // Reads a positive whole number from the query. A missing or empty value gives the fallback,
    // while an empty optional means the value was sent but is unusable, which the caller answers
    // with 400.
    auto number = [&](const char* key, long long fallback,
                      long long max) -> std::optional<long long> {
        std::string text = req.query_value(key);
        if (text.empty()) return fallback;
        // At most six digits reach `stoll`, so it can neither throw nor overflow. Signs and spaces
        // fail the digit test: "-1" and "+5" are refused, and so is "0000001" for its seven
        // characters. Six digits are just enough for the highest page, 100000.
        if (text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        long long v = std::stoll(text);
        if (v < 1 || v > max) return std::nullopt;
        return v;
    };
    auto page = number("page", 1, 100000);
    auto limit = number("limit", 20, 100);
    if (!page || !limit)
        return http::bad_request("Use page a partir de 1 e limit de 1 a 100.", "INVALID_FIELD");
    domain::ConversationPage result;
    api.db.read([&](storage::Session& s) {
        result = domain::list_conversations(s, req.user_id, *page, *limit);
    });
    json items = json::array();
    for (const auto& c : result.items) items.push_back(domain::conversation_json(c));
    return http::ok(
        {{"items", items}, {"page", *page}, {"limit", *limit}, {"hasMore", result.has_more}});
}

Response create(Api& api, Request& req) {
    std::string now = format_instant(now_instant());
    // A new conversation carries one instant for both of its times.
    domain::Conversation c{new_uuid(), req.user_id, std::nullopt, now, now};
    api.db.write([&](storage::Session& s) { domain::insert_conversation(s, c); });
    return http::created(domain::conversation_json(c));
}

Response detail(Api& api, Request& req) {
    // Stays empty when the lookup finds nothing. The lookup includes the user's id, so another
    // user's conversation gets the same 404 as one that does not exist. Conversation and messages
    // are read in one transaction and therefore agree with each other.
    std::optional<json> out;
    api.db.read([&](storage::Session& s) {
        auto c = domain::find_conversation(s, req.user_id, req.param("id"));
        if (!c) return;
        out = domain::conversation_json(*c);
        json messages = json::array();
        for (const auto& m : domain::list_messages(s, c->id))
            messages.push_back(domain::message_json(m));
        (*out)["messages"] = messages;
    });
    return out ? http::ok(*out) : conversation_not_found();
}

Response remove(Api& api, Request& req) {
    bool removed = false;
    api.db.write([&](storage::Session& s) {
        // The delete itself reports whether there was something to remove, so no separate lookup
        // can disagree with it.
        removed = domain::delete_conversation(s, req.user_id, req.param("id"));
    });
    return removed ? http::no_content() : conversation_not_found();
}

// Works in three steps: a read for the conversation and the context, the model call, then one call
// that records question and answer. Each step can end the request, and the first two write
// nothing.
Response send(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string content = in.required_text("content", http::kUnboundedText);
    // Leaving out `previewMode` means preview: the client has to send false to have tasks made at
    // once.
    bool preview = in.optional_bool("previewMode").value_or(true);
    if (in.failure()) return *in.failure();
    if (auto problem = check_message(content)) return *problem;

    // One instant serves both the context and the recording. If the model takes several seconds
    // across midnight, "today" still means the day the model was told about.
    auto now = now_instant();
    auto mode = preview ? assistant::Mode::preview : assistant::Mode::direct;
    std::optional<domain::Conversation> conversation;
    assistant::AssistantContext ctx;
    api.db.read([&](storage::Session& s) {
        conversation = domain::find_conversation(s, req.user_id, req.param("id"));
        // The context is built only for a conversation that exists, in the same transaction as the
        // lookup.
        if (conversation) ctx = app::assistant_context(s, req.user_id, req.time_zone, now, mode);
    });
    if (!conversation) return conversation_not_found();
    // The model may take seconds: it is asked outside any transaction.
    auto reply = assistant::analyze_with_model(content, ctx, api.assistant);
    if (auto problem = check_reply(reply)) return *problem;

    auto exchange = app::record_exchange(api.db, req.user_id, conversation->id, content, reply,
                                         preview, find_zone(req.time_zone), now);
    // The read transaction ended before the model was asked, so recording can still be refused,
    // for instance because the conversation is no longer found.
    if (!exchange) return assistant_refused(exchange.error());
    return http::created({{"userMessage", domain::message_json(exchange->question)},
                          {"assistantMessage", domain::message_json(exchange->answer)}});
}

/// Reads the edited drafts of an approval; the first problem answers.
std::optional<Response> read_drafts(const json& list, std::vector<assistant::TaskDraft>& out) {
    // The prefix puts the position into the field names, counted from zero: the third draft's
    // title is reported under "drafts[2].". Drafts before a bad one are already in `out`, so the
    // caller must not use it after a refusal.
    for (std::size_t i = 0; i < list.size(); ++i) {
        http::JsonBody item(list[i], "drafts[" + std::to_string(i) + "].");
        assistant::TaskDraft d;
        d.title = trim(item.required_name("title"));
        // The group is optional: a missing or null one becomes an empty string.
        d.group = trim(item.patch_name("group").value.value_or(""));
        d.type = item.optional_text("type").value_or("standard");
        auto estimate = item.optional_integer("estimate");
        // Checked before the rules below, so a field of the wrong kind is reported as such and not
        // as an empty title or a bad type.
        if (item.failure()) return *item.failure();
        if (d.title.empty())
            return http::bad_request("Toda tarefa precisa de um título.", "INVALID_TITLE");
        if (d.type != "standard" && d.type != "quick")
            return http::bad_request("O tipo da tarefa deve ser \"standard\" ou \"quick\".",
                                     "INVALID_TYPE");
        if (estimate && !domain::is_estimate(*estimate))
            return http::bad_request(kInvalidEstimate, "INVALID_ESTIMATE");
        // The cast to `int` comes after `is_estimate`, so only an accepted value is narrowed.
        if (estimate) d.estimate = static_cast<int>(*estimate);
        out.push_back(std::move(d));
    }
    return std::nullopt;
}

// The whole body is checked before the database is touched, so one bad draft stops the approval
// with nothing created.
Response commit_drafts(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string source = in.required_text("sourceMessageId");
    auto list = in.array("drafts", true);
    if (in.failure()) return *in.failure();
    std::vector<assistant::TaskDraft> drafts;
    if (auto problem = read_drafts(list, drafts)) return *problem;
    // The loop in `read_drafts` has nothing to object to in an empty list, so that case is refused
    // here with its own code.
    if (drafts.empty())
        return http::bad_request("Escolha ao menos uma tarefa para criar.", "NO_DRAFTS");

    auto approval =
        app::approve_drafts(api.db, req.user_id, req.param("id"), source, drafts, now_instant());
    // Approving a message whose tasks already exist comes back as `drafts_already_committed` and
    // is answered with a conflict.
    if (!approval) return assistant_refused(approval.error());
    return http::created({{"message", domain::message_json(approval->confirmation)},
                          {"createdTaskIds", approval->task_ids}});
}

// POST /agents/invoke: one message, acted on at once, remembered nowhere.
Response invoke(Api& api, Request& req) {
    // Follows the same path as `send`, but always in direct mode and with no conversation to look
    // up. The message and the reply are therefore not recorded; only what the reply leads to is
    // stored.
    http::JsonBody in(req);
    std::string message = in.required_text("message", http::kUnboundedText);
    if (in.failure()) return *in.failure();
    if (auto problem = check_message(message)) return *problem;
    auto now = now_instant();
    assistant::AssistantContext ctx;
    api.db.read([&](storage::Session& s) {
        ctx = app::assistant_context(s, req.user_id, req.time_zone, now, assistant::Mode::direct);
    });
    auto reply = assistant::analyze_with_model(message, ctx, api.assistant);
    if (auto problem = check_reply(reply)) return *problem;
    auto acted = app::act_on_reply(api.db, req.user_id, reply, find_zone(req.time_zone), now);
    // The error here is the plan's refusal itself, so it needs no mapping through
    // `assistant_refused`.
    if (!acted) return plan_refused(acted.error());
    json tasks = json::array(), schedules = json::array();
    for (const auto& t : acted->tasks) {
        json task = {{"id", t.id}, {"title", t.title}, {"group", t.group}, {"type", t.type}};
        // A task without an estimate has no such key at all, unlike `draft_json`, which writes
        // null.
        if (t.estimate) task["estimate"] = *t.estimate;
        tasks.push_back(task);
    }
    // A schedule that belongs to no task is sent with an empty `taskId`, not null.
    for (const auto& sc : acted->schedules)
        schedules.push_back({{"id", sc.id},
                             {"taskId", sc.task_id.value_or("")},
                             {"startDate", sc.start_date},
                             {"endDate", sc.end_date}});
    return http::ok({{"message", reply.text}, {"tasks", tasks}, {"schedules", schedules}});
}

}  // namespace

}  // namespace velmirano::routes
