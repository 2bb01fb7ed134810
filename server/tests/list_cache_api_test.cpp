// The lists the UI fetches most are answered from memory: every write shows in the next read, on
// this server and on another sharing the database; unchanged lists answer 304; gzip round-trips.
#include <zlib.h>

#include <functional>

#include "planner_api_fixture.hpp"

namespace velmirano::testing {
namespace {

using ListCacheApi = PlannerApiTest;
using nlohmann::json;

// Unpacks one complete gzip stream and throws if it is damaged or cut off. A caller comparing the
// result thus also knows that the stream ended properly, checksum included.
std::string gunzip(const std::string& data) {
    z_stream z{};
    // 15 is the largest window zlib supports; adding 16 makes it expect a gzip wrapper, so a bare
    // zlib stream would be refused.
    if (inflateInit2(&z, 15 + 16) != Z_OK) throw std::runtime_error("inflateInit2 failed");
    // zlib's next_in is not declared const, although inflate only reads from it, hence the cast.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char chunk[64 * 1024];
    int rc = Z_OK;
    // inflate returns Z_OK while it makes progress, Z_STREAM_END once the stream is complete, and
    // an error code for bad data. On truncated input it ends with Z_BUF_ERROR when it can go no
    // further, so the loop cannot spin.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out is the space left over, so the difference is what this round produced. For
        // 100,000 bytes, the first round adds 65,536 and the second 34,464.
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    // Runs before the result is judged, so that zlib's state is released on the throwing path too.
    inflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("not a whole gzip stream");
    return out;
}

bool has_id(const json& list, const json& id) {
    for (const auto& item : list)
        if (item["id"] == id) return true;
    return false;
}

// The pointer leads into the list passed in and is valid only as long as that list is. It is null
// when the id is absent, which is why the checks below test it before reading a field.
const json* find_id(const json& list, const json& id) {
    for (const auto& item : list)
        if (item["id"] == id) return &item;
    return nullptr;
}

// Far enough ahead that the planner and the slots never meet the present, whatever the hour.
constexpr const char* kMonday = "2031-03-03T";

// at("09:00") gives "2031-03-03T09:00:00.000Z", the same form in which the server returns dates,
// so the checks can compare them as plain strings.
std::string at(const std::string& time) {
    return kMonday + time + ":00.000Z";
}

// Makes large but repetitive tasks: at least 450 characters of title and comment each, which gives
// sizeable lists that gzip shrinks well. With the one-letter tags used here the titles stay below
// 300 characters.
json many_tasks(std::size_t n, const std::string& tag) {
    json out = json::array();
    for (std::size_t i = 0; i < n; ++i)
        out.push_back({{"title", tag + " " + std::string(250, 'x') + " " + std::to_string(i)},
                       {"group", "Casa"},
                       {"estimate", 30},
                       {"comment", std::string(200, 'c')}});
    return out;
}

// The ids of one fresh user's data. task_a has a slot, task_slot, while task_b has none, so cases
// that schedule task_b can see the change; standalone is a slot without a task.
struct Planner {
    TestUser user;
    std::string task_a, task_b, category, standalone, task_slot;
};

// Runs a table of writes, each paired with a list it must change. A case fills the cache, confirms
// a hit, performs its write and reads the list again. A new write route belongs in this table,
// with a list that it affects.
TEST_P(ListCacheApi, EveryWriteThatChangesAListShowsInTheNextRead) {
    // Called once per case, so each starts with its own user. Counts such as "two categories" or
    // "one more slot" would otherwise depend on the cases that ran before.
    auto make_planner = [&] {
        Planner p;
        p.user = sign_up(server());
        auto made = create_tasks(p.user.token, json::array({{{"title", "A"}, {"group", "Casa"}},
                                                            {{"title", "B"}, {"group", "Casa"}}}));
        p.task_a = made[0]["id"];
        p.task_b = made[1]["id"];
        p.category = made[0]["categoryId"];
        p.standalone = create_schedule(
            p.user.token,
            {{"startTime", at("09:00")}, {"endTime", at("10:00")}, {"title", "Reunião"}})["id"];
        p.task_slot = create_schedule(
            p.user.token,
            {{"startTime", at("11:00")}, {"endTime", at("11:30")}, {"taskId", p.task_a}})["id"];
        return p;
    };
    using Check = std::function<bool(const Planner&, const HttpReply& before, const HttpReply&)>;
    // write is just the label for the trace, list the target read before and after, act the
    // request itself, and seen decides from both answers whether the change arrived.
    struct Case {
        std::string write;
        std::string list;
        std::function<HttpReply(const Planner&)> act;
        Check seen;
    };
    // The helpers return lambdas that copy their arguments, because they run long after the helper
    // itself has returned.
    auto titled = [](const std::string& title) -> Check {
        return [title](const Planner&, const HttpReply&, const HttpReply& after) {
            for (const auto& t : after.body)
                if (t["title"] == title) return true;
            return false;
        };
    };
    auto grew = [](std::size_t by) -> Check {
        return [by](const Planner&, const HttpReply& before, const HttpReply& after) {
            return after.body.size() == before.body.size() + by;
        };
    };
    // Takes a pointer to a member, not an id, because the table is built before any planner
    // exists. p.*id then picks the field from the planner of the case being run.
    auto starts = [](std::string Planner::*id, const std::string& time) -> Check {
        return [id, time](const Planner& p, const HttpReply&, const HttpReply& after) {
            auto* sc = find_id(after.body, p.*id);
            return sc && (*sc)["startDate"] == at(time);
        };
    };
    auto without = [](std::string Planner::*id) -> Check {
        return [id](const Planner& p, const HttpReply&, const HttpReply& after) {
            return !has_id(after.body, p.*id);
        };
    };
    auto task_scheduled = [](const Planner& p, const HttpReply&, const HttpReply& after) {
        auto* t = find_id(after.body, p.task_b);
        return t && (*t)["schedule"].is_object();
    };
    // For writes whose effect is not looked for in the tasks themselves: here a changed tag is all
    // that is required.
    auto new_etag = [](const Planner&, const HttpReply& before, const HttpReply& after) {
        return after.headers.at("etag") != before.headers.at("etag");
    };
    // Fits writes whose body needs no id. The target and body are fixed when the table is built,
    // while the token comes from the planner at run time.
    auto post = [&](const std::string& target, const json& body) {
        return [this, target, body](const Planner& p) {
            return send("POST", target, body, p.user.token);
        };
    };

    // Several cases read a list other than the one written to, such as a category renamed and then
    // read through /tasks. Dropping just the written kind of list from the cache would fail them.
    const std::vector<Case> cases = {
        {"POST /tasks", "/tasks", post("/tasks", {{"tasks", json::array({{{"title", "Nova"}}})}}),
         titled("Nova")},
        {"PUT /tasks/{id}", "/tasks",
         [&](const Planner& p) {
             return send("PUT", "/tasks/" + p.task_a, {{"title", "Trocada"}}, p.user.token);
         },
         titled("Trocada")},
        {"PATCH /tasks/{id}", "/tasks/schedules?pendingOnly=true",
         [&](const Planner& p) {
             // The filtered list leaves out completed tasks, so this change shows as the task
             // disappearing from it.
             return send("PATCH", "/tasks/" + p.task_a, {{"status", "Completed"}}, p.user.token);
         },
         without(&Planner::task_a)},
        {"DELETE /tasks/{id}", "/tasks",
         [&](const Planner& p) { return del("/tasks/" + p.task_a, p.user.token); },
         without(&Planner::task_a)},
        {"POST /tasks/batch/update", "/tasks",
         [&](const Planner& p) {
             return send("POST", "/tasks/batch/update",
                         {{"updates", json::array({{{"id", p.task_b}, {"title", "Em lote"}}})}},
                         p.user.token);
         },
         titled("Em lote")},
        {"POST /tasks/batch/delete", "/tasks",
         [&](const Planner& p) {
             return send("POST", "/tasks/batch/delete", {{"ids", json::array({p.task_b})}},
                         p.user.token);
         },
         without(&Planner::task_b)},
        {"POST /categories", "/categories", post("/categories", {{"name", "Estudo"}}),
         [](const Planner&, const HttpReply&, const HttpReply& after) {
             // The size is tested first so that index 1 exists. "Casa", made with the tasks, comes
             // before the new category.
             return after.body.size() == 2 && after.body[1]["name"] == "Estudo";
         }},
        {"PATCH /categories/{id}", "/tasks",
         [&](const Planner& p) {
             return send("PATCH", "/categories/" + p.category, {{"name", "Lar"}}, p.user.token);
         },
         [](const Planner& p, const HttpReply&, const HttpReply& after) {
             // The group in a task is its category's name, so a cached task list goes out of date
             // although no task was written.
             auto* t = find_id(after.body, p.task_a);
             return t && (*t)["group"] == "Lar";
         }},
        {"DELETE /categories/{id}", "/categories",
         [&](const Planner& p) { return del("/categories/" + p.category, p.user.token); },
         without(&Planner::category)},
        {"POST /schedules", "/schedules",
         post("/schedules", {{"startTime", at("14:00")}, {"endTime", at("15:00")}}), grew(1)},
        {"POST /schedules for a task", "/tasks/schedules",
         [&](const Planner& p) {
             return send(
                 "POST", "/schedules",
                 {{"startTime", at("16:00")}, {"endTime", at("17:00")}, {"taskId", p.task_b}},
                 p.user.token);
         },
         task_scheduled},
        {"PUT /schedules/{id}", "/schedules",
         [&](const Planner& p) {
             return send("PUT", "/schedules/" + p.standalone, {{"startDate", at("08:00")}},
                         p.user.token);
         },
         starts(&Planner::standalone, "08:00")},
        {"DELETE /schedules/{id}", "/schedules",
         [&](const Planner& p) { return del("/schedules/" + p.standalone, p.user.token); },
         without(&Planner::standalone)},
        {"POST /schedules/batch", "/schedules",
         post("/schedules/batch",
              {{"schedules",
                json::array({{{"startTime", at("18:00")}, {"endTime", at("19:00")}},
                             {{"startTime", at("19:00")}, {"endTime", at("20:00")}}})}}),
         grew(2)},
        {"POST /schedules/batch/update", "/tasks/schedules",
         [&](const Planner& p) {
             // Moves the start of task_a's slot from 11:00 to 10:30 and looks for it in the list
             // of tasks, where the slot appears under "schedule".
             return send(
                 "POST", "/schedules/batch/update",
                 {{"updates", json::array({{{"id", p.task_slot}, {"startDate", at("10:30")}}})}},
                 p.user.token);
         },
         [](const Planner& p, const HttpReply&, const HttpReply& after) {
             auto* t = find_id(after.body, p.task_a);
             return t && (*t)["schedule"]["startDate"] == at("10:30");
         }},
        {"POST /schedules/batch/delete", "/schedules",
         [&](const Planner& p) {
             return send("POST", "/schedules/batch/delete", {{"ids", json::array({p.standalone})}},
                         p.user.token);
         },
         without(&Planner::standalone)},
        {"POST /schedules/agents/invoke", "/tasks/schedules",
         [&](const Planner& p) {
             // Just the presence of a slot for task_b is checked, not its time, so the planner is
             // free to place it.
             return send("POST", "/schedules/agents/invoke",
                         {{"taskIds", json::array({p.task_b})}, {"startingDate", at("08:00")}},
                         p.user.token);
         },
         task_scheduled},
        {"POST /user/routines", "/tasks",
         post("/user/routines", {{"name", "Almoço"},
                                 {"kind", "blocked"},
                                 {"startTime", "12:00"},
                                 {"endTime", "13:00"}}),
         new_etag},
        {"PUT /schedules/google/calendars", "/tasks",
         [&](const Planner& p) {
             return send("PUT", "/schedules/google/calendars",
                         {{"calendarIds", json::array({"primary"})}}, p.user.token);
         },
         new_etag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write + " then GET " + c.list);
        auto p = make_planner();
        get(c.list, p.user.token);
        // The read before this one is there to fill the cache, so its answer is ignored. This
        // second one must be a hit; otherwise nothing would be kept and the case would not test
        // whether the write drops it.
        auto before = get(c.list, p.user.token);
        ASSERT_EQ(before.status, 200u);
        EXPECT_EQ(before.headers["x-cache"], "hit") << "the list is answered from memory";
        auto wrote = c.act(p);
        // Successful writes answer with different codes, 200, 201 or 204, so anything below 300
        // will do.
        ASSERT_LT(wrote.status, 300u) << wrote.raw;
        auto after = get(c.list, p.user.token);
        ASSERT_EQ(after.status, 200u);
        EXPECT_TRUE(c.seen(p, before, after)) << after.raw;
        // Checked apart from the content: new data under the old tag would let a client that
        // revalidates receive 304 and keep its outdated list.
        EXPECT_NE(after.headers["etag"], before.headers["etag"]);
    }
}

// A batch with one real and one unknown id is refused whole. Same tag, same bytes and a cache hit
// together show that the real task was not deleted and that the kept list was not dropped
// needlessly.
TEST_P(ListCacheApi, RefusedBatchesLeaveTheCachedListValid) {
    auto user = sign_up(server());
    auto id = task_id(user.token, "Fica");
    get("/tasks", user.token);
    auto before = get("/tasks", user.token);
    auto refused =
        send("POST", "/tasks/batch/delete", {{"ids", json::array({id, "nenhuma"})}}, user.token);
    ASSERT_EQ(refused.status, 404u);
    auto after = get("/tasks", user.token);
    EXPECT_EQ(after.headers["etag"], before.headers["etag"]);
    EXPECT_EQ(after.headers["x-cache"], "hit");
    EXPECT_EQ(after.raw, before.raw);
}

TEST_P(ListCacheApi, UnchangedListsAnswerNotModifiedAndChangedOnesTheNewBody) {
    auto user = sign_up(server());
    auto other = sign_up(server());
    // Both users get tasks with the same texts, so the difference between their tags below does
    // not come from titles or comments.
    create_tasks(user.token, many_tasks(5, "T"));
    create_tasks(other.token, many_tasks(5, "T"));
    auto first = get("/tasks/schedules", user.token);
    ASSERT_EQ(first.status, 200u);
    std::string etag = first.headers["etag"];
    ASSERT_FALSE(etag.empty());
    // "private" keeps shared caches from storing one user's list. "no-cache" still lets a browser
    // keep it, but makes it ask again before each use, and that is where the tag comes in.
    EXPECT_EQ(first.headers["cache-control"], "private, no-cache");
    // The plain and the gzip body share one address, so a cache has to be told to keep them apart
    // by this request header.
    EXPECT_NE(first.headers["vary"].find("Accept-Encoding"), std::string::npos);
    // Each user, route and filter has its own tag.
    EXPECT_NE(get("/tasks", user.token).headers["etag"], etag);
    EXPECT_NE(get("/tasks/schedules?pendingOnly=true", user.token).headers["etag"], etag);
    EXPECT_NE(get("/tasks/schedules", other.token).headers["etag"], etag);

    auto conditional = [&](const std::string& if_none_match) {
        return server().request("GET", "/tasks/schedules", std::nullopt, user.token,
                                {{"If-None-Match", if_none_match}});
    };
    // If-None-Match compares weakly, so W/"x" and "x" count as equal; substr(2) cuts off exactly
    // the W/. The last entry is a well-formed tag that matches nothing and so gets the full list.
    const std::vector<std::pair<std::string, unsigned>> cases = {
        {etag, 304},
        {"\"outra\", " + etag, 304},
        {etag.substr(2), 304},  // the same tag sent without its weak marker
        {"*", 304},
        {"W/\"0-0000000000000000\"", 200},
    };
    for (const auto& [header, status] : cases) {
        SCOPED_TRACE(header);
        auto r = conditional(header);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.headers["etag"], etag);
        // A 304 has no body but repeats the tag, while the unmatched tag gets the same bytes as
        // the first read.
        EXPECT_EQ(r.raw, status == 304 ? "" : first.raw);
    }

