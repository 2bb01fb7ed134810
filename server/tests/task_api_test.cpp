// Tasks: creation, listing, status, changes, deletion and the all-or-nothing batches.
#include "planner_api_fixture.hpp"

namespace velmirano::testing {
namespace {

using TaskApi = PlannerApiTest;
using nlohmann::json;

// The new user owns nothing yet, so the exact counts and whole-list comparisons below hold. The
// three tasks cover a fully filled one, one with padded title and other letter case in its group,
// and one with an empty group.
TEST_P(TaskApi, CreatesTasksInRequestOrderAndTheirCategoriesOnFirstUse) {
    auto user = sign_up(server());
    auto made = create_tasks(
        user.token,
        json::array({{{"title", "Ler capítulo"},
                      {"group", "Estudo"},
                      {"type", "standard"},
                      {"estimate", 45},
                      {"status", "ToDo"}},
                     {{"title", " Responder e-mail "}, {"group", "ESTUDO"}, {"type", "quick"}},
                     {{"title", "Solta"}, {"group", ""}}}));
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]["title"], "Ler capítulo");
    EXPECT_EQ(made[1]["title"], "Responder e-mail") << "titles are trimmed";
    EXPECT_EQ(made[0]["userId"], user.id);
    EXPECT_EQ(made[0]["estimate"], 45);
    EXPECT_TRUE(made[1]["estimate"].is_null());
    EXPECT_EQ(made[1]["type"], "quick");
    EXPECT_EQ(made[2]["type"], "standard") << "the default type";
    EXPECT_EQ(made[0]["status"], "ToDo");
    EXPECT_TRUE(made[0]["conclusionDate"].is_null());
    EXPECT_TRUE(made[0]["createdAt"].get<std::string>().ends_with("Z"));

    // A new group name becomes a category with its first task; another letter case is the same one.
    ASSERT_TRUE(made[0]["categoryId"].is_string());
    // "Estudo" and "ESTUDO" must meet in one category although both arrive in the same request, so
    // the second task has to see the category that the first one made.
    EXPECT_EQ(made[1]["categoryId"], made[0]["categoryId"]);
    EXPECT_EQ(made[1]["group"], "Estudo") << "the group takes the category's own spelling";
    EXPECT_EQ(made[0]["category"]["name"], "Estudo");
    EXPECT_TRUE(made[0]["category"]["color"].is_null());
    EXPECT_TRUE(made[2]["categoryId"].is_null());
    // For a task without a group the key itself is absent, unlike categoryId, which is checked for
    // null.
    EXPECT_FALSE(made[2].contains("category"));
    auto categories = get("/categories", user.token).body;
    // Two tasks named a group and one left it empty, so exactly one category may exist. A
    // case-sensitive match would give two.
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0]["id"], made[0]["categoryId"]);
    EXPECT_EQ(get("/tasks/groups", user.token).body, json::array({"Estudo"}));

    auto listed = get("/tasks", user.token);
    ASSERT_EQ(listed.status, 200u);
    ASSERT_EQ(listed.body.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(listed.body[i]["id"], made[i]["id"]) << "creation order";
        // The plain listing carries no schedule key at all; that belongs to /tasks/schedules,
        // tested further down.
        EXPECT_FALSE(listed.body[i].contains("schedule"));
    }
}

