// Nivo over HTTP: conversations, drafts to approve, tasks made at once, and the one-shot call.
#include <date/tz.h>

#include <functional>

#include "api_fixture.hpp"
#include "util/clock.hpp"

namespace velmirano::testing {
namespace {

using AssistantApi = ApiTest;
using nlohmann::json;

// Sent with each POST and PUT of Nivo, so that words such as "amanhã" and "15h" are read in a
// known zone. The tests compute the days and hours they expect in the same zone.
const std::map<std::string, std::string> kSaoPaulo = {{"X-Time-Zone", "America/Sao_Paulo"}};

// One signed-in person talking to the server. It copies the user but only borrows the server,
// which must outlive it.
class Nivo {
  public:
    Nivo(const TestServer& server, TestUser user) : server_(server), user_(std::move(user)) {}
    const TestUser& user() const { return user_; }
    HttpReply get(const std::string& path) const {
        return server_.request("GET", path, std::nullopt, user_.token);
    }
    HttpReply post(const std::string& path, const std::optional<json>& body = std::nullopt) const {
        return server_.request("POST", path, body, user_.token, kSaoPaulo);
    }
    HttpReply put(const std::string& path, const json& body) const {
        return server_.request("PUT", path, body, user_.token, kSaoPaulo);
    }
    std::string new_conversation() const { return post("/agent/conversations").body["id"]; }
    // With preview true the reply only proposes drafts; with false the tasks are created at once.
    HttpReply say(const std::string& conversation, const std::string& text, bool preview) const {
        return post("/agent/conversations/" + conversation + "/messages",
                    json{{"content", text}, {"previewMode", preview}});
    }