    auto another = server().request("GET", "/tasks/schedules", std::nullopt, other.token,
                                    {{"If-None-Match", etag}});
    EXPECT_EQ(another.status, 200u) << "another user's tag never matches";

    // One task on top of the five, which is why six are expected below once the old tag no longer
    // matches.
    create_tasks(user.token, json::array({{{"title", "Mais uma"}}}));
    auto changed = conditional(etag);
    ASSERT_EQ(changed.status, 200u);
    EXPECT_NE(changed.headers["etag"], etag);
    EXPECT_EQ(changed.body.size(), 6u);
    EXPECT_EQ(conditional(changed.headers["etag"]).status, 304u);
}

// Follows the gzip body through the ways it can arise: from a kept plain list, from a kept
// compressed one, from a list just rendered, and from the answer to a write. Unpacked, the lists
// must equal the plain ones byte for byte.
TEST_P(ListCacheApi, GzipBodiesUnpackToThePlainOnes) {
    auto user = sign_up(server());
    create_tasks(user.token, many_tasks(40, "G"));
    auto fetch = [&](const std::string& target, const std::string& accept) {
        return server().request("GET", target, std::nullopt, user.token,
                                {{"Accept-Encoding", accept}});
    };
    for (const auto* target : {"/tasks", "/tasks/schedules", "/tasks/schedules?pendingOnly=true"}) {
        SCOPED_TRACE(target);
        auto plain = get(target, user.token);
        ASSERT_EQ(plain.status, 200u);
        // The lists have to be large enough to be compressed at all; the short category list at
        // the end goes out plain.
        ASSERT_GT(plain.raw.size(), 1024u);
        // Without an Accept-Encoding that names gzip, the body must not be compressed, even for a
        // large list.
        EXPECT_TRUE(plain.headers["content-encoding"].empty());
        // Compressed from a kept body (the plain read kept it), then from the kept compressed one.
        for (int round = 0; round < 2; ++round) {
            // gzip stands second and carries a weight, so a server that looked just at the first
            // name, or for the bare word as the whole value, would miss it.
            auto zipped = fetch(target, "deflate, gzip;q=0.8");
            ASSERT_EQ(zipped.status, 200u);
            EXPECT_EQ(zipped.headers["content-encoding"], "gzip");
            // The long runs of repeated letters from many_tasks are what make a quarter of the
            // size an easy bound.
            EXPECT_LT(zipped.raw.size(), plain.raw.size() / 4);
            EXPECT_EQ(gunzip(zipped.raw), plain.raw);
            // Both forms may share a tag because the tag is weak: it vouches for the same content,
            // not for the same bytes.
            EXPECT_EQ(zipped.headers["etag"], plain.headers["etag"]);
        }
        // A weight of 0 means that the client refuses gzip, and br is not used in its place, so
        // the body goes plain.
        EXPECT_TRUE(fetch(target, "gzip;q=0, br").headers["content-encoding"].empty());
    }
    // A list rendered straight for a gzip client, and an answer that no cache keeps.
    create_tasks(user.token, json::array({{{"title", "Outra"}}}));
    // The write just before has outdated the kept list, so this gzip request has to render it
    // anew, hence the miss.
    auto fresh = fetch("/tasks", "gzip");
    EXPECT_EQ(fresh.headers["x-cache"], "miss");
    EXPECT_EQ(gunzip(fresh.raw), get("/tasks", user.token).raw);
    auto created = server().request("POST", "/tasks", json{{"tasks", many_tasks(10, "P")}},
                                    user.token, {{"Accept-Encoding", "gzip"}});
    ASSERT_EQ(created.status, 201u);
    EXPECT_EQ(created.headers["content-encoding"], "gzip");
    // The raw body has to be unpacked before parsing; ten items show that the whole answer came
    // through.
    EXPECT_EQ(json::parse(gunzip(created.raw)).size(), 10u);
    // Small bodies go as they are.
    auto small = fetch("/categories", "gzip");
    EXPECT_TRUE(small.headers["content-encoding"].empty());
    EXPECT_EQ(small.body.size(), 1u);
}

TEST_P(ListCacheApi, AWriteOnOneServerIsReadOnAnotherSharingTheDatabase) {
    // Shares the first server's database but keeps lists in its own memory, so it has to notice
    // writes it did not handle itself.
    TestServer second(server(), {});
    auto user = sign_up(server());
    auto id = task_id(user.token, "Primeira");
    auto read_on = [&](const TestServer& s) {
        return s.request("GET", "/tasks", std::nullopt, user.token);
    };
    // The first round fills each server's memory and the second is served from it, which gives the
    // hit asserted next.
    for (int i = 0; i < 2; ++i) read_on(server()), read_on(second);
    auto cached = read_on(second);
    ASSERT_EQ(cached.headers["x-cache"], "hit");
    auto revalidate_on_second = [&] {
        return second.request("GET", "/tasks", std::nullopt, user.token,
                              {{"If-None-Match", cached.headers["etag"]}});
    };
    // Makes sure the tag is accepted before the write, so that the 200 afterwards can be put down
    // to the change.
    ASSERT_EQ(revalidate_on_second().status, 304u);

    ASSERT_EQ(send("PUT", "/tasks/" + id, {{"title", "Mudou no primeiro"}}, user.token).status,
              200u);
    EXPECT_EQ(revalidate_on_second().status, 200u) << "no 304 for a list changed elsewhere";
    auto seen = read_on(second);
    ASSERT_EQ(seen.body.size(), 1u);
    EXPECT_EQ(seen.body[0]["title"], "Mudou no primeiro");

    // Now the other way round: the write goes through the second server and the read through the
    // first.
    ASSERT_EQ(second.request("PUT", "/tasks/" + id, json{{"title", "Mudou no segundo"}}, user.token)
                  .status,
              200u);
    EXPECT_EQ(read_on(server()).body[0]["title"], "Mudou no segundo");
    // A client sent to either server can therefore go on using the tag it got from the other.
    EXPECT_EQ(read_on(server()).headers["etag"], read_on(second).headers["etag"])
        << "both servers tag the same list alike";
}

TEST_P(ListCacheApi, TheMemoryBudgetHoldsWithManyUsers) {
    // About 1 MB of lists for 1 MB of memory: the oldest go, the newest stay.
    TestServer small(GetParam(), {"--list-cache-mb", "1"});
    // Eight lists of more than 150,000 bytes each come to over 1,200,000, more than a budget of 1
    // MB can hold, so at least one has to go.
    std::vector<TestUser> users;
    for (int i = 0; i < 8; ++i) {
        users.push_back(sign_up(small));
        auto r = small.request("POST", "/tasks", json{{"tasks", many_tasks(250, "M")}},
                               users.back().token);
        ASSERT_EQ(r.status, 201u);
    }
    std::vector<std::string> bodies;
    for (const auto& u : users) {
        auto r = small.request("GET", "/tasks", std::nullopt, u.token);
        ASSERT_EQ(r.status, 200u);
        // The test rests on this size: with smaller lists all eight could fit, and the miss
        // expected below would not happen.
        ASSERT_GT(r.raw.size(), 150'000u);
        bodies.push_back(r.raw);
    }
    auto again = [&](std::size_t i) {
        return small.request("GET", "/tasks", std::nullopt, users[i].token);
    };
    // The order matters. The newest list is asked for first because reading the first user's again
    // would store it anew and could push others out.
    auto last = again(users.size() - 1);
    EXPECT_EQ(last.headers["x-cache"], "hit");
    auto first = again(0);
    EXPECT_EQ(first.headers["x-cache"], "miss") << "the least recently used list was dropped";
    // Being dropped from memory costs just the rendering; the list itself comes back identical.
    EXPECT_EQ(first.raw, bodies[0]);

    TestServer none(small, {"--list-cache-mb", "0"});
    // A first read would be a miss with any cache. The second round is the one that shows a budget
    // of 0 keeps nothing.
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(none.request("GET", "/tasks", std::nullopt, users[1].token).headers["x-cache"],
                  "miss");
}

VELMIRANO_ON_EVERY_ENGINE(ListCacheApi);

}  // namespace
}  // namespace velmirano::testing
