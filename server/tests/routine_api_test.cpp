// Routines, category → routine links and the onboarding completion.
#include "api_fixture.hpp"

namespace velmirano::testing {
namespace {

using RoutineApi = ApiTest;
using nlohmann::json;

// A valid blocked routine that tests send as it is. Several checks rely on its name and on the
// 12:00 start, so changing either value here breaks them.
json lunch() {
    return {{"name", "Almoço"}, {"startTime", "12:00"}, {"endTime", "13:00"}, {"kind", "blocked"}};
}

// Follows one routine through its whole life while a second one stays untouched, so the final
// count shows that the delete took only the routine it named.
TEST_P(RoutineApi, CreatesListsUpdatesAndDeletesRoutines) {
    auto user = sign_up(server());
    auto created = send("POST", "/user/routines", lunch(), user.token);
    ASSERT_EQ(created.status, 201u) << created.raw;
    std::string id = created.body["id"];
    EXPECT_EQ(created.body["userId"], user.id);
    EXPECT_EQ(created.body["kind"], "blocked");
    // A routine may leave out both times; name and kind are enough here.
    ASSERT_EQ(
        send("POST", "/user/routines", {{"name", "Leitura"}, {"kind", "preference"}}, user.token)
            .status,
        201u);

    auto listed = get("/user/routines", user.token);
    ASSERT_EQ(listed.body.size(), 2u);
    EXPECT_EQ(listed.body[0]["name"], "Almoço") << "creation order";

    // PATCH changes only the fields it is given: the start is not sent and must still read 12:00
    // afterwards.
    auto patched = send("PATCH", "/user/routines/" + id,
                        {{"name", "Almoço longo"}, {"endTime", "13:30"}}, user.token);
    ASSERT_EQ(patched.status, 200u) << patched.raw;
    EXPECT_EQ(patched.body["name"], "Almoço longo");
    EXPECT_EQ(patched.body["startTime"], "12:00");
    EXPECT_EQ(patched.body["endTime"], "13:30");

    EXPECT_EQ(server().request("DELETE", "/user/routines/" + id, std::nullopt, user.token).status,
              204u);
    // Deleting again answers 404, so a repeated delete can be told apart from the first.
    EXPECT_EQ(server().request("DELETE", "/user/routines/" + id, std::nullopt, user.token).status,
              404u);
    EXPECT_EQ(get("/user/routines", user.token).body.size(), 1u);
}

TEST_P(RoutineApi, RefusesBadRoutineInput) {
    auto user = sign_up(server());
    // A missing kind gets the same code as an unknown one, and a name of blanks counts as no name.
    // Times must be text with a two-digit hour, so both "9:00" and the number 900 are refused.
    const std::vector<std::pair<json, std::string>> cases = {
        {{{"name", "X"}, {"kind", "lazer"}}, "INVALID_KIND"},
        {{{"name", "X"}}, "INVALID_KIND"},
        {{{"name", " "}, {"kind", "blocked"}}, "INVALID_NAME"},
        {{{"name", "X"}, {"kind", "blocked"}, {"startTime", "9:00"}}, "INVALID_FIELD"},
        {{{"name", "X"}, {"kind", "blocked"}, {"endTime", 900}}, "INVALID_FIELD"},
    };
    for (const auto& [body, code] : cases) {
        SCOPED_TRACE(body.dump());
        auto r = send("POST", "/user/routines", body, user.token);
        EXPECT_EQ(r.status, 400u);
        EXPECT_EQ(r.body["code"], code);
    }
    // A valid routine is needed first, because the kind check must hold for PATCH as well as for
    // creation.
    std::string id = send("POST", "/user/routines", lunch(), user.token).body["id"];
    EXPECT_EQ(send("PATCH", "/user/routines/" + id, {{"kind", "other"}}, user.token).body["code"],
              "INVALID_KIND");
}

// The second user tries to list, change, delete and link the first user's routine. The refusals
// are 404, as for an id that does not exist, and the last check reads the name back to show that
// the PATCH had no effect.
TEST_P(RoutineApi, KeepsEachUsersRoutinesAndLinksToThemselves) {
    auto a = sign_up(server());
    auto b = sign_up(server());
    std::string id = send("POST", "/user/routines", lunch(), a.token).body["id"];
    EXPECT_EQ(get("/user/routines", b.token).body, json::array());
    EXPECT_EQ(send("PATCH", "/user/routines/" + id, {{"name", "Meu"}}, b.token).status, 404u);
    EXPECT_EQ(server().request("DELETE", "/user/routines/" + id, std::nullopt, b.token).status,
              404u);
    EXPECT_EQ(send("POST", "/user/group-routine-mappings",
                   {{"groupName", "Casa"}, {"routineId", id}}, b.token)
                  .status,
              404u);
    EXPECT_EQ(get("/user/routines", a.token).body[0]["name"], "Almoço");
}

// A link is keyed by category name. Posting the same name again points the existing link at the
// other routine and answers 200 with the same link id, where the first post answered 201.
TEST_P(RoutineApi, LinksOneRoutinePerCategoryNameAndUnlinksByEncodedName) {
    auto user = sign_up(server());
    std::string first = send("POST", "/user/routines", lunch(), user.token).body["id"];
    std::string second =
        send("POST", "/user/routines", {{"name", "Noite"}, {"kind", "preference"}}, user.token)
            .body["id"];

    auto made = send("POST", "/user/group-routine-mappings",
                     {{"groupName", "Casa & Lazer"}, {"routineId", first}}, user.token);
    ASSERT_EQ(made.status, 201u) << made.raw;
    EXPECT_EQ(made.body["routine"]["id"], first);
    auto replaced = send("POST", "/user/group-routine-mappings",
                         {{"groupName", "Casa & Lazer"}, {"routineId", second}}, user.token);
    EXPECT_EQ(replaced.status, 200u);
    EXPECT_EQ(replaced.body["id"], made.body["id"]);

    // One entry, not two, and the embedded routine follows the new target along with routineId.
    auto listed = get("/user/group-routine-mappings", user.token);
    ASSERT_EQ(listed.body.size(), 1u);
    EXPECT_EQ(listed.body[0]["routineId"], second);
    EXPECT_EQ(listed.body[0]["routine"]["name"], "Noite");

    // The name is part of the path, so the space is sent as %20 and the ampersand as %26; the
    // server has to decode them to find "Casa & Lazer".
    auto removed = server().request("DELETE", "/user/group-routine-mappings/Casa%20%26%20Lazer",
                                    std::nullopt, user.token);
    EXPECT_EQ(removed.status, 204u);
    EXPECT_EQ(get("/user/group-routine-mappings", user.token).body, json::array());
    // A name without a link answers 404.
    EXPECT_EQ(server()
                  .request("DELETE", "/user/group-routine-mappings/Casa", std::nullopt, user.token)
                  .status,
              404u);
}

TEST_P(RoutineApi, CompletesOnboardingWithTheDayWindowAndBlockedWindowsTogether) {
    auto user = sign_up(server());
    // The routine carries no kind: windows given during onboarding are stored as blocked, which is
    // checked below through the routine list.
    json body = {
        {"dayStartTime", "08:00"},
        {"dayEndTime", "21:00"},
        {"routines",
         json::array({{{"name", "Almoço"}, {"startTime", "12:00"}, {"endTime", "13:00"}}})},
        {"skipped", false}};
    auto r = send("POST", "/user/onboarding/complete", body, user.token);
    ASSERT_EQ(r.status, 200u) << r.raw;
    EXPECT_EQ(r.body["startTime"], "08:00");
    EXPECT_EQ(r.body["endTime"], "21:00");
    EXPECT_TRUE(r.body["onboardingCompletedAt"].is_string());
    auto routines = get("/user/routines", user.token).body;
    ASSERT_EQ(routines.size(), 1u);
    EXPECT_EQ(routines[0]["kind"], "blocked");

    // A fresh user is needed because the first one has already completed onboarding and has a
    // routine stored.
    auto other = sign_up(server());
    // A copy of the accepted body with one end time spoiled, so that value alone causes the
    // refusal. The day window in it is still valid, yet the completion must not be recorded.
    json bad = body;
    bad["routines"][0]["endTime"] = "13h";
    EXPECT_EQ(send("POST", "/user/onboarding/complete", bad, other.token).status, 400u);
    EXPECT_TRUE(get("/user/" + other.id, other.token).body["onboardingCompletedAt"].is_null())
        << "a refused completion changes nothing";
    EXPECT_EQ(get("/user/routines", other.token).body, json::array());
}

// RoutineApi is an alias of the shared fixture, and the tests are registered under the alias, so
// this line must use that same name.
VELMIRANO_ON_EVERY_ENGINE(RoutineApi);

}  // namespace
}  // namespace velmirano::testing