TEST_P(TaskApi, RefusesBadTaskInputWithoutCreatingAny) {
    auto user = sign_up(server());
    json good = {{"title", "Boa"}, {"group", "Casa"}};
    // Nearly every case puts the valid task first and the bad entry second. A server that stored
    // tasks while still checking the list would leave "Boa" behind, and the empty-list check after
    // the loop would catch it. The estimates 0 and 1441 are numbers outside the range, while "30"
    // is text and so fails on its type with another code. The last two cases break the envelope:
    // an object in place of the array, then no "tasks" key.
    const std::vector<std::pair<json, std::string>> cases = {
        {{{"tasks", json::array({good, {{"group", "Casa"}}})}}, "INVALID_TITLE"},
        {{{"tasks", json::array({good, {{"title", "   "}}})}}, "INVALID_TITLE"},
        {{{"tasks", json::array({good, {{"title", "X"}, {"type", "urgent"}}})}}, "INVALID_TYPE"},
        {{{"tasks", json::array({good, {{"title", "X"}, {"estimate", 0}}})}}, "INVALID_ESTIMATE"},
        {{{"tasks", json::array({good, {{"title", "X"}, {"estimate", 1441}}})}},
         "INVALID_ESTIMATE"},
        {{{"tasks", json::array({good, {{"title", "X"}, {"estimate", "30"}}})}}, "INVALID_FIELD"},
        {{{"tasks", json::array({good, {{"title", "X"}, {"status", "Done"}}})}}, "INVALID_STATUS"},
        {{{"tasks", json::array({good, "texto"})}}, "INVALID_FIELD"},
        {{{"tasks", good}}, "INVALID_FIELD"},
        {json::object(), "MISSING_FIELD"},
    };
    for (const auto& [body, code] : cases) {
        // Adds the request body to a failure message, since all cases share the same three
        // expectations.
        SCOPED_TRACE(body.dump());
        auto r = send("POST", "/tasks", body, user.token);
        EXPECT_EQ(r.status, 400u);
        EXPECT_EQ(r.body["code"], code);
        EXPECT_TRUE(r.body["message"].is_string());
    }
    // The body is cut off inside the array. It goes through request_raw() because request()
    // serialises a json value and so cannot send broken JSON.
    auto malformed = server().request_raw("POST", "/tasks", "{\"tasks\": [",
                                          {{"Authorization", "Bearer " + user.token}});
    EXPECT_EQ(malformed.status, 400u);
    // One look covers all eleven refusals above, the ten cases and the malformed body: none may
    // have left a task, nor the "Casa" category that the valid entry would have made.
    EXPECT_EQ(get("/tasks", user.token).body, json::array());
    EXPECT_EQ(get("/categories", user.token).body, json::array())
        << "no category from a refused request";
    EXPECT_EQ(get("/tasks", "").status, 401u);
}

TEST_P(TaskApi, CompletingStampsTheConclusionAndReopeningClearsIt) {
    auto user = sign_up(server());
    std::string id = task_id(user.token, "Caminhar", "Saúde");
    auto done = send("PATCH", "/tasks/" + id, {{"status", "Completed"}}, user.token);
    ASSERT_EQ(done.status, 200u) << done.raw;
    EXPECT_EQ(done.body["id"], id);
    EXPECT_EQ(done.body["title"], "Caminhar");
    EXPECT_EQ(done.body["group"], "Saúde");
    EXPECT_EQ(done.body["status"], "Completed");
    EXPECT_FALSE(done.body.contains("estimate")) << "a missing estimate is left out, never null";
    std::string stamp = done.body["conclusionDate"];
    EXPECT_TRUE(stamp.ends_with("Z"));
    // Reads the task back from the server, so the change is shown to be stored and not just echoed
    // in the PATCH reply.
    EXPECT_TRUE(listed_task(user.token, id)["completed"].get<bool>());

    auto again = send("PATCH", "/tasks/" + id, {{"status", "Completed"}}, user.token);
    EXPECT_EQ(again.body["conclusionDate"], stamp) << "completing twice keeps the first moment";

    auto reopened = send("PATCH", "/tasks/" + id, {{"status", "ToDo"}}, user.token);
    EXPECT_EQ(reopened.body["status"], "ToDo");
    EXPECT_TRUE(reopened.body["conclusionDate"].is_null());
    EXPECT_EQ(send("PATCH", "/tasks/" + id, {{"status", "InProgress"}}, user.token).body["status"],
              "InProgress");

    // An unknown status word and a missing status are told apart by their codes, while a valid
    // status for an id that matches no task answers 404.
    EXPECT_EQ(send("PATCH", "/tasks/" + id, {{"status", "Feita"}}, user.token).body["code"],
              "INVALID_STATUS");
    EXPECT_EQ(send("PATCH", "/tasks/" + id, json::object(), user.token).body["code"],
              "MISSING_FIELD");
    EXPECT_EQ(send("PATCH", "/tasks/00000000-0000-4000-8000-000000000000", {{"status", "ToDo"}},
                   user.token)
                  .status,
              404u);
}