  private:
    const TestServer& server_;
    TestUser user_;
};

// The group of the one draft Nivo proposes for `text`.
std::string proposed_group(const Nivo& nivo, const std::string& text) {
    // Every call opens a new conversation, so earlier messages in a thread cannot sway the group,
    // and it uses preview mode, so asking creates no task. The group then depends on the text and
    // on what the person's own tasks and approvals have taught.
    auto r = nivo.say(nivo.new_conversation(), text, true);
    // The drafts are read before the status is checked: in an error object the missing keys read
    // as null, whose size is 0, which leads to the text returned below. ASSERT cannot be used in a
    // function that returns a value, so that text shows up in the caller's failed comparison
    // instead.
    const json& drafts = r.body["assistantMessage"]["metadata"]["drafts"];
    if (r.status != 201u || drafts.size() != 1u) return "unexpected reply: " + r.raw;
    return drafts[0]["group"];
}

TEST_P(AssistantApi, FilesTasksWhereThePersonMovedTheirLikes) {
    Nivo ana(server(), sign_up(server()));
    Nivo bia(server(), sign_up(server()));
    // Both people get the category "Casa" through the same task. Only ana corrects a task later,
    // so a different answer for bia cannot be put down to a missing category.
    for (const Nivo* n : {&ana, &bia}) {
        ASSERT_EQ(n->post("/tasks", json{{"tasks", json::array({{{"title", "Passear no parque"},
                                                                 {"group", "Casa"},
                                                                 {"type", "standard"}}})}})
                      .status,
                  201u);
    }
    auto made = ana.post("/tasks", json{{"tasks", json::array({{{"title", "Engraxar os sapatos"},
                                                                {"group", "Geral"},
                                                                {"type", "standard"}}})}});
    ASSERT_EQ(made.status, 201u) << made.raw;
    // The baseline before any correction. Without it, the "Casa" expected after the move would not
    // prove that the move taught anything.
    EXPECT_EQ(proposed_group(ana, "engraxar a bota"), "Geral");

    // As the row's category menu moves a task: the full update with the group's name.
    auto moved = ana.put("/tasks/" + made.body[0]["id"].get<std::string>(), {{"group", "Casa"}});
    ASSERT_EQ(moved.status, 200u) << moved.raw;
    EXPECT_EQ(proposed_group(ana, "engraxar a bota"), "Casa") << "the verb teaches";
    // The learned verb still counts with a day in front, a plural noun and a name behind it.
    EXPECT_EQ(proposed_group(ana, "amanhã engraxar as botas do Léo"), "Casa");
    auto invoked = ana.post("/agents/invoke", json{{"message", "engraxar o tênis de couro"}});
    ASSERT_EQ(invoked.status, 200u) << invoked.raw;
    ASSERT_EQ(invoked.body["tasks"].size(), 1u);
    EXPECT_EQ(invoked.body["tasks"][0]["group"], "Casa") << "in direct mode too, over the lexicon";
    // bia has the same category but moved nothing, so her answer stays at the baseline: lessons
    // belong to one person.
    EXPECT_EQ(proposed_group(bia, "engraxar a bota"), "Geral") << "another person's lesson";

    // A draft approved with another group than the proposed one teaches its words too.
    std::string id = ana.new_conversation();
    auto proposal = ana.say(id, "lavar o carro", true);
    const json& draft = proposal.body["assistantMessage"]["metadata"]["drafts"][0];
    // Approving the proposed group unchanged would be no correction, so the test first makes sure
    // that "Garagem" differs from it.
    ASSERT_NE(draft["group"], "Garagem");
    // draft refers into the reply, so the edit is made on a copy and the proposal stays as the
    // server sent it.
    json approved = draft;
    approved["group"] = "Garagem";
    auto committed = ana.post("/agent/conversations/" + id + "/commit-drafts",
                              json{{"sourceMessageId", proposal.body["assistantMessage"]["id"]},
                                   {"drafts", json::array({approved})}});
    ASSERT_EQ(committed.status, 201u) << committed.raw;
    // "lavar o carro" and "levar o carro na oficina" have different verbs and share "carro", so it
    // is the noun that carries the lesson. bia, who approved nothing, gets "Pessoal".
    EXPECT_EQ(proposed_group(ana, "levar o carro na oficina"), "Garagem") << "the noun teaches";
    EXPECT_EQ(proposed_group(bia, "levar o carro na oficina"), "Pessoal");
}

TEST_P(AssistantApi, ProposesDraftsInPreviewWithoutCreatingAnything) {
    Nivo nivo(server(), sign_up(server()));
    auto created = nivo.post("/agent/conversations");
    ASSERT_EQ(created.status, 201u) << created.raw;
    // A new conversation has no title yet; the first message below gives it one.
    EXPECT_TRUE(created.body["title"].is_null());
    std::string id = created.body["id"];

    auto r = nivo.say(id, "preciso comprar pão, ligar pro João e revisar o relatório", true);
    ASSERT_EQ(r.status, 201u) << r.raw;
    EXPECT_EQ(r.body["userMessage"]["role"], "user");
    EXPECT_EQ(r.body["userMessage"]["content"],
              "preciso comprar pão, ligar pro João e revisar o relatório");
    const auto& answer = r.body["assistantMessage"];
    EXPECT_EQ(answer["role"], "assistant");
    EXPECT_FALSE(answer["content"].get<std::string>().empty());
    // The comma and the "e" both separate tasks: "comprar pão", "ligar pro João" and "revisar o
    // relatório" make three drafts.
    ASSERT_EQ(answer["metadata"]["drafts"].size(), 3u) << answer.dump();
    for (const auto& d : answer["metadata"]["drafts"]) {
        EXPECT_TRUE(d["title"].is_string());
        EXPECT_TRUE(d["group"].is_string());
        EXPECT_TRUE(d["type"] == "standard" || d["type"] == "quick");
        // The key must be there even when no duration was given, so only its presence is checked
        // and not its type.
        EXPECT_TRUE(d.contains("estimate"));
    }
    EXPECT_LE(answer["metadata"]["suggestedReplies"].size(), 3u);
    EXPECT_EQ(nivo.get("/tasks").body, json::array()) << "preview creates nothing";

    auto detail = nivo.get("/agent/conversations/" + id);
    ASSERT_EQ(detail.status, 200u);
    EXPECT_TRUE(detail.body["title"].is_string()) << "named after the first message";
    // One exchange stores two messages, the person's and the answer, in that order and with the
    // ids the reply gave.
    ASSERT_EQ(detail.body["messages"].size(), 2u);
    EXPECT_EQ(detail.body["messages"][0]["id"], r.body["userMessage"]["id"]);
    EXPECT_EQ(detail.body["messages"][1]["id"], answer["id"]);
}

TEST_P(AssistantApi, CommitsApprovedDraftsInDraftOrder) {
    Nivo nivo(server(), sign_up(server()));
    std::string id = nivo.new_conversation();
    auto proposal = nivo.say(id, "- estudar para a prova 1h\n- comprar presente", true);
    std::string source = proposal.body["assistantMessage"]["id"];
    // The drafts are written out here instead of echoed from the proposal, since a commit creates
    // what the person approved. One has an estimate in minutes, 60 for "1h", and the other an
    // explicit null.
    json drafts = json::array({{{"title", "Estudar para a prova"},
                                {"group", "Estudo"},
                                {"type", "standard"},
                                {"estimate", 60}},
                               {{"title", "Comprar presente"},
                                {"group", "Pessoal"},
                                {"type", "quick"},
                                {"estimate", nullptr}}});
    auto r = nivo.post("/agent/conversations/" + id + "/commit-drafts",
                       json{{"sourceMessageId", source}, {"drafts", drafts}});
    ASSERT_EQ(r.status, 201u) << r.raw;
    ASSERT_EQ(r.body["createdTaskIds"].size(), 2u);
    EXPECT_EQ(r.body["message"]["role"], "assistant");
    EXPECT_EQ(r.body["message"]["metadata"]["actions"][0]["kind"], "task_created");

    auto tasks = nivo.get("/tasks").body;
    ASSERT_EQ(tasks.size(), 2u);
    // Three orders must agree: the drafts sent, the ids returned and the task list. Comparing ids
    // by position would catch a commit that created both tasks but swapped them.
    EXPECT_EQ(tasks[0]["id"], r.body["createdTaskIds"][0]);
    EXPECT_EQ(tasks[0]["title"], "Estudar para a prova");
    EXPECT_EQ(tasks[0]["estimate"], 60);
    EXPECT_EQ(tasks[1]["id"], r.body["createdTaskIds"][1]);
    EXPECT_EQ(tasks[1]["group"], "Pessoal");
    // A new account starts without categories, so the two groups named in the drafts account for
    // both entries.
    EXPECT_EQ(nivo.get("/tasks/groups").body.size(), 2u) << "a draft's group becomes a category";
    // The exchange stored two messages and the commit adds its confirmation, which makes 3.
    EXPECT_EQ(nivo.get("/agent/conversations/" + id).body["messages"].size(), 3u);
}

TEST_P(AssistantApi, RefusesBadApprovals) {
    Nivo nivo(server(), sign_up(server()));
    std::string id = nivo.new_conversation();
    auto proposal = nivo.say(id, "comprar pão", true);
    std::string source = proposal.body["assistantMessage"]["id"];
    std::string user_message = proposal.body["userMessage"]["id"];
    json one = json::array({{{"title", "Comprar pão"}, {"group", ""}, {"type", "quick"}}});
    struct Case {
        json body;
        unsigned status;
    };
    // The first four rows are malformed and give 400: no drafts, a blank title, an unknown type, a
    // fractional estimate. The last two are well formed but name a source that is not a proposal
    // in this conversation, the person's own message or an unknown id, and give 404.
    const std::vector<Case> cases = {
        {{{"sourceMessageId", source}, {"drafts", json::array()}}, 400},
        {{{"sourceMessageId", source},
          {"drafts", {{{"title", " "}, {"group", ""}, {"type", "quick"}}}}},
         400},
        {{{"sourceMessageId", source},
          {"drafts", {{{"title", "X"}, {"group", ""}, {"type", "urgent"}}}}},
         400},
        {{{"sourceMessageId", source},
          {"drafts", {{{"title", "X"}, {"group", ""}, {"type", "quick"}, {"estimate", 2.5}}}}},
         400},
        {{{"sourceMessageId", user_message}, {"drafts", one}}, 404},
        {{{"sourceMessageId", "00000000-0000-4000-8000-000000000000"}, {"drafts", one}}, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.dump());
        EXPECT_EQ(nivo.post("/agent/conversations/" + id + "/commit-drafts", c.body).status,
                  c.status);
    }
    // All the rows use the same account, so one look at the end covers every refusal.
    EXPECT_EQ(nivo.get("/tasks").body, json::array()) << "a refused approval creates nothing";
}

TEST_P(AssistantApi, CommitsAMessagesDraftsOnce) {
    Nivo nivo(server(), sign_up(server()));
    std::string id = nivo.new_conversation();
    auto proposal = nivo.say(id, "- comprar pão\n- ligar pro João", true);
    std::string source = proposal.body["assistantMessage"]["id"];
    // Sends one draft under the given title for the same source message, so that the calls below
    // differ only in the title.
    auto commit = [&](const char* title) {
        json drafts = json::array({{{"title", title}, {"group", ""}, {"type", "quick"}}});
        return nivo.post("/agent/conversations/" + id + "/commit-drafts",
                         json{{"sourceMessageId", source}, {"drafts", drafts}});
    };
    ASSERT_EQ(commit("Comprar pão integral").status, 201u);
    // The second title was proposed but left out of the first commit, and it is refused as well.
    // An approval settles the whole message, not single drafts.
    for (const char* again : {"Comprar pão integral", "Ligar pro João"}) {
        SCOPED_TRACE(again);
        auto r = commit(again);
        EXPECT_EQ(r.status, 409u);
        EXPECT_EQ(r.body["code"], "DRAFTS_ALREADY_COMMITTED");
    }
    auto tasks = nivo.get("/tasks").body;
    ASSERT_EQ(tasks.size(), 1u) << "the edited drafts of the first commit are what counts";
    EXPECT_EQ(tasks[0]["title"], "Comprar pão integral");
    // Two messages from the exchange and one confirmation: the refused commits added none.
    EXPECT_EQ(nivo.get("/agent/conversations/" + id).body["messages"].size(), 3u);
}

TEST_P(AssistantApi, BoundsTheWorkOfOneMessage) {
    Nivo nivo(server(), sign_up(server()));
    std::string many;
    // 501 is one more than the 500 accepted at the end of this test. The lines add up to 6405
    // characters, well under the 10 001 refused below, so the number of tasks is what gets this
    // text refused.
    for (int i = 1; i <= 501; ++i) many += "- tarefa " + std::to_string(i) + "\n";
    std::string id = nivo.new_conversation();
    // send is a function so that each request goes out inside the loop, under its own trace. The
    // lambdas hold references to many, id and drafts, which must keep their values until the loop
    // is done.
    struct Case {
        std::string what;
        std::function<HttpReply()> send;
        unsigned status;
        std::string code;
    };
    json drafts = json::array();
    for (int i = 0; i < 501; ++i) drafts.push_back({{"title", "T"}, {"type", "quick"}});
    const std::vector<Case> cases = {
        {"invoke with 501 tasks",
         [&] {
             return nivo.post("/agents/invoke", json{{"message", many}});
         },
         413, "TOO_MANY_TASKS"},
        {"message with 501 tasks", [&] { return nivo.say(id, many, false); }, 413,
         "TOO_MANY_TASKS"},
        {"preview with 501 drafts", [&] { return nivo.say(id, many, true); }, 413,
         "TOO_MANY_TASKS"},
        {"message of 10 001 characters",
         [&] {
             return nivo.post("/agents/invoke", json{{"message", std::string(10'001, 'a')}});
         },
         413, "MESSAGE_TOO_LONG"},
        {"commit of 501 drafts",
         [&] {
             // id names a conversation and not a message, so looking up the source would end in
             // 404. Getting 413 shows that the number of drafts is checked first.
             return nivo.post("/agent/conversations/" + id + "/commit-drafts",
                              json{{"sourceMessageId", id}, {"drafts", drafts}});
         },
         413, "TOO_MANY_ITEMS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = c.send();
        // Replies can be very long here, so a failure prints only the first 300 characters.
        EXPECT_EQ(r.status, c.status) << r.raw.substr(0, 300);
        EXPECT_EQ(r.body["code"], c.code);
    }
    EXPECT_EQ(nivo.get("/tasks").body, json::array());
    // rfind gives the start of the last line, and cutting there leaves exactly 500 tasks. This
    // must come after the loop, whose lambdas still read the longer text.
    many.resize(many.rfind("- tarefa 501"));
    auto allowed = nivo.post("/agents/invoke", json{{"message", many}});
    ASSERT_EQ(allowed.status, 200u) << allowed.raw.substr(0, 300);
    EXPECT_EQ(allowed.body["tasks"].size(), 500u);
}

TEST_P(AssistantApi, ActsAtOnceInDirectModeAndPlacesTimedTasks) {
    Nivo nivo(server(), sign_up(server()));
    std::string id = nivo.new_conversation();
    auto r = nivo.say(id, "amanhã às 15h reunião com o cliente 1h", false);
    ASSERT_EQ(r.status, 201u) << r.raw;
    const auto& actions = r.body["assistantMessage"]["metadata"]["actions"];
    // One sentence leads to two actions in a fixed order: the task first, then the schedule that
    // places it.
    ASSERT_EQ(actions.size(), 2u) << actions.dump();
    EXPECT_EQ(actions[0]["kind"], "task_created");
    EXPECT_EQ(actions[1]["kind"], "schedule_created");

    auto tasks = nivo.get("/tasks/schedules").body;
    ASSERT_EQ(tasks.size(), 1u);
    ASSERT_TRUE(tasks[0]["schedule"].is_object()) << tasks.dump();
    // The reply holds an instant, which has to be converted to local time before its day and hour
    // mean anything. With the zone three hours behind UTC, 15:00 there is 18:00 UTC.
    auto start = *parse_instant(tasks[0]["schedule"]["startDate"].get<std::string>());
    auto end = *parse_instant(tasks[0]["schedule"]["endDate"].get<std::string>());
    auto zone = date::locate_zone("America/Sao_Paulo");
    auto local = date::make_zoned(zone, start).get_local_time();
    auto today = date::floor<date::days>(date::make_zoned(zone, now_instant()).get_local_time());
    // Flooring to days drops the time of day, so whole local dates are compared. Subtracting the
    // same floor on the next line leaves the time since local midnight.
    EXPECT_EQ(date::floor<date::days>(local), today + date::days(1)) << "tomorrow";
    EXPECT_EQ(local - date::floor<date::days>(local), std::chrono::hours(15))
        << "at 15:00 local time";
    // The length comes from the "1h" at the end of the sentence.
    EXPECT_EQ(end - start, std::chrono::hours(1));
}

TEST_P(AssistantApi, PlacesPartsOfTheDayInsideThePersonsOwnDay) {
    Nivo nivo(server(), sign_up(server()));
    const std::string& token = nivo.user().token;
    // The day window and the blocked lunch are set before the message, because placement reads
    // them. Nivo has no PATCH, so the request goes through the server with the person's token.
    ASSERT_EQ(
        server()
            .request("PATCH", "/user", json{{"startTime", "06:30"}, {"endTime", "21:00"}}, token)
            .status,
        200u);
    ASSERT_EQ(server()
                  .request("POST", "/user/routines",
                           json{{"name", "Almoço"},
                                {"startTime", "12:30"},
                                {"endTime", "13:45"},
                                {"kind", "blocked"}},
                           token)
                  .status,
              201u);
    // Two sentences in one message, each with its own part of the day: "de manhã" should land on
    // the start of the window, 06:30, and "depois do almoço" on the end of the blocked routine,
    // 13:45.
    auto r = nivo.say(nivo.new_conversation(),
                      "amanhã de manhã correr 30 min. amanhã depois do almoço revisar a planilha "
                      "30 min",
                      false);
    ASSERT_EQ(r.status, 201u) << r.raw;

    auto zone = date::locate_zone("America/Sao_Paulo");
    auto today = date::floor<date::days>(date::make_zoned(zone, now_instant()).get_local_time());
    // Start times by title, in minutes after local midnight: 390 is expected for 06:30 and 825 for
    // 13:45.
    std::map<std::string, std::chrono::minutes> starts;
    // The loop binds to the body of a temporary reply, which keeps that reply alive until the loop
    // ends.
    for (const auto& t : nivo.get("/tasks/schedules").body) {
        ASSERT_TRUE(t["schedule"].is_object()) << t.dump();
        auto local =
            date::make_zoned(zone, *parse_instant(t["schedule"]["startDate"].get<std::string>()))
                .get_local_time();
        EXPECT_EQ(date::floor<date::days>(local), today + date::days(1)) << t.dump();
        starts[t["title"]] = std::chrono::duration_cast<std::chrono::minutes>(
            local - date::floor<date::days>(local));
    }
    // The titles no longer hold the day or the duration, only the task itself. A title that is
    // missing would be inserted as zero minutes and fail the comparison.
    EXPECT_EQ(starts["Correr"], std::chrono::hours(6) + std::chrono::minutes(30))
        << "at the start of the day window";
    EXPECT_EQ(starts["Revisar a planilha"], std::chrono::hours(13) + std::chrono::minutes(45))
        << "when the lunch pause ends";
}

TEST_P(AssistantApi, ChatsWithoutTasksAndOffersAtMostThreeReplies) {
    Nivo nivo(server(), sign_up(server()));
    auto r = nivo.say(nivo.new_conversation(), "oi, tudo bem?", true);
    ASSERT_EQ(r.status, 201u);
    const auto& meta = r.body["assistantMessage"]["metadata"];
    // Small talk gives an empty list and not a missing key, so a client can loop over drafts
    // without a special case.
    EXPECT_EQ(meta["drafts"], json::array());
    EXPECT_GE(meta["suggestedReplies"].size(), 1u);
    EXPECT_LE(meta["suggestedReplies"].size(), 3u);
}

TEST_P(AssistantApi, PagesConversationsMostRecentFirstAndKeepsThemPrivate) {
    Nivo nivo(server(), sign_up(server()));
    Nivo other(server(), sign_up(server()));
    std::string first = nivo.new_conversation();
    std::string second = nivo.new_conversation();
    std::string third = nivo.new_conversation();
    // Writing to the oldest conversation moves it to the front of the list, which shows that the
    // order follows the last update and not the creation.
    nivo.say(first, "comprar pão", true);  // now the most recently updated

    auto page1 = nivo.get("/agent/conversations?page=1&limit=2").body;
    EXPECT_EQ(page1["page"], 1);
    EXPECT_EQ(page1["limit"], 2);
    // With three conversations and a limit of 2, page 1 is full and has more behind it, while page
    // 2 holds the remaining one and ends the list.
    EXPECT_EQ(page1["hasMore"], true);
    ASSERT_EQ(page1["items"].size(), 2u);
    EXPECT_EQ(page1["items"][0]["id"], first);
    auto page2 = nivo.get("/agent/conversations?page=2&limit=2").body;
    EXPECT_EQ(page2["hasMore"], false);
    EXPECT_EQ(page2["items"].size(), 1u);
    EXPECT_EQ(nivo.get("/agent/conversations").body["limit"], 20);
    // Values out of range or not numeric are refused, not clamped to the nearest valid one.
    for (const char* bad : {"?page=0", "?limit=0", "?limit=101", "?page=x"})
        EXPECT_EQ(nivo.get(std::string("/agent/conversations") + bad).status, 400u) << bad;

    EXPECT_EQ(other.get("/agent/conversations").body["items"], json::array());
    // Reading, writing and deleting in someone else's conversation all give 404, the same answer
    // as for one that was deleted.
    EXPECT_EQ(other.get("/agent/conversations/" + first).status, 404u);
    EXPECT_EQ(other.say(first, "comprar pão", true).status, 404u);
    EXPECT_EQ(
        server()
            .request("DELETE", "/agent/conversations/" + first, std::nullopt, other.user().token)
            .status,
        404u);
    // The owner can delete a conversation, and reading it afterwards gives 404.
    EXPECT_EQ(
        server()
            .request("DELETE", "/agent/conversations/" + second, std::nullopt, nivo.user().token)
            .status,
        204u);
    EXPECT_EQ(nivo.get("/agent/conversations/" + second).status, 404u);
    (void)third;
}

TEST_P(AssistantApi, InvokesOnceWithoutAConversation) {
    Nivo nivo(server(), sign_up(server()));
    auto r = nivo.post("/agents/invoke", json{{"message", "comprar pão e ligar pro João"}});
    ASSERT_EQ(r.status, 200u) << r.raw;
    EXPECT_TRUE(r.body["message"].is_string());
    // The tasks in the reply are also stored, as the list below confirms. Neither phrase names a
    // time, so schedules stays empty.
    ASSERT_EQ(r.body["tasks"].size(), 2u);
    EXPECT_EQ(r.body["schedules"], json::array());
    EXPECT_EQ(nivo.get("/tasks").body.size(), 2u);
    EXPECT_EQ(nivo.post("/agents/invoke", json{{"message", "  "}}).status, 400u);
    // A one-shot call leaves no conversation behind, even though it creates tasks.
    EXPECT_EQ(nivo.get("/agent/conversations").body["items"], json::array());
}

// Needs a server with its own options, so it is a plain TEST that starts one instead of using the
// shared fixture. It runs on one engine, as the fallback is what is being tested and not the
// storage.
TEST(AssistantModel, FallsBackToTheOfflineEngineWhenTheModelIsUnreachable) {
    // Nothing listens on port 9 of loopback: the model cannot be reached.
    TestServer server("sqlite",
                      {"--assistant-url", "http://127.0.0.1:9/v1", "--assistant-model", "any"});
    Nivo nivo(server, sign_up(server));
    auto r = nivo.say(nivo.new_conversation(), "comprar pão", true);
    // The outage must not reach the person: the status is the usual 201 and the one task in the
    // text still becomes one draft.
    ASSERT_EQ(r.status, 201u) << r.raw;
    EXPECT_EQ(r.body["assistantMessage"]["metadata"]["drafts"].size(), 1u);
}

// Runs the AssistantApi tests once per engine; the AssistantModel test above takes no parameter
// and is not repeated.
VELMIRANO_ON_EVERY_ENGINE(AssistantApi);

}  // namespace
}  // namespace velmirano::testing
