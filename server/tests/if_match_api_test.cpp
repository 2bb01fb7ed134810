// Two devices editing one record: a write under If-Match lands only on the record as its sender
// last saw it; a write without one keeps working as before.
#include <future>

#include "planner_api_fixture.hpp"

namespace velmirano::testing {
namespace {

using IfMatchApi = PlannerApiTest;
using nlohmann::json;

// Stands for one client: a token plus a reference to the server, which must outlive it. Two
// Devices built from the same token are two clients of one account. No tag is remembered here; the
// test passes the one a device is supposed to have seen, and that is how an outdated copy is
// played out.
class Device {
  public:
    Device(const TestServer& server, std::string token)
        : server_(server), token_(std::move(token)) {}
    HttpReply write(const std::string& method, const std::string& target, const json& body,
                    const std::string& if_match) const {
        std::map<std::string, std::string> headers;
        // An empty if_match leaves the header out instead of sending it blank, so passing "" is
        // how a test asks for a write without a precondition.
        if (!if_match.empty()) headers["If-Match"] = if_match;
        return server_.request(method, target, body, token_, headers);
    }
    // Unlike write, this sends If-Match whatever its value, so callers pass a real tag.
    HttpReply remove(const std::string& target, const std::string& if_match) const {
        return server_.request("DELETE", target, std::nullopt, token_, {{"If-Match", if_match}});
    }
    HttpReply read(const std::string& target) const {
        return server_.request("GET", target, std::nullopt, token_);
    }

