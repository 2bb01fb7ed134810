// Nivo: conversations, messages (drafts to approve, or tasks made at once), approved drafts, and
// the one-shot invocation.
#include <date/tz.h>

#include "assistant/model_client.hpp"
#include "domain/conversations.hpp"
#include "http/json_body.hpp"
#include "routes/api.hpp"
#include "routes/assistant_context.hpp"
#include "routes/planner_routes.hpp"
#include "routes/planner_write.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"
#include "util/zones.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

Response conversation_not_found() {
    return http::not_found("Conversa não encontrada.");
}

// One message is read, acted on and answered within one request: its length and the number of
// tasks it may make are bounded so that no single message holds the planner for long.
constexpr std::size_t kMaxMessageLength = 10'000;

std::optional<Response> check_message(const std::string& text) {
    if (trim(text).empty())
        return http::bad_request("Escreva uma mensagem para o Nivo.", "EMPTY_MESSAGE");
    if (utf8_length(text) > kMaxMessageLength)
        return http::error_response(413, "MESSAGE_TOO_LONG",
                                    "A mensagem para o Nivo deve ter no máximo " +
                                        std::to_string(kMaxMessageLength) + " caracteres.");
    return std::nullopt;
}

std::optional<Response> check_reply(const assistant::AssistantReply& reply) {
    if (reply.tasks.size() <= http::kMaxListItems) return std::nullopt;
    return http::error_response(413, "TOO_MANY_TASKS",
                                "O Nivo cria no máximo " + std::to_string(http::kMaxListItems) +
                                    " tarefas por mensagem. Divida a lista em partes menores.");
}

json suggestions_json(const std::vector<std::string>& replies) {
    json out = json::array();
    for (std::size_t i = 0; i < replies.size() && i < 3; ++i) out.push_back(replies[i]);
    return out;
}

/// What acting on a reply did: the tasks made and the slots placed for them.
struct Acted {
    std::vector<domain::Task> tasks;
    std::vector<domain::Schedule> schedules;
};

/// Makes the reply's tasks and puts on the calendar those whose text named a day or a time: an
/// exact time is taken as asked; a day or part of a day goes to the day planner from there.
std::optional<Response> act(storage::Session& s, const std::string& user_id,
                            const assistant::AssistantReply& reply, const date::time_zone* zone,
                            Instant now, Acted& out) {
    std::vector<assistant::TaskDraft> drafts;
    for (const auto& t : reply.tasks) drafts.push_back(t.draft);
    out.tasks = create_tasks(s, user_id, drafts, format_instant(now));
    for (std::size_t i = 0; i < reply.tasks.size(); ++i) {
        const auto& start = reply.tasks[i].start;
        if (!start) continue;
        Instant at = std::max<Instant>(
            std::chrono::time_point_cast<std::chrono::milliseconds>(start->at), now);
        auto refused =
            start->precision == assistant::StartPrecision::exact
                ? place_at(s, out.tasks[i], at, now, out.schedules)
                : plan_tasks(s, user_id, {out.tasks[i].id}, at, false, zone, now, out.schedules);
        if (refused) return refused;
    }
    return std::nullopt;
}

json actions_json(const Acted& acted) {
    json out = json::array();
    for (const auto& t : acted.tasks)
        out.push_back({{"kind", "task_created"}, {"id", t.id}, {"title", t.title}});
    for (const auto& sc : acted.schedules) {
        std::string title;
        for (const auto& t : acted.tasks)
            if (sc.task_id == t.id) title = t.title;
        out.push_back({{"kind", "schedule_created"}, {"id", sc.id}, {"title", title}});
    }
    return out;
}

Response list(Api& api, Request& req) {
    auto number = [&](const char* key, long long fallback,
                      long long max) -> std::optional<long long> {
        std::string text = req.query_value(key);
        if (text.empty()) return fallback;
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
    domain::Conversation c{new_uuid(), req.user_id, std::nullopt, now, now};
    api.db.write([&](storage::Session& s) { domain::insert_conversation(s, c); });
    return http::created(domain::conversation_json(c));
}

Response detail(Api& api, Request& req) {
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
        removed = domain::delete_conversation(s, req.user_id, req.param("id"));
    });
    return removed ? http::no_content() : conversation_not_found();
}

Response send(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string content = in.required_text("content");
    bool preview = in.optional_bool("previewMode").value_or(true);
    if (in.failure()) return *in.failure();
    if (auto problem = check_message(content)) return *problem;

    auto now = now_instant();
    auto mode = preview ? assistant::Mode::preview : assistant::Mode::direct;
    std::optional<domain::Conversation> conversation;
    assistant::AssistantContext ctx;
    api.db.read([&](storage::Session& s) {
        conversation = domain::find_conversation(s, req.user_id, req.param("id"));
        if (conversation) ctx = assistant_context(s, req.user_id, req.time_zone, now, mode);
    });
    if (!conversation) return conversation_not_found();
    // The model may take seconds: it is asked outside any transaction.
    auto reply = assistant::analyze_with_model(content, ctx, api.assistant);
    if (auto problem = check_reply(reply)) return *problem;

    std::string stamp = format_instant(now);
    domain::Message user_message{new_uuid(), conversation->id, "user", content, nullptr, stamp};
    domain::Message answer{new_uuid(), conversation->id, "assistant",
                           reply.text, json::object(),   stamp};
    answer.metadata["suggestedReplies"] = suggestions_json(reply.suggested_replies);
    auto refused =
        write_for_user(api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
            auto current = domain::find_conversation(s, req.user_id, conversation->id);
            if (!current) return conversation_not_found();
            if (preview) {
                json drafts = json::array();
                for (const auto& t : reply.tasks) drafts.push_back(draft_json(t.draft));
                answer.metadata["drafts"] = drafts;
            } else {
                Acted acted;
                if (auto r = act(s, req.user_id, reply, find_zone(req.time_zone), now, acted))
                    return r;
                answer.metadata["actions"] = actions_json(acted);
            }
            if (!current->title) current->title = assistant::make_conversation_title(content);
            current->updated_at = stamp;
            domain::save_conversation(s, *current);
            domain::append_message(s, user_message);
            domain::append_message(s, answer);
            return std::nullopt;
        });
    if (refused) return *refused;
    return http::created({{"userMessage", domain::message_json(user_message)},
                          {"assistantMessage", domain::message_json(answer)}});
}

