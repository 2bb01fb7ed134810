// Schedules: standalone and task slots, one current slot per task, date changes and batches.
#include "planner_api_fixture.hpp"

namespace velmirano::testing {
namespace {

using ScheduleApi = PlannerApiTest;
using nlohmann::json;

// Builds the startTime and endTime pair that creation takes. Updates use startDate and endDate
// instead, so this does not serve for them. Nothing is checked here, which lets the refusal tests
// build bad slots, and callers may add a taskId to the result.
json slot(const std::string& start, const std::string& end) {
    return {{"startTime", start}, {"endTime", end}};
}

// Creation takes any valid offset, while answers are in UTC with three decimals: 09:00-03:00
// becomes 12:00:00.000Z, and the half second in the end time is kept.
TEST_P(ScheduleApi, CreatesStandaloneAndTaskSlotsInUtcWithMilliseconds) {
    auto user = sign_up(server());
    auto event = send("POST", "/schedules",
                      {{"startTime", "2030-01-07T09:00:00-03:00"},
                       {"endTime", "2030-01-07T10:30:00.500-03:00"},
                       {"title", "Dentista"},
                       {"type", "Saúde"}},
                      user.token);
    ASSERT_EQ(event.status, 201u) << event.raw;
    EXPECT_EQ(event.body["startDate"], "2030-01-07T12:00:00.000Z");
    EXPECT_EQ(event.body["endDate"], "2030-01-07T13:30:00.500Z");
    EXPECT_EQ(event.body["title"], "Dentista");
    EXPECT_EQ(event.body["type"], "Saúde");
    EXPECT_TRUE(event.body["taskId"].is_null());
    EXPECT_TRUE(event.body["categoryId"].is_null()) << "no category has that name";
    EXPECT_EQ(event.body["isCanceled"], false);
    EXPECT_EQ(event.body["userId"], user.id);

    // Giving the task a group gives it a category, which its slot then takes over without the
    // request naming one.
    auto task = create_task(user.token, {{"title", "Estudar"}, {"group", "Estudo"}});
    // Created after the event but a day earlier, so the listing check below can tell start order
    // from creation order.
    auto tied = create_schedule(user.token, {{"taskId", task["id"]},
                                             {"startTime", "2030-01-06T12:00:00Z"},
                                             {"endTime", "2030-01-06T13:00:00Z"},
                                             {"title", ""}});
    EXPECT_EQ(tied["taskId"], task["id"]);
    EXPECT_TRUE(tied["title"].is_null()) << "an empty title is no title";
    EXPECT_EQ(tied["categoryId"], task["categoryId"])
        << "a task's slot carries the task's category";
    EXPECT_EQ(tied["category"]["name"], "Estudo");

    auto all = get("/schedules", user.token).body;
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["id"], tied["id"]) << "listed by start";
    EXPECT_EQ(all[1]["id"], event.body["id"]);
}

// A task has one current slot, so a second creation takes the place of the first instead of adding
// to it. The old id then answers 404 on update, which shows that the slot is gone and not just
// left out of the list.
TEST_P(ScheduleApi, ANewSlotForATaskReplacesItsCurrentOne) {
    auto user = sign_up(server());
    std::string id = task_id(user.token, "Uma vez só");
    auto first = create_schedule(user.token, {{"taskId", id},
                                              {"startTime", "2030-01-07T12:00:00Z"},
                                              {"endTime", "2030-01-07T13:00:00Z"}});
    auto second = create_schedule(user.token, {{"taskId", id},
                                               {"startTime", "2030-01-08T12:00:00Z"},
                                               {"endTime", "2030-01-08T13:00:00Z"}});
    auto all = get("/schedules", user.token).body;
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]["id"], second["id"]);
    EXPECT_EQ(listed_task(user.token, id)["schedule"]["id"], second["id"]);
    EXPECT_EQ(send("PUT", "/schedules/" + first["id"].get<std::string>(),
                   {{"endDate", "2030-01-07T14:00:00Z"}}, user.token)
                  .status,
              404u);
}