  private:
    const TestServer& server_;
    std::string token_;
};

// Checks status, machine-readable code and user-facing text together. The text differs for tasks,
// schedules and categories, so the caller supplies it.
void expect_stale(const HttpReply& r, const std::string& message) {
    EXPECT_EQ(r.status, 412u) << r.raw;
    EXPECT_EQ(r.body["code"], "PRECONDITION_FAILED");
    EXPECT_EQ(r.body["message"], message);
}

// Both devices start from the same tag. The phone's PUT uses it up, then the laptop tries PUT,
// PATCH and DELETE with it and must get 412 each time, until it reads the record again.
TEST_P(IfMatchApi, TheSecondDeviceEditingATaskIsRefusedAndOverwritesNothing) {
    auto user = sign_up(server());
    auto id = task_id(user.token, "Ler capítulo", "Estudo");
    Device phone(server(), user.token), laptop(server(), user.token);

    auto seen = phone.read("/tasks/" + id);
    ASSERT_EQ(seen.status, 200u) << seen.raw;
    std::string etag = seen.headers["etag"];
    // Stops the test here because write drops an empty tag: the later refusals would turn into
    // unconditional writes and fail for a misleading reason.
    ASSERT_FALSE(etag.empty());
    EXPECT_EQ(seen.body["etag"], etag) << "the record carries its own tag";
    EXPECT_EQ(listed_task(user.token, id)["etag"], etag) << "so does the list";
    EXPECT_EQ(laptop.read("/tasks/" + id).headers["etag"], etag);

    auto first = phone.write("PUT", "/tasks/" + id, {{"title", "Ler dois capítulos"}}, etag);
    ASSERT_EQ(first.status, 200u) << first.raw;
    // A successful write has to replace the tag; if it stayed the same, the laptop's outdated copy
    // would still match.
    EXPECT_NE(first.headers["etag"], etag);
    EXPECT_EQ(first.body["etag"], first.headers["etag"]);

    expect_stale(laptop.write("PUT", "/tasks/" + id, {{"title", "Reler"}}, etag),
                 "Esta tarefa mudou em outro dispositivo.");
    expect_stale(laptop.write("PATCH", "/tasks/" + id, {{"status", "Completed"}}, etag),
                 "Esta tarefa mudou em outro dispositivo.");
    // Had this DELETE gone through, the read that follows would find no task and the 200 asserted
    // there would fail.
    expect_stale(laptop.remove("/tasks/" + id, etag), "Esta tarefa mudou em outro dispositivo.");
    auto now = laptop.read("/tasks/" + id);
    ASSERT_EQ(now.status, 200u);
    EXPECT_EQ(now.body["title"], "Ler dois capítulos");
    EXPECT_EQ(now.body["status"], "ToDo");

    // With the tag it now has, the laptop's edit lands.
    auto second =
        laptop.write("PATCH", "/tasks/" + id, {{"status", "Completed"}}, now.headers["etag"]);
    ASSERT_EQ(second.status, 200u) << second.raw;
    EXPECT_EQ(second.body["etag"], second.headers["etag"]);
    // The PATCH has replaced the tag held in now, so the delete has to use the one from the PATCH
    // answer.
    EXPECT_EQ(laptop.remove("/tasks/" + id, second.headers["etag"]).status, 204u);
    EXPECT_EQ(laptop.read("/tasks/" + id).status, 404u);
}

// Comparing the tag and writing the record must be one indivisible step. If two requests could
// both compare before either wrote, two of them would answer 200.
TEST_P(IfMatchApi, OnlyOneOfManySimultaneousEditsFromOneTagLands) {
    auto user = sign_up(server());
    auto id = task_id(user.token, "Original");
    Device device(server(), user.token);
    std::string etag = device.read("/tasks/" + id).headers["etag"];
    std::vector<std::future<HttpReply>> edits;
    // The async policy starts a thread for each edit; the default policy could defer the calls and
    // run them one by one inside get(). The index is captured by value because the loop changes it
    // while the threads run.
    for (int i = 0; i < 6; ++i)
        edits.push_back(std::async(std::launch::async, [&, i] {
            return device.write("PUT", "/tasks/" + id, {{"title", "Versão " + std::to_string(i)}},
                                etag);
        }));
    std::map<unsigned, int> statuses;
    std::string winner;
    // get() waits for each edit, so once this loop ends no write is still under way and the read
    // at the end sees the final title.
    for (auto& e : edits) {
        auto r = e.get();
        ++statuses[r.status];
        if (r.status == 200) winner = r.body["title"];
    }
    // Comparing whole maps also catches an unexpected status, such as a 500, because it would add
    // a key of its own.
    EXPECT_EQ(statuses, (std::map<unsigned, int>{{200u, 1}, {412u, 5}}));
    EXPECT_EQ(device.read("/tasks/" + id).body["title"], winner);
}

TEST_P(IfMatchApi, TagsFollowTheHeadersRules) {
    auto user = sign_up(server());
    auto id = task_id(user.token, "Ler");
    Device device(server(), user.token);
    std::string etag = device.read("/tasks/" + id).headers["etag"];
    // If-Match compares strongly: a tag marked weak does not match even when the quoted part is
    // equal, so this prefix alone turns a current tag into a refused one.
    std::string weak = "W/" + etag;
    expect_stale(device.write("PUT", "/tasks/" + id, {{"title", "A"}}, weak),
                 "Esta tarefa mudou em outro dispositivo.");
    expect_stale(device.write("PUT", "/tasks/" + id, {{"title", "A"}}, "\"outra\""),
                 "Esta tarefa mudou em outro dispositivo.");
    // This write lands and so outdates etag. The writes after it therefore use "*", which matches
    // whatever version exists, or no tag.
    auto listed = device.write("PUT", "/tasks/" + id, {{"title", "B"}}, "\"outra\", " + etag);
    ASSERT_EQ(listed.status, 200u) << "one of the listed tags matches";
    EXPECT_EQ(device.write("PUT", "/tasks/" + id, {{"title", "C"}}, "*").status, 200u);
    EXPECT_EQ(device.write("PUT", "/tasks/" + id, {{"title", "D"}}, "").status, 200u)
        << "without If-Match a write works as before";
    // A missing record answers 404, not 412, although a tag is sent that could not match it.
    EXPECT_EQ(device.write("PUT", "/tasks/naoexiste", {{"title", "E"}}, etag).status, 404u);
    auto other = sign_up(server());
    EXPECT_EQ(Device(server(), other.token).read("/tasks/" + id).status, 404u)
        << "another user's task stays unseen";
}

// A task shows its category's name as its group, so a rename changes what the task's answer
// contains. Its tag must stay valid all the same, or renaming a category would make a device's
// pending edits to its tasks fail.
TEST_P(IfMatchApi, RenamingItsCategoryIsNoEditOfATask) {
    auto user = sign_up(server());
    auto task = create_task(user.token, {{"title", "Ler"}, {"group", "Estudo"}});
    std::string id = task["id"], category = task["categoryId"];
    Device device(server(), user.token);
    std::string etag = device.read("/tasks/" + id).headers["etag"];
    ASSERT_EQ(device.write("PATCH", "/categories/" + category, {{"name", "Leitura"}}, "").status,
              200u);
    auto edited = device.write("PUT", "/tasks/" + id, {{"title", "Ler mais"}}, etag);
    EXPECT_EQ(edited.status, 200u) << edited.raw;
    // The tag read before the rename was accepted, yet the answer already carries the new name.
    EXPECT_EQ(edited.body["group"], "Leitura");
}

TEST_P(IfMatchApi, SchedulesAndCategoriesHonourIfMatchToo) {
    auto user = sign_up(server());
    Device phone(server(), user.token), laptop(server(), user.token);
    auto slot = create_schedule(user.token, {{"title", "Consulta"},
                                             {"startTime", "2030-01-07T12:00:00.000Z"},
                                             {"endTime", "2030-01-07T13:00:00.000Z"}});
    std::string slot_path = "/schedules/" + slot["id"].get<std::string>();
    // Taken from the body of the creation answer, so a client can edit a new slot conditionally
    // without reading it first.
    std::string slot_tag = slot["etag"];
    auto moved = phone.write(
        "PUT", slot_path,
        {{"startDate", "2030-01-07T14:00:00.000Z"}, {"endDate", "2030-01-07T15:00:00.000Z"}},
        slot_tag);
    ASSERT_EQ(moved.status, 200u) << moved.raw;
    EXPECT_EQ(moved.headers["etag"], moved.body["etag"]);
    expect_stale(
        laptop.write("PUT", slot_path, {{"startDate", "2030-01-07T08:00:00.000Z"}}, slot_tag),
        "Este agendamento mudou em outro dispositivo.");
    expect_stale(laptop.remove(slot_path, slot_tag),
                 "Este agendamento mudou em outro dispositivo.");
    // The laptop asked for 08:00 and for removal; one slot still starting at 14:00 shows that
    // neither took effect.
    json slots = laptop.read("/schedules").body;
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]["startDate"], "2030-01-07T14:00:00.000Z");
    EXPECT_EQ(slots[0]["etag"], moved.body["etag"]);

