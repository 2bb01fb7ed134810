// What one request may ask of the server: nesting, items, text lengths; and writers of different
// users that wait for each other instead of failing.
#include <future>

#include "api_fixture.hpp"

namespace velmirano::testing {
namespace {

using LimitsApi = ApiTest;
using nlohmann::json;

// Builds JSON text directly, so the test never holds a value that deep: nested(2, "{}") gives
// "[[{}]]".
std::string nested(std::size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Sends bodies on both sides of the nesting limit, then checks that the server still answers and
// that no task was made.
TEST_P(LimitsApi, RefusesBodiesNestedTooDeepAndKeepsServing) {
    auto user = sign_up(server());
    // request_raw gets the body as text and the headers from the caller, so the token and content
    // type have to be given here.
    const std::map<std::string, std::string> auth = {{"Authorization", "Bearer " + user.token},
                                                     {"Content-Type", "application/json"}};
    struct Case {
        std::string target, body;
        unsigned status;
        std::string code;
    };
    // The smaller cases bracket the limit. Two objects around 40 arrays make 42 levels and are too
    // deep; one object, 20 arrays and an inner object make 22, which pass the depth check and fail
    // later as INVALID_FIELD.
    const std::vector<Case> cases = {
        {"/tasks", "{\"tasks\":" + nested(150'000) + "}", 400, "JSON_TOO_DEEP"},
        {"/tasks/batch/delete", "{\"ids\":" + nested(150'000) + "}", 400, "JSON_TOO_DEEP"},
        {"/user/onboarding/complete", "{\"routines\":" + nested(100'000, "{}") + "}", 400,
         "JSON_TOO_DEEP"},
        {"/categories", "{\"name\":{\"a\":" + nested(40) + "}}", 400, "JSON_TOO_DEEP"},
        // Brackets inside texts are only characters.
        {"/tasks", R"({"tasks":[{"title":")" + std::string(50'000, '[') + R"("}]})", 400,
         "TEXT_TOO_LONG"},
        {"/tasks", "{\"tasks\":" + nested(20, "{\"title\":\"x\"}") + "}", 400, "INVALID_FIELD"},
    };
    for (const auto& c : cases) {
        // Bodies here reach 300,000 characters, so the trace shows just the first 40.
        SCOPED_TRACE(c.target + " " + c.body.substr(0, 40));
        auto r = server().request_raw("POST", c.target, c.body, auth);
        EXPECT_EQ(r.status, c.status) << r.raw;
        EXPECT_EQ(r.body["code"], c.code);
    }
    EXPECT_EQ(get("/health", "").status, 200u);
    EXPECT_EQ(get("/tasks", user.token).body, json::array());
}

TEST_P(LimitsApi, RefusesTooManyItemsAndTooLongNames) {
    auto user = sign_up(server());
    json many_tasks = json::array(), many_ids = json::array();
    for (int i = 0; i < 501; ++i) {
        many_tasks.push_back({{"title", "T" + std::to_string(i)}});
        many_ids.push_back("id-" + std::to_string(i));
    }
    // One more than the 300 characters that the accented title below shows to be accepted.
    std::string long_name(301, 'a');
    // Characters, not bytes: 300 accented letters are a valid name.
    std::string accented;
    // 300 characters but 600 bytes in UTF-8; a limit counted in bytes would refuse it.
    for (int i = 0; i < 300; ++i) accented += "é";
    struct Case {
        std::string method, target;
        json body;
        unsigned status;
        std::string code;
    };
    // The ids in the delete cases belong to no record, so 413 instead of 404 also shows that the
    // number of items is checked before they are looked up.
    const std::vector<Case> cases = {
        {"POST", "/tasks", {{"tasks", many_tasks}}, 413, "TOO_MANY_ITEMS"},
        {"POST", "/tasks/batch/delete", {{"ids", many_ids}}, 413, "TOO_MANY_ITEMS"},
        {"POST", "/schedules/batch/delete", {{"ids", many_ids}}, 413, "TOO_MANY_ITEMS"},
        {"POST", "/tasks", {{"tasks", {{{"title", long_name}}}}}, 400, "TEXT_TOO_LONG"},
        {"POST",
         "/tasks",
         {{"tasks", {{{"title", "x"}, {"group", long_name}}}}},
         400,
         "TEXT_TOO_LONG"},
        {"POST", "/categories", {{"name", long_name}}, 400, "TEXT_TOO_LONG"},
        {"POST",
         "/user/routines",
         {{"name", long_name}, {"kind", "blocked"}},
         400,
         "TEXT_TOO_LONG"},
        {"PATCH", "/user", {{"name", long_name}}, 400, "TEXT_TOO_LONG"},
        {"POST",
         "/schedules",
         {{"title", long_name},
          {"startTime", "2030-01-07T12:00:00Z"},
          {"endTime", "2030-01-07T13:00:00Z"}},
         400,
         "TEXT_TOO_LONG"},
        {"POST", "/tasks", {{"tasks", {{{"title", accented}}}}}, 201, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target);
        auto r = send(c.method, c.target, c.body, user.token);
        EXPECT_EQ(r.status, c.status) << r.raw.substr(0, 300);
        // An empty code marks the accepted case. Its answer is a list of tasks, and indexing a
        // JSON array by a string key throws, so the error fields are not touched.
        if (!c.code.empty()) {
            EXPECT_EQ(r.body["code"], c.code);
            EXPECT_FALSE(r.body["message"].get<std::string>().empty());
        }
    }
    auto registration =
        send("POST", "/user",
             {{"name", long_name}, {"email", unique_email("longo")}, {"password", "segredo"}});
    EXPECT_EQ(registration.status, 400u);
    EXPECT_EQ(registration.body["code"], "TEXT_TOO_LONG");
    EXPECT_EQ(get("/tasks", user.token).body.size(), 1u) << "only the valid task was made";
}

// Eight requests write at once: four of one user with long messages, four of another with batches
// of tasks. A database that is busy with one writer has to make the next one wait, not surface as
// an error status.
TEST_P(LimitsApi, WritersOfDifferentUsersWaitForEachOtherInsteadOfFailing) {
    auto busy = sign_up(server());
    auto other = sign_up(server());
    std::string lines;
    // Each line of the message becomes a task, so one request writes 400 of them and keeps the
    // database occupied for a while.
    for (int i = 1; i <= 400; ++i) lines += "- tarefa " + std::to_string(i) + "\n";
    std::vector<std::future<unsigned>> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(std::async(std::launch::async, [&] {
            return send("POST", "/agents/invoke", {{"message", lines}}, busy.token).status;
        }));
    for (int i = 0; i < 4; ++i)
        answers.push_back(std::async(std::launch::async, [&, i] {
            json tasks = json::array();
            // Multiplying by 100 keeps the titles of the four requests apart: request 1 uses 100
            // to 149, request 2 uses 200 to 249.
            for (int k = 0; k < 50; ++k)
                tasks.push_back({{"title", "Outra " + std::to_string(i * 100 + k)}});
            return send("POST", "/tasks", {{"tasks", tasks}}, other.token).status;
        }));
    std::map<unsigned, int> statuses;
    // get() blocks until the answer is there, so the counts below are read after the last write.
    // It also keeps the captured locals alive for as long as the threads use them.
    for (auto& a : answers) ++statuses[a.get()];
    EXPECT_EQ(statuses, (std::map<unsigned, int>{{200u, 4}, {201u, 4}}));
    // 4 requests of 50 tasks make 200, and 4 messages of 400 lines make 1600. Exact totals show
    // that no batch was lost, cut short or written twice.
    EXPECT_EQ(get("/tasks", other.token).body.size(), 200u);
    EXPECT_EQ(get("/tasks", busy.token).body.size(), 1600u);
}

VELMIRANO_ON_EVERY_ENGINE(LimitsApi);

}  // namespace
}  // namespace velmirano::testing
