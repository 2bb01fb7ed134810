// Categories: names unique per user in any letter case, palette colours, one default, and the
// group of their tasks kept in step.
#include "planner_api_fixture.hpp"

namespace velmirano::testing {
namespace {

using CategoryApi = PlannerApiTest;
using nlohmann::json;

// Checks the category endpoints over HTTP, and how their names show up in task groups, tasks and
// schedule slots. Each test signs up its own user, so lists start empty and can be checked by
// position, oldest category first. Ids taken from POST replies or from a task's categoryId drive
// the later PATCH and DELETE calls. After most changes the test reads the data back with a fresh
// GET, so it sees what was stored and not only what the reply claimed.
TEST_P(CategoryApi, CreatesListsInCreationOrderAndDeletes) {
    auto user = sign_up(server());
    auto work = send("POST", "/categories", {{"name", " Trabalho "}}, user.token);
    ASSERT_EQ(work.status, 201u) << work.raw;
    EXPECT_EQ(work.body["name"], "Trabalho");
    EXPECT_EQ(work.body["userId"], user.id);
    EXPECT_TRUE(work.body["color"].is_null());
    EXPECT_EQ(work.body["isDefault"], false);
    auto health = send("POST", "/categories", {{"name", "Saúde"}, {"color", "teal"}}, user.token);
    EXPECT_EQ(health.body["color"], "teal");
    send("POST", "/categories", {{"name", "Ateliê"}}, user.token);

    auto listed = get("/categories", user.token).body;
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0]["name"], "Trabalho");
    EXPECT_EQ(listed[1]["name"], "Saúde");
    EXPECT_EQ(listed[2]["name"], "Ateliê");
    EXPECT_EQ(get("/tasks/groups", user.token).body, json::array({"Trabalho", "Saúde", "Ateliê"}));

    EXPECT_EQ(del("/categories/" + health.body["id"].get<std::string>(), user.token).status, 204u);
    EXPECT_EQ(del("/categories/" + health.body["id"].get<std::string>(), user.token).status, 404u);
    EXPECT_EQ(get("/categories", user.token).body.size(), 2u);
}

// Two names clash when they are equal after trimming and ignoring letter case. The check runs on
// create and on rename alike, and both answer the same 409 message.
TEST_P(CategoryApi, RefusesADuplicateNameInAnyLetterCase) {
    auto user = sign_up(server());
    std::string health = send("POST", "/categories", {{"name", "Saúde"}}, user.token).body["id"];
    std::string work = send("POST", "/categories", {{"name", "Trabalho"}}, user.token).body["id"];

    // The accented letter matters: "SAÚDE" only matches "Saúde" if the comparison also folds Ú to
    // ú, which an ASCII-only lowercase would miss. The last spelling needs both trimming and
    // folding.
    for (const char* name : {"Saúde", "SAÚDE", "  saúde "}) {
        SCOPED_TRACE(name);
        auto r = send("POST", "/categories", {{"name", name}}, user.token);
        EXPECT_EQ(r.status, 409u);
        EXPECT_EQ(r.body["message"], "Já existe uma categoria com esse nome.");
        EXPECT_EQ(r.body["code"], "CATEGORY_NAME_TAKEN");
    }
    auto rename = send("PATCH", "/categories/" + work, {{"name", "saúde"}}, user.token);
    EXPECT_EQ(rename.status, 409u);
    EXPECT_EQ(rename.body["message"], "Já existe uma categoria com esse nome.");
    // Index 1 is the second category created. The refused rename must leave its old name in place.
    EXPECT_EQ(get("/categories", user.token).body[1]["name"], "Trabalho");

    // The duplicate check has to leave out the category being renamed. Otherwise "SAÚDE" would
    // clash with the row's own "Saúde" and answer 409.
    auto recased = send("PATCH", "/categories/" + health, {{"name", "SAÚDE"}}, user.token);
    EXPECT_EQ(recased.status, 200u) << "a category may change the case of its own name";
    EXPECT_EQ(recased.body["name"], "SAÚDE");

    auto other = sign_up(server());
    EXPECT_EQ(send("POST", "/categories", {{"name", "Saúde"}}, other.token).status, 201u)
        << "names are unique per user only";
}

// No category is created explicitly here: naming a group on a new task makes one, and its id comes
// back as the task's categoryId. "Saude" and "saude" land in the same category, so one rename has
// to reach both tasks.
TEST_P(CategoryApi, RenamingRenamesTheGroupOfItsTasksTogether) {
    auto user = sign_up(server());
    auto first = create_task(user.token, {{"title", "Correr"}, {"group", "Saude"}});
    std::string second = task_id(user.token, "Alongar", "saude");
    std::string other = task_id(user.token, "Ler", "Estudo");
    std::string id = first["categoryId"];

    auto r = send("PATCH", "/categories/" + id, {{"name", "Saúde e corpo"}}, user.token);
    ASSERT_EQ(r.status, 200u) << r.raw;
    EXPECT_EQ(listed_task(user.token, first["id"])["group"], "Saúde e corpo");
    EXPECT_EQ(listed_task(user.token, second)["group"], "Saúde e corpo");
    // The group text and the nested category object are two views of the same name, and both must
    // show the new one.
    EXPECT_EQ(listed_task(user.token, second)["category"]["name"], "Saúde e corpo");
    // A task of another category keeps its group, so the rename must be limited to the tasks of
    // this category.
    EXPECT_EQ(listed_task(user.token, other)["group"], "Estudo");
}