    auto made = send("POST", "/categories", {{"name", "Casa"}}, user.token);
    ASSERT_EQ(made.status, 201u);
    std::string category_path = "/categories/" + made.body["id"].get<std::string>();
    // For the category the tag comes from the creation answer's header, and the next check ties it
    // to the one in the body.
    std::string category_tag = made.headers["etag"];
    EXPECT_EQ(made.body["etag"], category_tag);
    // Changing the colour alone is enough to outdate the tag, so the laptop's rename is refused
    // although it touches another field.
    ASSERT_EQ(phone.write("PATCH", category_path, {{"color", "blue"}}, category_tag).status, 200u);
    expect_stale(laptop.write("PATCH", category_path, {{"name", "Lar"}}, category_tag),
                 "Esta categoria mudou em outro dispositivo.");
    expect_stale(laptop.remove(category_path, category_tag),
                 "Esta categoria mudou em outro dispositivo.");
    json categories = laptop.read("/categories").body;
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0]["name"], "Casa");
    EXPECT_EQ(categories[0]["color"], "blue");
    // The tag found in the list works for a conditional delete, with no separate read of the
    // record.
    EXPECT_EQ(laptop.remove(category_path, categories[0]["etag"]).status, 204u);
}

VELMIRANO_ON_EVERY_ENGINE(IfMatchApi);

}  // namespace
}  // namespace velmirano::testing