TEST_P(ScheduleApi, RefusesEmptyOrInvertedSlotsAndBadDates) {
    auto user = sign_up(server());
    // A slot must end after it starts, so equal times are refused like inverted ones. "2030-01-07
    // 12:00" lacks the T, the seconds and the offset. In UTC, 0000-01-01T00:00+01:00 falls an hour
    // before year 0000, and 9999-12-31T23:30-01:00 falls half an hour into year 10000.
    const std::vector<std::pair<json, std::string>> cases = {
        {slot("2030-01-07T12:00:00Z", "2030-01-07T12:00:00Z"), "INVALID_RANGE"},
        {slot("2030-01-07T12:00:00Z", "2030-01-07T11:00:00Z"), "INVALID_RANGE"},
        {slot("2030-01-07 12:00", "2030-01-07T13:00:00Z"), "INVALID_DATE"},
        {slot("amanhã", "2030-01-07T13:00:00Z"), "INVALID_DATE"},
        // Offsets no zone has, and moments that fall outside years 0000–9999 once in UTC.
        {slot("2030-01-07T12:00:00+99:99", "2030-01-07T13:00:00Z"), "INVALID_DATE"},
        {slot("2030-01-07T12:00:00-14:30", "2030-01-07T13:00:00Z"), "INVALID_DATE"},
        {slot("0000-01-01T00:00:00+01:00", "2030-01-07T13:00:00Z"), "INVALID_DATE"},
        {slot("2030-01-07T12:00:00Z", "9999-12-31T23:30:00-01:00"), "INVALID_DATE"},
        {{{"startTime", "2030-01-07T12:00:00Z"}}, "MISSING_FIELD"},
        {{{"startTime", 1700000000}, {"endTime", "2030-01-07T13:00:00Z"}}, "INVALID_FIELD"},
    };
    // These are expectations, not assertions, so one failing case does not hide the others, and
    // the trace prints the body at fault.
    for (const auto& [body, code] : cases) {
        SCOPED_TRACE(body.dump());
        auto r = send("POST", "/schedules", body, user.token);
        EXPECT_EQ(r.status, 400u);
        EXPECT_EQ(r.body["code"], code);
    }
    // The id is well formed but belongs to no task, so the answer is 404 and not a 400 about the
    // field.
    auto unknown_task = slot("2030-01-07T12:00:00Z", "2030-01-07T13:00:00Z");
    unknown_task["taskId"] = "00000000-0000-4000-8000-000000000000";
    EXPECT_EQ(send("POST", "/schedules", unknown_task, user.token).status, 404u);
    // None of the refused requests may leave a slot behind.
    EXPECT_EQ(get("/schedules", user.token).body, json::array());
}

// An update may carry either end or both; the missing one keeps its stored value, and the range
// check applies to the resulting pair.
TEST_P(ScheduleApi, MovesAndDeletesASlot) {
    auto user = sign_up(server());
    std::string id =
        create_schedule(user.token, slot("2030-01-07T12:00:00Z", "2030-01-07T13:00:00Z"))["id"];
    auto later_end =
        send("PUT", "/schedules/" + id, {{"endDate", "2030-01-07T13:30:00.000Z"}}, user.token);
    ASSERT_EQ(later_end.status, 200u) << later_end.raw;
    EXPECT_EQ(later_end.body["startDate"], "2030-01-07T12:00:00.000Z");
    EXPECT_EQ(later_end.body["endDate"], "2030-01-07T13:30:00.000Z");
    // The new start lies after the old end of 13:30Z the day before, so both ends have to be
    // applied before the range is checked.
    auto moved =
        send("PUT", "/schedules/" + id,
             {{"startDate", "2030-01-08T09:00:00-03:00"}, {"endDate", "2030-01-08T10:00:00-03:00"}},
             user.token);
    EXPECT_EQ(moved.body["startDate"], "2030-01-08T12:00:00.000Z");

    // The stored end is 10:00-03:00, which is 13:00Z. The new start equals it, and the slot would
    // have no length.
    EXPECT_EQ(send("PUT", "/schedules/" + id, {{"startDate", "2030-01-08T13:00:00Z"}}, user.token)
                  .body["code"],
              "INVALID_RANGE")
        << "a start moved past the end";
    // A body without either date is refused instead of being accepted as an update that does
    // nothing.
    EXPECT_EQ(send("PUT", "/schedules/" + id, json::object(), user.token).body["code"],
              "NO_CHANGES");
    // Neither refused update may have touched the stored start.
    EXPECT_EQ(get("/schedules", user.token).body[0]["startDate"], "2030-01-08T12:00:00.000Z");

    EXPECT_EQ(del("/schedules/" + id, user.token).status, 204u);
    EXPECT_EQ(del("/schedules/" + id, user.token).status, 404u);
    EXPECT_EQ(get("/schedules", user.token).body, json::array());
}