// A task holds both a group name and a categoryId, and a change to either must carry the other
// along. The test moves one task from "Trabalho" to "Casa", back by id, then to no category in
// both possible ways, and ends with it unlinked.
TEST_P(TaskApi, ChangesKeepGroupAndCategoryInStep) {
    auto user = sign_up(server());
    auto task =
        create_task(user.token, {{"title", "Relatório"}, {"group", "Trabalho"}, {"estimate", 30}});
    std::string id = task["id"];
    std::string work = task["categoryId"];
    // Each call sends only the fields under test to the same task, so whatever the body leaves out
    // has to stay as it was.
    auto put = [&](const json& body) { return send("PUT", "/tasks/" + id, body, user.token); };

    auto renamed = put({{"title", "Relatório final"}});
    ASSERT_EQ(renamed.status, 200u) << renamed.raw;
    EXPECT_EQ(renamed.body["title"], "Relatório final");
    // The body named only the title, so the category must survive the change.
    EXPECT_EQ(renamed.body["categoryId"], work);
    EXPECT_TRUE(renamed.body.contains("schedule"));

    auto moved = put({{"group", "Casa"}});
    EXPECT_EQ(moved.body["group"], "Casa");
    ASSERT_TRUE(moved.body["categoryId"].is_string()) << "a new group name makes its category";
    // The id has to change along with the name; renaming the old category in place would keep the
    // id and fail here.
    EXPECT_NE(moved.body["categoryId"], work);
    EXPECT_EQ(moved.body["category"]["name"], "Casa");

    auto by_id = put({{"categoryId", work}});
    EXPECT_EQ(by_id.body["categoryId"], work);
    EXPECT_EQ(by_id.body["group"], "Trabalho") << "the id brings the category's name";

    auto none = put({{"group", ""}});
    EXPECT_TRUE(none.body["categoryId"].is_null());
    EXPECT_EQ(none.body["group"], "");
    EXPECT_FALSE(none.body.contains("category"));
    // Links the task again first. It is already unlinked at this point, so without this step the
    // null below would change nothing and prove nothing.
    put({{"categoryId", work}});
    auto unlinked = put({{"categoryId", nullptr}});
    EXPECT_TRUE(unlinked.body["categoryId"].is_null());
    EXPECT_EQ(unlinked.body["group"], "");

    auto sized = put({{"estimate", 5}, {"type", "quick"}});
    EXPECT_EQ(sized.body["estimate"], 5);
    EXPECT_EQ(sized.body["type"], "quick");
    // An explicit null clears the estimate of 5 set just above, whereas a field left out of the
    // body keeps its value.
    EXPECT_TRUE(put({{"estimate", nullptr}}).body["estimate"].is_null());

    // The three refusals differ: an empty body has nothing to change, an empty title is invalid,
    // and an unknown category id is not found.
    EXPECT_EQ(put(json::object()).body["code"], "NO_CHANGES");
    EXPECT_EQ(put({{"title", ""}}).body["code"], "INVALID_TITLE");
    EXPECT_EQ(put({{"categoryId", "00000000-0000-4000-8000-000000000000"}}).status, 404u);
    EXPECT_EQ(listed_task(user.token, id)["title"], "Relatório final") << "refusals change nothing";
    // The task belongs to no category by now, yet both names are still listed, in the order they
    // were made. A group therefore outlives its last task.
    EXPECT_EQ(get("/tasks/groups", user.token).body, json::array({"Trabalho", "Casa"}));
}

