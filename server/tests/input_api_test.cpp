// Texts and headers a client may send: bounded, free of U+0000 on every engine, known zones only,
// and profile updates that refuse what they cannot change.
#include "planner_api_fixture.hpp"

namespace velmirano::testing {
namespace {

using InputApi = PlannerApiTest;
using nlohmann::json;

// Repeats a piece of several bytes, which the fill constructor of std::string cannot do because it
// takes a single char. In UTF-8 "é" is two bytes, so 10,000 repetitions give 20,000 bytes.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Sends a text one character over the limit through several routes, then one exactly at the limit,
// which must come back unshortened.
TEST_P(InputApi, RefusesOverlongTextsAndKeepsLongOnesWhole) {
    auto user = sign_up(server());
    auto id = task_id(user.token, "Ler");
    // One character more than the 10,000 that the error message must name.
    std::string too_long(10'001, 'a');
    // Characters, not bytes: ten thousand accented letters are a valid comment.
    std::string longest = repeated("é", 10'000);
    struct Case {
        std::string method, target;
        json body;
    };
    // In nlohmann::json braces, a list made up of pairs with string keys becomes an object and
    // other lists become arrays. The additional braces around a task's pairs therefore make an
    // array holding one task.
    const std::vector<Case> cases = {
        {"POST", "/tasks", {{"tasks", {{{"title", "Nova"}, {"comment", too_long}}}}}},
        {"PUT", "/tasks/" + id, {{"comment", too_long}}},
        {"POST", "/tasks/batch/update", {{"updates", {{{"id", id}, {"comment", too_long}}}}}},
        {"PATCH", "/user", {{"bio", too_long}}},
        {"POST", "/schedules/agents/invoke", {{"taskIds", {id}}, {"userPreferences", too_long}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target);
        auto r = send(c.method, c.target, c.body, user.token);
        // These texts run to ten thousand characters, so the failure output is cut to the first
        // 300 bytes.
        EXPECT_EQ(r.status, 400u) << r.raw.substr(0, 300);
        EXPECT_EQ(r.body["code"], "TEXT_TOO_LONG");
        EXPECT_NE(r.body["message"].get<std::string>().find("10000"), std::string::npos)
            << r.body["message"];
    }
    // Counted in bytes this text would be twice the limit and refused. Reading it back from the
    // list shows that it was also stored in full.
    auto kept = send("PUT", "/tasks/" + id, {{"comment", longest}}, user.token);
    ASSERT_EQ(kept.status, 200u) << kept.raw.substr(0, 300);
    EXPECT_EQ(listed_task(user.token, id)["comment"], longest);
    EXPECT_EQ(get("/tasks", user.token).body.size(), 1u) << "the refused task was not made";
}

TEST_P(InputApi, RefusesTheNullCharacterInEveryTextAndStoresNothing) {
    auto user = sign_up(server());
    auto id = task_id(user.token, "Ler", "Estudo");
    // The length argument matters: built from "\0" alone, the string would end at the terminator
    // and be empty.
    const std::string nul("\0", 1);
    // Code that treats this as a C string would see just "ab", so a check made on such a copy
    // would miss the character.
    const std::string inside = "ab" + nul + "cd";
    struct Case {
        std::string method, target;
        json body;
    };
    const std::vector<Case> cases = {
        {"POST", "/tasks", {{"tasks", {{{"title", nul}}}}}},
        {"POST", "/tasks", {{"tasks", {{{"title", inside}}}}}},
        {"POST", "/tasks", {{"tasks", {{{"title", "Nova"}, {"comment", inside}}}}}},
        {"POST", "/tasks", {{"tasks", {{{"title", "Nova"}, {"group", inside}}}}}},
        {"PUT", "/tasks/" + id, {{"title", inside}}},
        {"PUT", "/tasks/" + id, {{"comment", nul}}},
        {"POST", "/tasks/batch/update", {{"updates", {{{"id", id}, {"title", inside}}}}}},
        {"POST", "/categories", {{"name", inside}}},
        {"POST",
         "/schedules",
         {{"title", inside},
          {"startTime", "2030-01-07T12:00:00Z"},
          {"endTime", "2030-01-07T13:00:00Z"}}},
        {"POST", "/user/routines", {{"name", inside}, {"kind", "blocked"}}},
        {"PATCH", "/user", {{"name", inside}}},
        {"PATCH", "/user", {{"bio", inside}}},
        {"POST", "/agents/invoke", {{"message", "criar tarefa " + inside}}},
    };
    for (const auto& c : cases) {
        // dump() writes U+0000 as an escape sequence, so the trace stays readable and is not cut
        // short at that character.
        SCOPED_TRACE(c.method + " " + c.target + " " + c.body.dump());
        auto r = send(c.method, c.target, c.body, user.token);
        EXPECT_EQ(r.status, 400u) << r.raw.substr(0, 300);
        EXPECT_EQ(r.body["code"], "INVALID_CHARACTER");
        EXPECT_NE(r.body["message"].get<std::string>().find("U+0000"), std::string::npos);
    }
    // Sign-up is sent without a token, so it stands apart from the table, whose requests all carry
    // the user's.
    auto registration =
        send("POST", "/user",
             {{"name", inside}, {"email", unique_email("nulo")}, {"password", "segredo123"}});
    EXPECT_EQ(registration.status, 400u);
    EXPECT_EQ(registration.body["code"], "INVALID_CHARACTER");

    auto tasks = get("/tasks", user.token).body;
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]["title"], "Ler");
    EXPECT_TRUE(tasks[0]["comment"].is_null());
    // The one category is "Estudo", made along with the task at the start; the refused group and
    // category names added none.
    EXPECT_EQ(get("/categories", user.token).body.size(), 1u);
    EXPECT_EQ(get("/user/" + user.id, user.token).body["name"], "Teste");
    // Other control characters are text like any other, on both engines.
    auto tab = send("PUT", "/tasks/" + id, {{"title", "a\tb\u0001c"}}, user.token);
    ASSERT_EQ(tab.status, 200u) << tab.raw;
    EXPECT_EQ(listed_task(user.token, id)["title"], "a\tb\u0001c");
}

TEST_P(InputApi, TakesOnlyKnownTimeZones) {
    auto user = sign_up(server());
    // One task, so that an accepted zone can be told by a list of one item and not just by its
    // status.
    task_id(user.token, "Ler");
    auto list_in = [&](const std::string& zone) {
        return server().request("GET", "/tasks", std::nullopt, user.token, {{"X-Time-Zone", zone}});
    };
    // Covers invented names, a near miss of one letter, a relative path, a bare offset and an
    // overlong value. All get the same answer, so a client needs to handle one code.
    const std::vector<std::string> unknown = {
        "Mars/Olympus_Mons", "America/Nowhere", "../../../etc/passwd",
        "Europe/Lisbonn",    "+03:00",          std::string(300, 'x')};
    for (const auto& zone : unknown) {
        SCOPED_TRACE(zone);
        auto r = list_in(zone);
        EXPECT_EQ(r.status, 400u);
        EXPECT_EQ(r.body["code"], "INVALID_TIME_ZONE");
        EXPECT_EQ(r.body["message"],
                  "O cabeçalho X-Time-Zone deve ser um fuso horário IANA válido (por exemplo "
                  "\"America/Sao_Paulo\").");
    }
    // "Etc/GMT+3" is accepted while "+03:00" above is not: the first is a name in the IANA
    // database, the second merely an offset.
    for (std::string zone : {"America/Sao_Paulo", "Europe/Lisbon", "UTC", "Etc/GMT+3"}) {
        SCOPED_TRACE(zone);
        auto r = list_in(zone);
        EXPECT_EQ(r.status, 200u);
        EXPECT_EQ(r.body.size(), 1u);
    }
    // The request names no tasks either, yet the answer has to be about the zone.
    auto plan =
        server().request("POST", "/schedules/agents/invoke", json{{"taskIds", json::array()}},
                         user.token, {{"X-Time-Zone", "Terra/Media"}});
    EXPECT_EQ(plan.status, 400u);
    EXPECT_EQ(plan.body["code"], "INVALID_TIME_ZONE");
    // Even a route called without a token, and with no dates of a user to show, refuses an unknown
    // zone.
    EXPECT_EQ(
        server().request("GET", "/health", std::nullopt, {}, {{"X-Time-Zone", "Lua/Base"}}).status,
        400u);
}

// A body with one field that cannot be changed is refused as a whole. The case pairing "name" with
// "password" shows that the acceptable half is not applied either.
TEST_P(InputApi, ProfileUpdatesRefuseFieldsTheyDoNotChange) {
    auto user = sign_up(server());
    // "Name" with a capital is here because field names are case-sensitive: it counts as unknown,
    // not as another spelling of "name".
    const std::vector<json> cases = {
        {{"password", "outra-senha-123"}},
        {{"name", "Nova"}, {"password", "outra-senha-123"}},
        {{"email", unique_email("troca")}},
        {{"id", "outro"}},
        {{"Name", "Maiúscula"}},
    };
    for (const auto& body : cases) {
        SCOPED_TRACE(body.dump());
        auto r = send("PATCH", "/user", body, user.token);
        EXPECT_EQ(r.status, 400u);
        EXPECT_EQ(r.body["code"], "UNKNOWN_FIELD");
        // Finds the field the message must quote. "name" is the one acceptable key in these cases
        // and each case has one other, so {"name", "password"} gives "password". A new case with
        // two refused keys would need a different check.
        std::string named;
        for (const auto& [key, value] : body.items())
            if (key != "name") named = key;
        EXPECT_NE(r.body["message"].get<std::string>().find("\"" + named + "\""), std::string::npos)
            << r.body["message"];
    }
    auto profile = get("/user/" + user.id, user.token).body;
    EXPECT_EQ(profile["name"], "Teste") << "a refused update changes nothing";
    EXPECT_EQ(profile["email"], user.email);
    // Two of the refused bodies carried a new password, so logging in with the old one shows that
    // it was not replaced.
    auto old_password =
        send("POST", "/user/login", {{"email", user.email}, {"password", user.password}});
    EXPECT_EQ(old_password.status, 200u) << "the password is unchanged";

    auto changed = send("PATCH", "/user", {{"name", "Nova"}, {"bio", "Oi"}, {"startTime", "08:00"}},
                        user.token);
    ASSERT_EQ(changed.status, 200u) << changed.raw;
    EXPECT_EQ(changed.body["name"], "Nova");
}

// A server of its own: the limit counts every sign-up from the test's address.
TEST_P(InputApi, LimitsSignUpsPerClientAddress) {
    TestServer limited(GetParam(), {"--sign-up-limit", "3", "--trusted-proxy", "127.0.0.1"});
    auto sign_up_from = [&](const std::string& client, const std::string& email) {
        return limited.request("POST", "/user",
                               json{{"name", "Ana"}, {"email", email}, {"password", "segredo123"}},
                               {}, {{"X-Forwarded-For", client}});
    };
    // These three use up the limit of 3. The loop asserts because the checks below mean nothing
    // unless the quota is exactly full.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sign_up_from("198.51.100.7", unique_email("cota")).status, 201u) << i;
    // Sent when the quota is already full, so a 400 shows that the input is judged before the
    // limit; the other way round this would be 429.
    EXPECT_EQ(sign_up_from("198.51.100.7", "invalido").status, 400u)
        << "a sign-up refused for its input is not counted, nor limited";
    auto refused = sign_up_from("198.51.100.7", unique_email("cota"));
    EXPECT_EQ(refused.status, 429u);
    EXPECT_EQ(refused.body["code"], "TOO_MANY_ATTEMPTS");
    EXPECT_EQ(refused.body["message"],
              "Muitas tentativas de entrar a partir desta rede. Aguarde alguns minutos e tente de "
              "novo.");
    EXPECT_EQ(sign_up_from("198.51.100.8", unique_email("cota")).status, 201u)
        << "another client behind the same proxy is not limited";
}

VELMIRANO_ON_EVERY_ENGINE(InputApi);

}  // namespace
}  // namespace velmirano::testing