// Creation, update and delete batches each run once with good entries and once with a good entry
// beside a bad one. After each refusal the stored slots are read again to show that the good entry
// was not applied either.
TEST_P(ScheduleApi, BatchesAreAllOrNothing) {
    auto user = sign_up(server());
    std::string task = task_id(user.token, "Com hora");
    auto made =
        send("POST", "/schedules/batch",
             {{"schedules", json::array({slot("2030-01-07T12:00:00Z", "2030-01-07T13:00:00Z"),
                                         {{"taskId", task},
                                          {"startTime", "2030-01-07T14:00:00Z"},
                                          {"endTime", "2030-01-07T15:00:00Z"}}})}},
             user.token);
    ASSERT_EQ(made.status, 201u) << made.raw;
    ASSERT_EQ(made.body.size(), 2u);
    // Answers come in request order, so index 0 is the standalone slot and index 1 the task's.
    std::string a = made.body[0]["id"];
    std::string b = made.body[1]["id"];
    EXPECT_EQ(made.body[1]["taskId"], task);

    // The first entry is valid on its own; the unknown task in the second makes the whole batch
    // fail, and the count stays at two.
    auto refused =
        send("POST", "/schedules/batch",
             {{"schedules", json::array({slot("2030-01-09T12:00:00Z", "2030-01-09T13:00:00Z"),
                                         {{"taskId", "00000000-0000-4000-8000-000000000000"},
                                          {"startTime", "2030-01-09T14:00:00Z"},
                                          {"endTime", "2030-01-09T15:00:00Z"}}})}},
             user.token);
    EXPECT_EQ(refused.status, 404u);
    EXPECT_EQ(get("/schedules", user.token).body.size(), 2u);

    // Each entry moves a different end, leaving 11:00–13:00 for the first slot and 14:00–16:00 for
    // the second.
    auto moved =
        send("POST", "/schedules/batch/update",
             {{"updates", json::array({{{"id", a}, {"startDate", "2030-01-07T11:00:00Z"}},
                                       {{"id", b}, {"endDate", "2030-01-07T16:00:00Z"}}})}},
             user.token);
    ASSERT_EQ(moved.status, 200u) << moved.raw;
    EXPECT_EQ(moved.body[0]["startDate"], "2030-01-07T11:00:00.000Z");
    EXPECT_EQ(moved.body[1]["endDate"], "2030-01-07T16:00:00.000Z");
    // The second entry would end at 13:00, before its 14:00 start. The first entry's move to 10:00
    // is valid, but it must be undone with it.
    auto bad_move =
        send("POST", "/schedules/batch/update",
             {{"updates", json::array({{{"id", a}, {"startDate", "2030-01-07T10:00:00Z"}},
                                       {{"id", b}, {"endDate", "2030-01-07T13:00:00Z"}}})}},
             user.token);
    EXPECT_EQ(bad_move.body["code"], "INVALID_RANGE");
    // The list is ordered by start, so index 0 is the first slot, still at 11:00.
    EXPECT_EQ(get("/schedules", user.token).body[0]["startDate"], "2030-01-07T11:00:00.000Z")
        << "rolled back";

    // One known and one unknown id: the batch answers 404 and the known slot stays.
    EXPECT_EQ(send("POST", "/schedules/batch/delete",
                   {{"ids", json::array({a, "00000000-0000-4000-8000-000000000000"})}}, user.token)
                  .status,
              404u);
    EXPECT_EQ(get("/schedules", user.token).body.size(), 2u);
    EXPECT_EQ(
        send("POST", "/schedules/batch/delete", {{"ids", json::array({a, b})}}, user.token).status,
        204u);
    EXPECT_EQ(get("/schedules", user.token).body, json::array());
    // With its slot deleted, the task has no current slot any more.
    EXPECT_TRUE(listed_task(user.token, task)["schedule"].is_null());
}

// The second user tries each route that could reach the first user's slot, single and batch. All
// of them answer 404, and the slot is read back at the end with its original end time.
TEST_P(ScheduleApi, KeepsEachUsersSlotsToThemselves) {
    auto a = sign_up(server());
    auto b = sign_up(server());
    std::string task = task_id(a.token, "De A");
    std::string id = create_schedule(a.token, {{"taskId", task},
                                               {"startTime", "2030-01-07T12:00:00Z"},
                                               {"endTime", "2030-01-07T13:00:00Z"}})["id"];

    EXPECT_EQ(get("/schedules", b.token).body, json::array());
    EXPECT_EQ(
        send("PUT", "/schedules/" + id, {{"endDate", "2030-01-07T18:00:00Z"}}, b.token).status,
        404u);
    EXPECT_EQ(del("/schedules/" + id, b.token).status, 404u);
    EXPECT_EQ(send("POST", "/schedules/batch/update",
                   {{"updates", json::array({{{"id", id}, {"endDate", "2030-01-07T18:00:00Z"}}})}},
                   b.token)
                  .status,
              404u);
    EXPECT_EQ(send("POST", "/schedules/batch/delete", {{"ids", json::array({id})}}, b.token).status,
              404u);
    // The slot would be the second user's own, but it names the first user's task. Since a new
    // slot replaces a task's current one, accepting it could cost the owner the existing slot.
    auto on_foreign_task = slot("2030-01-07T15:00:00Z", "2030-01-07T16:00:00Z");
    on_foreign_task["taskId"] = task;
    EXPECT_EQ(send("POST", "/schedules", on_foreign_task, b.token).status, 404u);

    auto mine = get("/schedules", a.token).body;
    // Asserted before indexing, since the next lines read the first element.
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["id"], id);
    EXPECT_EQ(mine[0]["endDate"], "2030-01-07T13:00:00.000Z");
}

VELMIRANO_ON_EVERY_ENGINE(ScheduleApi);

}  // namespace
}  // namespace velmirano::testing
