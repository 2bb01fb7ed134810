// The day planner over HTTP: the user's day window, blocked routines and other slots, the
// caller's time zone, cancelled versus removed slots, and the refusals.
#include "planner_api_fixture.hpp"
#include "util/clock.hpp"

namespace velmirano::testing {
namespace {

using nlohmann::json;

// Runs the planner from request to stored result. plan() posts the task ids and optional settings,
// then tests compare the answer with what GET /tasks/schedules or GET /schedules lists afterwards,
// so a plan that is answered but not saved would fail. Each test signs up its own users, and the
// expected times depend on the day window, the zone header and the slots created before the call.
class DayPlannerApi : public PlannerApiTest {
  protected:
    // The zone travels in a header, not in the body, and an empty zone leaves the header out
    // altogether. The default zone is three hours behind UTC on the dates used here, so 09:00
    // local reads as 12:00Z in the answers.
    HttpReply plan(const std::string& token, const json& body,
                   const std::string& zone = "America/Sao_Paulo") const {
        std::map<std::string, std::string> headers;
        if (!zone.empty()) headers["X-Time-Zone"] = zone;
        return server().request("POST", "/schedules/agents/invoke", body, token, headers);
    }
    // Gives null for a task without a slot. A task that is not listed reads as null too, because
    // indexing a null json value by key yields null instead of throwing.
    json schedule_of(const std::string& token, const std::string& task) const {
        return listed_task(token, task)["schedule"];
    }
};

// Tasks are placed in request order, each in the first free stretch long enough for it, so a later
// short task may start before an earlier long one. Here the first task lands at 13:00 and the next
// two go back to the morning gap.
TEST_P(DayPlannerApi, PlacesTasksInTheDayWindowAroundLunchAndOtherSlots) {
    auto user = sign_up(server());
    // Asserted because every expected time below is worked out from this 09:00–18:00 window.
    ASSERT_EQ(
        send("PATCH", "/user", {{"startTime", "09:00"}, {"endTime", "18:00"}}, user.token).status,
        200u);
    send("POST", "/user/routines",
         {{"name", "Almoço"}, {"startTime", "12:00"}, {"endTime", "13:00"}, {"kind", "blocked"}},
         user.token);
    // Covers the same hour as the Café slot below, so that hour is taken by a slot whatever the
    // preference does.
    send("POST", "/user/routines",
         {{"name", "Foco"}, {"startTime", "09:00"}, {"endTime", "10:00"}, {"kind", "preference"}},
         user.token);
    // The later slot is created first. The two touch at 10:00 and together close the window until
    // 10:30.
    create_schedule(user.token, {{"title", "Reunião"},
                                 {"startTime", "2030-03-04T10:00:00-03:00"},
                                 {"endTime", "2030-03-04T10:30:00-03:00"}});
    create_schedule(user.token, {{"title", "Café"},
                                 {"startTime", "2030-03-04T09:00:00-03:00"},
                                 {"endTime", "2030-03-04T10:00:00-03:00"}});
    // Three ways to get a length: an explicit estimate in minutes, or the quick and standard
    // types. The task that will be completed comes last, so leaving it out keeps answer i lined up
    // with tasks[i].
    auto tasks = create_tasks(
        user.token, json::array({{{"title", "Longa"}, {"group", "Estudo"}, {"estimate", 150}},
                                 {{"title", "Rápida"}, {"type", "quick"}},
                                 {{"title", "Padrão"}, {"type", "standard"}},
                                 {{"title", "Feita"}, {"estimate", 15}}}));
    send("PATCH", "/tasks/" + tasks[3]["id"].get<std::string>(), {{"status", "Completed"}},
         user.token);
    json ids = json::array();
    for (const auto& t : tasks) ids.push_back(t["id"]);

    // Busy: 09:00–10:30 (two slots), lunch 12:00–13:00. Free: 10:30–12:00 and 13:00–18:00.
    auto r = plan(user.token, {{"taskIds", ids}, {"startingDate", "2030-03-04T00:00:00-03:00"}});
    ASSERT_EQ(r.status, 201u) << r.raw;
    ASSERT_EQ(r.body.size(), 3u) << "the completed task is skipped";
    struct Expected {
        const char* start;
        const char* end;
    };
    // Local time plus three hours. The morning gap from 10:30 to 12:00 holds 90 minutes, too few
    // for 150, so the long task takes 13:00–15:30. The quick task ends at 10:35, and the next
    // start moves up to the quarter hour, 10:45.
    const Expected expected[] = {
        {"2030-03-04T16:00:00.000Z",
         "2030-03-04T18:30:00.000Z"},  // 13:00–15:30: 150 minutes fit only after lunch
        {"2030-03-04T13:30:00.000Z",
         "2030-03-04T13:35:00.000Z"},  // 10:30–10:35: a quick task takes 5
        {"2030-03-04T13:45:00.000Z",
         "2030-03-04T14:15:00.000Z"},  // 10:45–11:15: a standard one 30, on the grid
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.body[i]["taskId"], tasks[i]["id"]);
        EXPECT_EQ(r.body[i]["startDate"], expected[i].start);
        EXPECT_EQ(r.body[i]["endDate"], expected[i].end);
        EXPECT_EQ(r.body[i]["isCanceled"], false);
        // The slot in the answer must be the very one stored as the task's current slot.
        EXPECT_EQ(schedule_of(user.token, tasks[i]["id"])["id"], r.body[i]["id"]);
    }
    EXPECT_EQ(r.body[0]["categoryId"], tasks[0]["categoryId"]);
    EXPECT_TRUE(schedule_of(user.token, tasks[3]["id"]).is_null());
}

// No window is set for this user, so the default start of 08:00 applies. The task has neither type
// nor estimate and gets 30 minutes.
TEST_P(DayPlannerApi, ReadsTheDayInTheCallersZoneAcrossADaylightSavingChange) {
    auto user = sign_up(server());
    std::string id = task_id(user.token, "Depois da mudança de horário");
    // Saturday 21:50 in New York; Sunday 2030-03-10 starts summer time, so 08:00 is 12:00 UTC
    // (it was 13:00 UTC the day before).
    auto r = plan(user.token, {{"taskIds", {id}}, {"startingDate", "2030-03-09T21:50:00-05:00"}},
                  "America/New_York");
    ASSERT_EQ(r.status, 201u) << r.raw;
    EXPECT_EQ(r.body[0]["startDate"], "2030-03-10T12:00:00.000Z");
    EXPECT_EQ(r.body[0]["endDate"], "2030-03-10T12:30:00.000Z");

    // The same moment is Sunday 11:50 in Tokyo: the next quarter hour of that same day.
    auto tokyo = plan(user.token, {{"taskIds", {id}}, {"startingDate", "2030-03-10T02:50:00Z"}},
                      "Asia/Tokyo");
    // 11:50 rounds up to 12:00 in Tokyo, nine hours ahead of UTC, hence 03:00Z.
    EXPECT_EQ(tokyo.body[0]["startDate"], "2030-03-10T03:00:00.000Z");
    // A zone that names nothing is refused rather than read as the server's own: the person
    // would otherwise get a plan for somebody else's day without being told.
    EXPECT_EQ(plan(user.token, {{"taskIds", {id}}}, "Not/AZone").status, 400u)
        << "an unknown zone is refused";
}

// Covers what happens to a task's old slot when it is planned again: cancelled if it is already
// over and the flag is set, removed otherwise. Two calls share the same day, so the second also
// has to work around what the first one placed.
TEST_P(DayPlannerApi, CancelsOverdueSlotsWhenAskedAndRemovesTheRest) {
    auto user = sign_up(server());
    std::string overdue = task_id(user.token, "Atrasada");
    std::string upcoming = task_id(user.token, "Futura");
    std::string overdue_too = task_id(user.token, "Atrasada também");
    auto old_overdue = create_schedule(user.token, {{"taskId", overdue},
                                                    {"startTime", "2020-01-06T12:00:00Z"},
                                                    {"endTime", "2020-01-06T13:00:00Z"}});
    // Exactly where the new slot goes: a task's own slot never blocks its new one.
    auto old_upcoming = create_schedule(user.token, {{"taskId", upcoming},
                                                     {"startTime", "2031-01-06T11:00:00Z"},
                                                     {"endTime", "2031-01-06T11:30:00Z"}});
    auto old_overdue_too = create_schedule(user.token, {{"taskId", overdue_too},
                                                        {"startTime", "2020-01-07T12:00:00Z"},
                                                        {"endTime", "2020-01-07T13:00:00Z"}});

    // 03:00Z is local midnight, so the default window opens at 11:00Z. The request lists the
    // upcoming task first, and it gets 11:00 while the overdue one follows at 11:30.
    auto r = plan(user.token, {{"taskIds", {upcoming, overdue}},
                               {"cancelOverdueSchedules", true},
                               {"startingDate", "2031-01-06T03:00:00Z"}});
    ASSERT_EQ(r.status, 201u) << r.raw;
    EXPECT_EQ(r.body[0]["startDate"], "2031-01-06T11:00:00.000Z");
    EXPECT_EQ(r.body[1]["startDate"], "2031-01-06T11:30:00.000Z");

    auto keep = plan(user.token, {{"taskIds", {overdue_too}},
                                  {"cancelOverdueSchedules", false},
                                  {"startingDate", "2031-01-06T03:00:00Z"}});
    ASSERT_EQ(keep.status, 201u) << keep.raw;
    // The first call filled 11:00–12:00Z with two half-hour slots, so the third task starts right
    // after them.
    EXPECT_EQ(keep.body[0]["startDate"], "2031-01-06T12:00:00.000Z");

    // Keyed by id because the checks are about which slots survive, not about their order. This
    // list includes cancelled slots.
    std::map<std::string, json> by_id;
    for (const auto& s : get("/schedules", user.token).body) by_id[s["id"]] = s;
    ASSERT_TRUE(by_id.contains(old_overdue["id"])) << "an overdue slot is cancelled, not removed";
    EXPECT_EQ(by_id[old_overdue["id"]]["isCanceled"], true);
    EXPECT_EQ(by_id[old_overdue["id"]]["taskId"], overdue);
    EXPECT_FALSE(by_id.contains(old_upcoming["id"])) << "a slot not yet over is removed";
    EXPECT_FALSE(by_id.contains(old_overdue_too["id"]))
        << "without the flag an overdue slot is removed";
    // One cancelled slot plus the three newly planned ones.
    EXPECT_EQ(by_id.size(), 4u);
    // The cancelled slot still carries the task's id, so the task list has to pick the new slot
    // over it.
    EXPECT_EQ(schedule_of(user.token, overdue)["id"], r.body[1]["id"])
        << "the task's current slot is the new one";
}

// 1440 minutes is a full 24 hours, more than the day window offers on any date. The task that does
// fit comes first in the request, so the empty list at the end shows that its slot is not kept
// either.
TEST_P(DayPlannerApi, AnswersUnprocessableNamingATaskThatFitsNoDayAndChangesNothing) {
    auto user = sign_up(server());
    std::string fits = task_id(user.token, "Cabe");
    std::string huge = create_task(user.token, {{"title", "Maratona"}, {"estimate", 1440}})["id"];
    auto r =
        plan(user.token, {{"taskIds", {fits, huge}}, {"startingDate", "2030-03-04T00:00:00Z"}});
    EXPECT_EQ(r.status, 422u);
    EXPECT_EQ(r.body["code"], "TASK_DOES_NOT_FIT");
    EXPECT_NE(r.body["message"].get<std::string>().find("\"Maratona\""), std::string::npos)
        << r.raw;
    EXPECT_EQ(get("/schedules", user.token).body, json::array());
}

TEST_P(DayPlannerApi, NeverPlansIntoThePastAndSkipsCompletedTasks) {
    auto user = sign_up(server());
    std::string id = task_id(user.token, "Agora");
    // Taken before the call, so it is a lower bound however long the request runs. The comparison
    // below is between texts and works because both sides use the same fixed-width UTC layout,
    // where text order is time order.
    std::string before = format_instant(now_instant());
    auto r = plan(user.token, {{"taskIds", {id}}, {"startingDate", "2020-01-01T00:00:00Z"}});
    ASSERT_EQ(r.status, 201u) << r.raw;
    EXPECT_GE(r.body[0]["startDate"].get<std::string>(), before);

    send("PATCH", "/tasks/" + id, {{"status", "Completed"}}, user.token);
    // Without a starting date the request is still valid, and having nothing left to plan is a
    // success with an empty list.
    auto none = plan(user.token, {{"taskIds", {id}}});
    EXPECT_EQ(none.status, 201u);
    EXPECT_EQ(none.body, json::array());
    EXPECT_EQ(schedule_of(user.token, id)["id"], r.body[0]["id"])
        << "a completed task keeps its slot";
}

TEST_P(DayPlannerApi, RefusesBadRequestsAndOtherUsersTasks) {
    auto a = sign_up(server());
    auto b = sign_up(server());
    std::string id = task_id(a.token, "De A");
    // Each body breaks one thing: an empty list, no list, a bare string for the list, a number as
    // an id, unreadable date text, and text for the flag.
    const std::vector<std::pair<json, std::string>> cases = {
        {{{"taskIds", json::array()}}, "MISSING_TASKS"},
        {json::object(), "MISSING_FIELD"},
        {{{"taskIds", id}}, "INVALID_FIELD"},
        {{{"taskIds", {42}}}, "INVALID_FIELD"},
        {{{"taskIds", {id}}, {"startingDate", "amanhã"}}, "INVALID_DATE"},
        {{{"taskIds", {id}}, {"cancelOverdueSchedules", "sim"}}, "INVALID_FIELD"},
    };
    for (const auto& [body, code] : cases) {
        SCOPED_TRACE(body.dump());
        auto r = plan(a.token, body);
        EXPECT_EQ(r.status, 400u);
        EXPECT_EQ(r.body["code"], code);
    }
    // Another user's task answers 404, and a request without a token stops at 401.
    EXPECT_EQ(plan(b.token, {{"taskIds", {id}}}).status, 404u);
    EXPECT_EQ(plan("", {{"taskIds", {id}}}).status, 401u);
    EXPECT_TRUE(schedule_of(a.token, id).is_null());
}

VELMIRANO_ON_EVERY_ENGINE(DayPlannerApi);

}  // namespace
}  // namespace velmirano::testing