/// Reads the edited drafts of an approval; the first problem answers.
std::optional<Response> read_drafts(const json& list, std::vector<assistant::TaskDraft>& out) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        http::JsonBody item(list[i], "drafts[" + std::to_string(i) + "].");
        assistant::TaskDraft d;
        d.title = trim(item.required_name("title"));
        d.group = trim(item.patch_name("group").value.value_or(""));
        d.type = item.optional_text("type").value_or("standard");
        auto estimate = item.optional_integer("estimate");
        if (item.failure()) return *item.failure();
        if (d.title.empty())
            return http::bad_request("Toda tarefa precisa de um título.", "INVALID_TITLE");
        if (d.type != "standard" && d.type != "quick")
            return http::bad_request("O tipo da tarefa deve ser \"standard\" ou \"quick\".",
                                     "INVALID_TYPE");
        if (estimate && (*estimate < 1 || *estimate > 24 * 60))
            return http::bad_request("A estimativa deve ficar entre 1 e 1440 minutos.",
                                     "INVALID_ESTIMATE");
        if (estimate) d.estimate = static_cast<int>(*estimate);
        out.push_back(std::move(d));
    }
    return std::nullopt;
}

Response commit_drafts(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string source = in.required_text("sourceMessageId");
    auto list = in.array("drafts", true);
    if (in.failure()) return *in.failure();
    std::vector<assistant::TaskDraft> drafts;
    if (auto problem = read_drafts(list, drafts)) return *problem;
    if (drafts.empty())
        return http::bad_request("Escolha ao menos uma tarefa para criar.", "NO_DRAFTS");

    std::string stamp = format_instant(now_instant());
    json ids = json::array();
    std::string count = std::to_string(drafts.size());
    domain::Message confirmation{new_uuid(),
                                 req.param("id"),
                                 "assistant",
                                 drafts.size() == 1
                                     ? "Pronto! Criei 1 tarefa para você."
                                     : "Pronto! Criei " + count + " tarefas para você.",
                                 json::object(),
                                 stamp};
    auto refused =
        write_for_user(api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
            auto conversation = domain::find_conversation(s, req.user_id, req.param("id"));
            if (!conversation) return conversation_not_found();
            auto proposal = domain::find_message(s, conversation->id, source);
            if (!proposal || proposal->role != "assistant")
                return http::not_found("Mensagem de origem não encontrada.");
            if (!domain::mark_drafts_committed(s, proposal->id, stamp))
                return http::conflict("DRAFTS_ALREADY_COMMITTED",
                                      "As tarefas desta mensagem já foram criadas.");
            json actions = json::array();
            for (const auto& t : create_tasks(s, req.user_id, drafts, stamp)) {
                ids.push_back(t.id);
                actions.push_back({{"kind", "task_created"}, {"id", t.id}, {"title", t.title}});
            }
            confirmation.metadata["actions"] = actions;
            conversation->updated_at = stamp;
            domain::save_conversation(s, *conversation);
            domain::append_message(s, confirmation);
            return std::nullopt;
        });
    if (refused) return *refused;
    return http::created(
        {{"message", domain::message_json(confirmation)}, {"createdTaskIds", ids}});
}

// POST /agents/invoke: one message, acted on at once, remembered nowhere.
Response invoke(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string message = in.required_text("message");
    if (in.failure()) return *in.failure();
    if (auto problem = check_message(message)) return *problem;
    auto now = now_instant();
    assistant::AssistantContext ctx;
    api.db.read([&](storage::Session& s) {
        ctx = assistant_context(s, req.user_id, req.time_zone, now, assistant::Mode::direct);
    });
    auto reply = assistant::analyze_with_model(message, ctx, api.assistant);
    if (auto problem = check_reply(reply)) return *problem;
    Acted acted;
    auto refused = write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return act(s, req.user_id, reply, find_zone(req.time_zone), now, acted);
    });
    if (refused) return *refused;
    json tasks = json::array(), schedules = json::array();
    for (const auto& t : acted.tasks) {
        json task = {{"id", t.id}, {"title", t.title}, {"group", t.group}, {"type", t.type}};
        if (t.estimate) task["estimate"] = *t.estimate;
        tasks.push_back(task);
    }
    for (const auto& sc : acted.schedules)
        schedules.push_back({{"id", sc.id},
                             {"taskId", sc.task_id.value_or("")},
                             {"startDate", sc.start_date},
                             {"endDate", sc.end_date}});
    return http::ok({{"message", reply.text}, {"tasks", tasks}, {"schedules", schedules}});
}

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
    router.add("POST", "/agent/conversations/{id}/commit-drafts", Access::signed_in,
               bind_api(api, commit_drafts));
    router.add("POST", "/agents/invoke", Access::signed_in, bind_api(api, invoke),
               http::Work::waits);
}

}  // namespace velmirano::routes