// The tasks are made in the order planned, loose, done, and the indexes below rely on the listing
// keeping that order.
TEST_P(TaskApi, ListsEachTaskWithItsCurrentScheduleAndFiltersPending) {
    auto user = sign_up(server());
    std::string planned = task_id(user.token, "Planejada");
    std::string loose = task_id(user.token, "Solta");
    std::string done = task_id(user.token, "Feita");
    send("PATCH", "/tasks/" + done, {{"status", "Completed"}}, user.token);
    auto slot = create_schedule(user.token, {{"taskId", planned},
                                             {"startTime", "2030-01-07T12:00:00.000Z"},
                                             {"endTime", "2030-01-07T12:30:00.000Z"}});

    auto all = get("/tasks/schedules", user.token).body;
    ASSERT_EQ(all.size(), 3u);
    // The first task carries its slot inline. The times sent as startTime and endTime come back as
    // startDate and endDate.
    EXPECT_EQ(all[0]["schedule"]["id"], slot["id"]);
    EXPECT_EQ(all[0]["schedule"]["startDate"], "2030-01-07T12:00:00.000Z");
    EXPECT_EQ(all[0]["schedule"]["endDate"], "2030-01-07T12:30:00.000Z");
    EXPECT_TRUE(all[1]["schedule"].is_null());
    EXPECT_TRUE(all[1].contains("schedule"));

    // The filter drops the completed task, taking three entries to two. The unscheduled one stays,
    // so pending is about status and not about having a slot.
    auto pending = get("/tasks/schedules?pendingOnly=true", user.token).body;
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0]["id"], planned);
    EXPECT_EQ(pending[1]["id"], loose);
}

TEST_P(TaskApi, DeletingATaskTakesItsSchedulesWithIt) {
    auto user = sign_up(server());
    std::string id = task_id(user.token, "Efêmera");
    create_schedule(user.token, {{"taskId", id},
                                 {"startTime", "2030-01-07T12:00:00Z"},
                                 {"endTime", "2030-01-07T13:00:00Z"}});
    // This schedule has a title and no taskId. It is the control: deleting the task must remove
    // the linked schedule and leave this one.
    auto standalone = create_schedule(user.token, {{"title", "Dentista"},
                                                   {"startTime", "2030-01-07T14:00:00Z"},
                                                   {"endTime", "2030-01-07T15:00:00Z"}});
    EXPECT_EQ(del("/tasks/" + id, user.token).status, 204u);
    // Deleting the same id again finds nothing and answers 404, not a second 204.
    EXPECT_EQ(del("/tasks/" + id, user.token).status, 404u);
    auto schedules = get("/schedules", user.token).body;
    ASSERT_EQ(schedules.size(), 1u);
    EXPECT_EQ(schedules[0]["id"], standalone["id"]);
}

TEST_P(TaskApi, BatchUpdatesAllOrNothing) {
    auto user = sign_up(server());
    std::string a = task_id(user.token, "A");
    std::string b = task_id(user.token, "B");
    // Each entry changes different fields of its own task, and the replies are read by index, so
    // they have to come in request order.
    auto r =
        send("POST", "/tasks/batch/update",
             {{"updates", json::array({{{"id", a}, {"title", "A2"}, {"group", "Casa"}},
                                       {{"id", b}, {"estimate", 15}, {"status", "Completed"}}})}},
             user.token);
    ASSERT_EQ(r.status, 200u) << r.raw;
    ASSERT_EQ(r.body.size(), 2u);
    EXPECT_EQ(r.body[0]["title"], "A2");
    EXPECT_EQ(r.body[0]["group"], "Casa");
    EXPECT_EQ(r.body[1]["estimate"], 15);
    EXPECT_TRUE(r.body[1]["conclusionDate"].is_string());

    // The first entry is valid and would both rename the task and create "Rua"; only the second,
    // with an unknown id, fails. Reversed, the batch could stop before changing anything and the
    // rollback would go untested.
    auto refused =
        send("POST", "/tasks/batch/update",
             {{"updates",
               json::array({{{"id", a}, {"title", "A3"}, {"group", "Rua"}},
                            {{"id", "00000000-0000-4000-8000-000000000000"}, {"title", "?"}}})}},
             user.token);
    EXPECT_EQ(refused.status, 404u);
    EXPECT_EQ(listed_task(user.token, a)["title"], "A2") << "the first change was rolled back";
    EXPECT_EQ(get("/tasks/groups", user.token).body, json::array({"Casa"}))
        << "and so was its new category";

    // An entry without an id cannot be matched to a task, and one with nothing but an id has
    // nothing to apply. Each gets its own code.
    EXPECT_EQ(send("POST", "/tasks/batch/update",
                   {{"updates", json::array({{{"title", "sem id"}}})}}, user.token)
                  .body["code"],
              "MISSING_FIELD");
    EXPECT_EQ(
        send("POST", "/tasks/batch/update", {{"updates", json::array({{{"id", a}}})}}, user.token)
            .body["code"],
        "NO_CHANGES");
}

