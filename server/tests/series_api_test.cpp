// Recurring series: occurrences as ordinary tasks, edits and deletions by scope, no pile-up of
// missed occurrences, and materialising from two servers at once.
#include <date/date.h>

#include <set>
#include <thread>

#include "planner_api_fixture.hpp"

namespace velmirano::testing {
namespace {

using nlohmann::json;

// Every request names UTC, so the test and the server agree on which day is today.
const std::map<std::string, std::string> kUtc = {{"X-Time-Zone", "UTC"}};

// Formats a UTC calendar day as YYYY-MM-DD, offset days from today; negative offsets give past
// days. The fixed width makes string order equal to date order, which the maps keyed by day and
// the `d < day(0)` comparison rely on.
std::string day(int offset) {
    auto today = date::floor<date::days>(std::chrono::system_clock::now());
    return date::format("%F", today + date::days{offset});
}

// Helpers shared by the series tests. Each test signs up its own user, so the counts below see
// only what that test has made.
class SeriesApi : public PlannerApiTest {
  protected:
    // Sends the UTC zone header on every request, so a test that needs another zone has to use
    // `server().request` directly. A null `on` means the fixture's own server; passing another one
    // lets a test address a second server with the same token.
    HttpReply call(const std::string& method, const std::string& target,
                   const std::optional<json>& body, const std::string& token,
                   const TestServer* on = nullptr) const {
        return (on ? *on : server()).request(method, target, body, token, kUtc);
    }
    json create_series(const std::string& token, const json& body) const {
        auto made = call("POST", "/series", body, token);
        // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions
        // returning void. After a failure the caller still gets the body, so its own checks may
        // fail as well.
        EXPECT_EQ(made.status, 201u) << made.raw;
        return made.body;
    }
    /// The listed occurrences of a series, by day.
    std::map<std::string, json> occurrences(const std::string& token, const std::string& series,
                                            const std::string& query = "") const {
        // `query` is appended to the path as it stands, so it is either empty or starts with "?".
        auto listed = call("GET", "/tasks/schedules" + query, std::nullopt, token);
        EXPECT_EQ(listed.status, 200u) << listed.raw;
        std::map<std::string, json> out;
        for (const auto& t : listed.body)
            if (t["seriesId"] == series) {
                // `emplace` leaves an existing entry alone, so a second task on the same day is
                // reported here and the first one is kept. A plain assignment would hide the
                // duplicate, and the size checks in the tests would then prove nothing about it.
                auto [_, fresh] = out.emplace(t["occurrenceDate"].get<std::string>(), t);
                EXPECT_TRUE(fresh) << "two occurrences on " << t["occurrenceDate"];
            }
        return out;
    }
};

TEST_P(SeriesApi, OccurrencesAreTasksAndCompletingOneLeavesTheNext) {
    auto user = sign_up(server());
    // Listed before the series exists, only to have an ETag to compare with after the creation.
    auto before = call("GET", "/tasks/schedules", std::nullopt, user.token);
    auto series = create_series(user.token, {{"title", "Tomar remédio"},
                                             {"rule", "RRULE:FREQ=DAILY"},
                                             {"startDate", day(0)},
                                             {"time", "09:00"},
                                             {"estimate", 15},
                                             {"group", "Saúde"}});
    // The rule was sent with an "RRULE:" prefix and is given back without it, so later checks
    // compare the bare form.
    EXPECT_EQ(series["rule"], "FREQ=DAILY");
    EXPECT_EQ(series["timeZone"], "UTC");
    EXPECT_EQ(call("GET", "/series/" + series["id"].get<std::string>(), std::nullopt, user.token)
                  .body["title"],
              "Tomar remédio");

    auto listed = call("GET", "/tasks/schedules", std::nullopt, user.token);
    EXPECT_NE(listed.headers["etag"], before.headers["etag"]) << "the list version moved";
    auto days = occurrences(user.token, series["id"]);
    ASSERT_EQ(days.size(), 61u) << "today and 60 days ahead";
    const auto& first = days[day(0)];
    EXPECT_EQ(first["title"], "Tomar remédio");
    EXPECT_EQ(first["group"], "Saúde");
    EXPECT_EQ(first["estimate"], 15);
    EXPECT_EQ(first["schedule"]["startDate"], day(0) + "T09:00:00.000Z");
    // The end is derived from the estimate: 09:00 plus 15 minutes gives 09:15.
    EXPECT_EQ(first["schedule"]["endDate"], day(0) + "T09:15:00.000Z");

    auto done = call("PATCH", "/tasks/" + first["id"].get<std::string>(),
                     json{{"status", "Completed"}}, user.token);
    ASSERT_EQ(done.status, 200u) << done.raw;
    // Listed afresh because the PATCH went to the task and not to the series. The count must still
    // be 61, with only day 0 changed and day 1 still at its own 09:00.
    days = occurrences(user.token, series["id"]);
    ASSERT_EQ(days.size(), 61u) << "completing makes and loses nothing";
    EXPECT_EQ(days[day(0)]["status"], "Completed");
    EXPECT_EQ(days[day(1)]["status"], "ToDo");
    EXPECT_EQ(days[day(1)]["schedule"]["startDate"], day(1) + "T09:00:00.000Z");
}

TEST_P(SeriesApi, ARangeAskedForIsMaterialisedAndWallClockTimesKeepAcrossDaylightSaving) {
    auto user = sign_up(server());
    std::map<std::string, std::string> new_york = {{"X-Time-Zone", "America/New_York"}};
    // Goes round `call`, which would send UTC: the 09:00 below has to be read as New York
    // wall-clock time. The listing further down does use UTC, so the result shows that the series
    // keeps its own zone whatever zone the reader names.
    auto made = server().request("POST", "/series",
                                 json{{"title", "Revisão semanal"},
                                      {"rule", "FREQ=WEEKLY;BYDAY=MO"},
                                      {"startDate", "2020-01-01"},
                                      {"time", "09:00"}},
                                 user.token, new_york);
    ASSERT_EQ(made.status, 201u) << made.raw;
    // A year after now always holds both of New York's changes of clock.
    auto days = occurrences(user.token, made.body["id"], "?from=" + day(0) + "&to=" + day(366));
    std::set<std::string> utc_times;
    for (const auto& [d, t] : days) {
        std::string start = t["schedule"]["startDate"];
        // Drops the ten characters of the date and the "T", leaving for example "14:00:00.000Z".
        // The set then holds each distinct UTC time once.
        utc_times.insert(start.substr(11));
    }
    // 09:00 in New York is 13:00 UTC in summer (UTC-4) and 14:00 UTC in winter (UTC-5). Equality
    // of the sets demands both and rules out a third, such as a time computed with the wrong
    // side's offset.
    EXPECT_EQ(utc_times, (std::set<std::string>{"13:00:00.000Z", "14:00:00.000Z"}));
    // Day 0 to day 366 is 367 days, or 52 full weeks and 3 days, so there are 52 Mondays at least
    // and sometimes 53. Hence a lower bound and not an exact count.
    EXPECT_GE(days.size(), 52u);
    // The 366-day range above is accepted, while one reaching 400 days is refused instead of being
    // cut short.
    EXPECT_EQ(call("GET", "/tasks?from=" + day(0) + "&to=" + day(400), std::nullopt, user.token)
                  .body["code"],
              "INVALID_RANGE");
}

TEST_P(SeriesApi, EditingThisAndTheFollowingSplitsTheSeriesAndKeepsWhatIsDone) {
    auto user = sign_up(server());
    auto series = create_series(
        user.token,
        {{"title", "Caminhar"}, {"rule", "FREQ=DAILY"}, {"startDate", day(0)}, {"time", "07:00"}});
    std::string id = series["id"];
    // Kept for the whole test: the id of day 5 is compared again after the split, to show that the
    // same task moved and was not copied.
    auto days = occurrences(user.token, id);
    // Done before the change: it stays as it was, once.
    ASSERT_EQ(call("PATCH", "/tasks/" + days[day(5)]["id"].get<std::string>(),
                   json{{"status", "Completed"}}, user.token)
                  .status,
              200u);

    // Splits at day 3. The old series keeps days 0 to 2, and the new one takes day 3 onwards with
    // the changed title and time; the rule is not sent, so it carries over.
    auto edit = call("PUT", "/series/" + id,
                     json{{"scope", "following"},
                          {"occurrenceDate", day(3)},
                          {"title", "Correr"},
                          {"time", "08:30"}},
                     user.token);
    ASSERT_EQ(edit.status, 200u) << edit.raw;
    std::string next = edit.body["series"]["id"];
    EXPECT_NE(next, id);
    EXPECT_EQ(edit.body["series"]["startDate"], day(3));

    auto old_days = occurrences(user.token, id);
    auto new_days = occurrences(user.token, next);
    // Days 0, 1 and 2. Together with the 58 days from 3 to 60 in the new series they make the 61
    // there were before, so the split neither loses nor doubles a day.
    EXPECT_EQ(old_days.size(), 3u) << "the first three days stay with the old series";
    EXPECT_EQ(old_days[day(2)]["title"], "Caminhar");
    EXPECT_EQ(old_days[day(2)]["schedule"]["startDate"], day(2) + "T07:00:00.000Z");
    EXPECT_EQ(new_days.size(), 58u) << "every later day exactly once";
    EXPECT_EQ(new_days[day(3)]["title"], "Correr");
    EXPECT_EQ(new_days[day(3)]["schedule"]["startDate"], day(3) + "T08:30:00.000Z");
    // Day 5 lies after the split, so it is listed under the new series, but being completed it
    // keeps its id, status and old title.
    EXPECT_EQ(new_days[day(5)]["status"], "Completed");
    EXPECT_EQ(new_days[day(5)]["title"], "Caminhar") << "a done occurrence is history";
    EXPECT_EQ(new_days[day(5)]["id"], days[day(5)]["id"]);
    // UNTIL includes its own day, so the old rule ends on day 2, the day before the split. The
    // pieces of the string drop the dashes: "2031-04-09" becomes "20310409".
    EXPECT_EQ(call("GET", "/series/" + id, std::nullopt, user.token).body["rule"],
              "FREQ=DAILY;UNTIL=" + day(2).substr(0, 4) + day(2).substr(5, 2) + day(2).substr(8));

    // "Só esta" and "Todas" on the new series.
    auto one =
        call("PUT", "/series/" + next,
             json{{"scope", "this"}, {"occurrenceDate", day(4)}, {"time", "10:00"}}, user.token);
    ASSERT_EQ(one.status, 200u) << one.raw;
    // Only the title is sent, so only the title may change. Day 4 must take the new title and
    // still keep the 10:00 it was given on its own a moment ago; the completed day 5 must take
    // neither.
    auto all = call("PUT", "/series/" + next, json{{"scope", "all"}, {"title", "Correr 5 km"}},
                    user.token);
    ASSERT_EQ(all.status, 200u) << all.raw;
    new_days = occurrences(user.token, next);
    EXPECT_EQ(new_days[day(4)]["schedule"]["startDate"], day(4) + "T10:00:00.000Z");
    EXPECT_EQ(new_days[day(4)]["title"], "Correr 5 km");
    EXPECT_EQ(new_days[day(6)]["title"], "Correr 5 km");
    EXPECT_EQ(new_days[day(5)]["title"], "Caminhar");

    // A new rule for all: done days are neither lost nor made twice.
    auto rule = call("PUT", "/series/" + next,
                     json{{"scope", "all"}, {"rule", "FREQ=WEEKLY;INTERVAL=1"}}, user.token);
    ASSERT_EQ(rule.status, 200u) << rule.raw;
    new_days = occurrences(user.token, next);
    EXPECT_EQ(new_days[day(5)]["status"], "Completed");
    EXPECT_TRUE(new_days.count(day(10)));
    EXPECT_FALSE(new_days.count(day(11)));
}

TEST_P(SeriesApi, DeletesOneTheFollowingOrAll) {
    auto user = sign_up(server());
    // A fresh series for each scope, since every deletion below changes the one it is applied to.
    auto make = [&] {
        return create_series(
                   user.token,
                   {{"title", "Ler"}, {"rule", "FREQ=DAILY"}, {"startDate", day(0)}})["id"]
            .get<std::string>();
    };

    auto only = make();
    // Here the scope and the date travel in the query string; the deletion with scope "following"
    // below sends the same fields in a JSON body. Both forms have to work.
    ASSERT_EQ(call("DELETE", "/series/" + only + "?scope=this&occurrenceDate=" + day(2),
                   std::nullopt, user.token)
                  .status,
              204u);
    // Asks past the usual 60 days so that the server has to make more occurrences, which is when a
    // removed day could be filled in again. Days 0 to 90 are 91, less the removed one, which gives
    // 90.
    auto days = occurrences(user.token, only, "?from=" + day(0) + "&to=" + day(90));
    EXPECT_FALSE(days.count(day(2))) << "a removed day never comes back";
    EXPECT_TRUE(days.count(day(1)) && days.count(day(3)));
    EXPECT_EQ(days.size(), 90u);

    auto following = make();
    auto done = occurrences(user.token, following)[day(4)]["id"].get<std::string>();
    // Day 4 is completed before the deletion from day 2 onwards, so it lies inside the deleted
    // stretch and shows that done work is spared.
    call("PATCH", "/tasks/" + done, json{{"status", "Completed"}}, user.token);
    ASSERT_EQ(call("DELETE", "/series/" + following,
                   json{{"scope", "following"}, {"occurrenceDate", day(2)}}, user.token)
                  .status,
              204u);
    // The wide range again gives the server a reason to make days up to 90; none may appear after
    // the cut.
    days = occurrences(user.token, following, "?from=" + day(0) + "&to=" + day(90));
    EXPECT_EQ(days.size(), 3u) << "two days before, and the done one";
    EXPECT_TRUE(days.count(day(0)) && days.count(day(1)) && days.count(day(4)));

    auto all = make();
    done = occurrences(user.token, all)[day(1)]["id"].get<std::string>();
    call("PATCH", "/tasks/" + done, json{{"status", "Completed"}}, user.token);
    ASSERT_EQ(call("DELETE", "/series/" + all + "?scope=all", std::nullopt, user.token).status,
              204u);
    // The helper filters on `seriesId`, so an empty map means that no listed task carries this id
    // any more. The done task is therefore fetched by its own id below.
    EXPECT_TRUE(occurrences(user.token, all).empty());
    EXPECT_EQ(call("GET", "/series/" + all, std::nullopt, user.token).body["code"],
              "SERIES_NOT_FOUND");
    auto kept = call("GET", "/tasks/" + done, std::nullopt, user.token);
    EXPECT_EQ(kept.status, 200u) << "a done occurrence outlives its series";
    EXPECT_EQ(kept.body["status"], "Completed");
}

TEST_P(SeriesApi, AWeekOfMissedDaysLeavesOneOverdueAndSixSkipped) {
    auto user = sign_up(server());
    std::string id = create_series(
        user.token, {{"title", "Meditar"}, {"rule", "FREQ=DAILY"}, {"startDate", day(-7)}})["id"];
    // Asking for the past week makes its seven occurrences, which nobody did.
    auto days = occurrences(user.token, id, "?from=" + day(-7) + "&to=" + day(-1));
    std::vector<std::string> past;
    for (const auto& [d, t] : days)
        if (d < day(0)) past.push_back(d);
    EXPECT_EQ(past, std::vector<std::string>{day(-1)}) << "only the latest miss is to do";
    EXPECT_EQ(days[day(-1)]["status"], "ToDo");
    // Yesterday's single miss plus the 61 days from today to day 60. The six earlier misses, days
    // -7 to -2, are not listed.
    EXPECT_EQ(days.size(), 62u);
    // The skipped ones are kept, yet not tasks to do: asking again makes none of them anew.
    EXPECT_EQ(occurrences(user.token, id, "?from=" + day(-7) + "&to=" + day(0)).size(), 62u);
}

TEST_P(SeriesApi, RefusesBadRulesScopesAndOtherUsersSeries) {
    auto user = sign_up(server());
    auto other = sign_up(server());
    json good = {
        {"title", "Pagar contas"}, {"rule", "FREQ=MONTHLY;BYMONTHDAY=5"}, {"startDate", day(0)}};
    // Each body departs from a valid one in a single field, so the expected code can only come
    // from that field. "2027-02-30" has the right form but names a day that does not exist, and
    // the last body leaves the title out altogether.
    const std::vector<std::pair<json, std::string>> cases = {
        {{{"title", "x"}, {"rule", "FREQ=HOURLY"}, {"startDate", day(0)}}, "INVALID_RULE"},
        {{{"title", "x"}, {"rule", "sempre"}, {"startDate", day(0)}}, "INVALID_RULE"},
        {{{"title", "x"}, {"rule", "FREQ=DAILY"}, {"startDate", "2027-02-30"}}, "INVALID_DATE"},
        {{{"title", "x"}, {"rule", "FREQ=DAILY"}, {"startDate", day(0)}, {"time", "9h"}},
         "INVALID_TIME"},
        {{{"rule", "FREQ=DAILY"}, {"startDate", day(0)}}, "INVALID_TITLE"},
    };
    for (const auto& [body, code] : cases) {
        auto r = call("POST", "/series", body, user.token);
        EXPECT_EQ(r.status, 400u) << body;
        EXPECT_EQ(r.body["code"], code) << body;
    }
    std::string id = create_series(user.token, good)["id"];
    auto scope = call("PUT", "/series/" + id, json{{"scope", "some"}, {"title", "y"}}, user.token);
    EXPECT_EQ(scope.body["code"], "INVALID_SCOPE");
    // A rule describes the whole series, so it cannot be changed for one occurrence; the valid
    // date shows that the refusal is about the scope.
    auto rule_alone = call(
        "PUT", "/series/" + id,
        json{{"scope", "this"}, {"occurrenceDate", day(0)}, {"rule", "FREQ=DAILY"}}, user.token);
    EXPECT_EQ(rule_alone.body["code"], "INVALID_SCOPE");
    // Another user's series is answered like one that does not exist, with 404 and not 403, so the
    // reply does not reveal that the id is in use.
    EXPECT_EQ(call("GET", "/series/" + id, std::nullopt, other.token).status, 404u);
    EXPECT_EQ(call("DELETE", "/series/" + id + "?scope=all", std::nullopt, other.token).status,
              404u);
    EXPECT_EQ(call("GET", "/series", std::nullopt, other.token).body, json::array());
}

TEST_P(SeriesApi, TwoServersMaterialisingTheSameDaysAtOnceMakeEachOnce) {
    // Built from the first server and expected to accept the same user's token, so both work on
    // the same accounts and series.
    TestServer second(server(), {});
    auto user = sign_up(server());
    std::string id = create_series(
        user.token, {{"title", "Beber água"}, {"rule", "FREQ=DAILY"}, {"startDate", day(0)}})["id"];
    // Starts one day past the 60 days that a plain listing covers, so the readers compete to make
    // these 240 days.
    std::string range = "?from=" + day(61) + "&to=" + day(300);
    std::vector<std::thread> readers;
    // Even numbers ask the first server and odd ones the second, three each. `i` is captured by
    // value because the loop changes it while the threads run; the rest is by reference, which
    // holds because all are joined before leaving the scope.
    for (int i = 0; i < 6; ++i)
        readers.emplace_back([&, i] {
            auto r = call("GET", "/tasks" + range, std::nullopt, user.token,
                          i % 2 ? &second : &server());
            EXPECT_EQ(r.status, 200u) << r.raw;
        });
    for (auto& t : readers) t.join();
    // `occurrences` fails on any day listed twice.
    EXPECT_EQ(occurrences(user.token, id).size(), 301u);
}

// TEST_P only defines the test bodies; they run once the suite is instantiated with its
// parameters, so removing this line would leave them all unrun.
VELMIRANO_ON_EVERY_ENGINE(SeriesApi);

}  // namespace
}  // namespace velmirano::testing