TEST_P(CategoryApi, TakesOnlyPaletteColoursAndOneDefault) {
    auto user = sign_up(server());
    std::string a =
        send("POST", "/categories", {{"name", "A"}, {"isDefault", true}}, user.token).body["id"];
    std::string b = send("POST", "/categories", {{"name", "B"}}, user.token).body["id"];

    for (const char* color :
         {"blue", "green", "purple", "orange", "pink", "indigo", "teal", "red", "yellow", "cyan"})
        EXPECT_EQ(send("PATCH", "/categories/" + b, {{"color", color}}, user.token).body["color"],
                  color);
    // An explicit null clears the colour. That differs from leaving the key out, which is no
    // change at all.
    EXPECT_TRUE(send("PATCH", "/categories/" + b, {{"color", nullptr}}, user.token)
                    .body["color"]
                    .is_null());
    // One case for each way to miss the palette: an unknown name, a known name in the wrong case,
    // a hex value and a value that is not a string. Matching is therefore exact, unlike for
    // category names.
    for (const json& bad : {json("gray"), json("Blue"), json("#3b82f6"), json(3)}) {
        SCOPED_TRACE(bad.dump());
        auto r = send("PATCH", "/categories/" + b, {{"color", bad}}, user.token);
        EXPECT_EQ(r.status, 400u);
    }
    EXPECT_EQ(send("PATCH", "/categories/" + b, {{"color", "gray"}}, user.token).body["code"],
              "INVALID_COLOR");
    // The refused create must store nothing. The name "C" is used again further down, and a
    // leftover row would turn that create into a 409.
    EXPECT_EQ(send("POST", "/categories", {{"name", "C"}, {"color", "magenta"}}, user.token).status,
              400u);

    // A was created as the default, so moving the flag to B has to change two rows. The list is in
    // creation order, so index 0 is A and index 1 is B.
    auto made_default = send("PATCH", "/categories/" + b, {{"isDefault", true}}, user.token);
    EXPECT_EQ(made_default.body["isDefault"], true);
    auto listed = get("/categories", user.token).body;
    EXPECT_EQ(listed[0]["isDefault"], false) << "setting a default clears the old one";
    EXPECT_EQ(listed[1]["isDefault"], true);
    // Switching the flag off leaves the user with no default at all; it does not fall back to A.
    send("PATCH", "/categories/" + b, {{"isDefault", false}}, user.token);
    for (const auto& c : get("/categories", user.token).body) EXPECT_EQ(c["isDefault"], false);
    auto c = send("POST", "/categories", {{"name", "C"}, {"isDefault", true}}, user.token);
    EXPECT_EQ(c.body["isDefault"], true);
    // A PATCH with no fields is refused with its own code instead of answering 200 for doing
    // nothing.
    EXPECT_EQ(send("PATCH", "/categories/" + a, json::object(), user.token).body["code"],
              "NO_CHANGES");
    // The name is trimmed before it is checked, so a single space counts as empty.
    EXPECT_EQ(send("POST", "/categories", {{"name", " "}}, user.token).body["code"],
              "INVALID_NAME");
}

TEST_P(CategoryApi, DeletingLeavesTasksTheirGroupWithoutTheLink) {
    auto user = sign_up(server());
    auto task = create_task(user.token, {{"title", "Varrer"}, {"group", "Casa"}});
    // The slot is linked through its type: "casa" finds the category "Casa" that the task above
    // created, again ignoring case.
    auto standalone = create_schedule(user.token, {{"title", "Faxina"},
                                                   {"type", "casa"},
                                                   {"startTime", "2030-01-07T12:00:00Z"},
                                                   {"endTime", "2030-01-07T13:00:00Z"}});
    EXPECT_EQ(standalone["categoryId"], task["categoryId"])
        << "a standalone slot whose type names a category";
    EXPECT_EQ(standalone["category"]["name"], "Casa");

    EXPECT_EQ(del("/categories/" + task["categoryId"].get<std::string>(), user.token).status, 204u);
    auto kept = listed_task(user.token, task["id"]);
    // The group is text kept on the task itself, so it outlives the category; only the link
    // becomes null.
    EXPECT_EQ(kept["group"], "Casa");
    EXPECT_TRUE(kept["categoryId"].is_null());
    auto slot = get("/schedules", user.token).body[0];
    EXPECT_TRUE(slot["categoryId"].is_null());
    EXPECT_TRUE(slot["category"].is_null());
    // The groups endpoint lists categories, not the text on tasks. It is empty here although a
    // task still says "Casa".
    EXPECT_EQ(get("/tasks/groups", user.token).body, json::array());

    // Naming the group again makes a new category, and the task that kept the name joins it.
    auto again = create_task(user.token, {{"title", "Lavar"}, {"group", "Casa"}});
    EXPECT_EQ(listed_task(user.token, task["id"])["categoryId"], again["categoryId"]);
}

TEST_P(CategoryApi, KeepsEachUsersCategoriesToThemselves) {
    auto a = sign_up(server());
    auto b = sign_up(server());
    std::string id = send("POST", "/categories", {{"name", "Minha"}}, a.token).body["id"];
    EXPECT_EQ(get("/categories", b.token).body, json::array());
    // Another user's category answers 404, just like an id that was already deleted, so the reply
    // does not reveal that the id exists.
    EXPECT_EQ(send("PATCH", "/categories/" + id, {{"name", "Tomada"}}, b.token).status, 404u);
    EXPECT_EQ(send("PATCH", "/categories/" + id, {{"isDefault", true}}, b.token).status, 404u);
    EXPECT_EQ(del("/categories/" + id, b.token).status, 404u);
    // Read again as the owner, since a 404 alone would not prove that the refused rename, default
    // change and delete left the row untouched.
    auto mine = get("/categories", a.token).body;
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["name"], "Minha");
    EXPECT_EQ(mine[0]["isDefault"], false);
}

VELMIRANO_ON_EVERY_ENGINE(CategoryApi);

}  // namespace
}  // namespace velmirano::testing