TEST_P(TaskApi, BatchDeletesAllOrNothing) {
    auto user = sign_up(server());
    std::string a = task_id(user.token, "A");
    std::string b = task_id(user.token, "B");
    std::string c = task_id(user.token, "C");
    // A real id comes before the unknown one, so a server that deletes as it goes would leave two
    // tasks instead of three.
    auto refused =
        send("POST", "/tasks/batch/delete",
             {{"ids", json::array({a, "00000000-0000-4000-8000-000000000000"})}}, user.token);
    EXPECT_EQ(refused.status, 404u);
    EXPECT_EQ(get("/tasks", user.token).body.size(), 3u);
    // The 7 is not a string, so the request is malformed and answers 400, unlike the well-formed
    // but unknown id above.
    EXPECT_EQ(
        send("POST", "/tasks/batch/delete", {{"ids", json::array({a, 7})}}, user.token).status,
        400u);
    // Task a is named twice and the batch still succeeds. If the repeat were looked up again after
    // the first deletion, it would be missing and the whole batch would be refused.
    EXPECT_EQ(
        send("POST", "/tasks/batch/delete", {{"ids", json::array({a, b, a})}}, user.token).status,
        204u);
    auto left = get("/tasks", user.token).body;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["id"], c);
}

// Another user's task answers 404 on every route tried here, the same as an id that does not
// exist, so the reply does not give away that the task is there.
TEST_P(TaskApi, KeepsEachUsersTasksToThemselves) {
    auto a = sign_up(server());
    auto b = sign_up(server());
    auto task = create_task(a.token, {{"title", "Segredo"}, {"group", "Pessoal"}});
    std::string id = task["id"];
    std::string category = task["categoryId"];

    EXPECT_EQ(get("/tasks", b.token).body, json::array());
    EXPECT_EQ(get("/tasks/schedules", b.token).body, json::array());
    EXPECT_EQ(get("/tasks/groups", b.token).body, json::array());
    EXPECT_EQ(send("PATCH", "/tasks/" + id, {{"status", "Completed"}}, b.token).status, 404u);
    EXPECT_EQ(send("PUT", "/tasks/" + id, {{"title", "Meu"}}, b.token).status, 404u);
    EXPECT_EQ(del("/tasks/" + id, b.token).status, 404u);
    EXPECT_EQ(send("POST", "/tasks/batch/update",
                   {{"updates", json::array({{{"id", id}, {"title", "Meu"}}})}}, b.token)
                  .status,
              404u);
    EXPECT_EQ(send("POST", "/tasks/batch/delete", {{"ids", json::array({id})}}, b.token).status,
              404u);

    // B cannot borrow A's category by id; B's own task of the same name gets B's own category.
    EXPECT_EQ(send("POST", "/tasks",
                   {{"tasks", json::array({{{"title", "X"}, {"categoryId", category}}})}}, b.token)
                  .status,
              404u);
    auto own = create_task(b.token, {{"title", "Meu"}, {"group", "Pessoal"}});
    // Category names are matched within one user's own: both have "Pessoal", under two different
    // ids.
    EXPECT_NE(own["categoryId"], category);

    // Reads with the owner's token, because the 404 replies alone would not show that the refused
    // changes and deletions had no effect.
    auto still = listed_task(a.token, id);
    EXPECT_EQ(still["title"], "Segredo");
    EXPECT_EQ(still["status"], "ToDo");
}

// TEST_P bodies run only through an instantiation that supplies their parameter, so a test added
// to this file needs no registration of its own.
VELMIRANO_ON_EVERY_ENGINE(TaskApi);

}  // namespace
}  // namespace velmirano::testing
