/*
 * Runs the batch helpers against a test database and checks both what a call answers and what the
 * database holds afterwards. Batches are written through create_each, stored_titles reads the
 * result back separately, and the data version shows whether a batch counted as a change.
 */
#include "app/user_write.hpp"

#include <gtest/gtest.h>

#include "app/task_changes.hpp"
#include "app/test_database.hpp"

namespace velmirano::app {
namespace {

using test_support::TestDatabase;
constexpr const char* kUser = TestDatabase::kUser;
const Instant kNow = *parse_instant("2030-01-07T09:00:00.000Z");

domain::TaskChanges titled(std::string title) {
    domain::TaskChanges c;
    c.title = std::move(title);
    return c;
}

// Called once a batch has returned, so it shows what was kept, not what the batch saw midway.
std::vector<std::string> stored_titles(TestDatabase& t) {
    std::vector<std::string> titles;
    t.db().read([&](storage::Session& s) {
        for (const auto& task : domain::list_tasks(s, kUser, {})) titles.push_back(task.title);
    });
    return titles;
}

auto create_each(TestDatabase& t, const std::vector<domain::TaskChanges>& items) {
    return all_or_none(t.db(), kUser, items, [](storage::Session& s, const auto& fields) {
        return create_task(s, kUser, fields, kNow);
    });
}

TEST(AllOrNone, WhenAnItemFailsKeepsNothingAndNamesThatItem) {
    // With 1, only "a" has been written when the batch fails; with 3, the last position, "a", "b"
    // and "c" have.
    for (std::size_t failing : {1, 3}) {
        SCOPED_TRACE(failing);
        TestDatabase t;
        std::vector<domain::TaskChanges> items = {titled("a"), titled("b"), titled("c"),
                                                  titled("d")};
        // No category has this id, so create_task fails for this item alone; the others carry just
        // a title.
        items[failing].category_id = {true, "22222222-2222-4222-8222-222222222222"};
        auto version = t.data_version();

        auto done = create_each(t, items);

        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().index, failing);
        EXPECT_EQ(done.error().error, TaskError::category_not_found);
        EXPECT_TRUE(stored_titles(t).empty()) << "the items before the failing one are undone";
        EXPECT_EQ(t.data_version(), version) << "cached lists stay valid";
    }
}

TEST(AllOrNone, WhenEveryItemSucceedsAnswersThemInOrderAndMarksTheListsChanged) {
    TestDatabase t;
    auto version = t.data_version();

    auto done = create_each(t, {titled("a"), titled("b"), titled("c")});

    ASSERT_TRUE(done);
    std::vector<std::string> answered;
    for (const auto& task : *done) answered.push_back(task.title);
    // The literal list fixes the answer's order first; the stored titles are then compared with
    // that answer.
    EXPECT_EQ(answered, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(stored_titles(t), answered);
    EXPECT_GT(t.data_version(), version);
}

TEST(DeleteAllOrNone, DeletesEveryRecordOrNone) {
    TestDatabase t;
    auto made = create_each(t, {titled("a"), titled("b")});
    ASSERT_TRUE(made);
    std::string a = (*made)[0].id, b = (*made)[1].id;
    std::string missing = "33333333-3333-4333-8333-333333333333";

    // "a" is removed before the missing id fails at position 1, and `b` is never reached. Finding
    // both titles afterwards shows that the removal of "a" was rolled back.
    EXPECT_EQ(delete_all_or_none(t.db(), kUser, {a, missing, b}, domain::delete_task),
              std::optional<std::size_t>(1));
    EXPECT_EQ(stored_titles(t), (std::vector<std::string>{"a", "b"}));

    // The ids from the creation still work after the failed batch, and the order of deletion need
    // not be that of creation.
    EXPECT_EQ(delete_all_or_none(t.db(), kUser, {b, a}, domain::delete_task), std::nullopt);
    EXPECT_TRUE(stored_titles(t).empty());
}

}  // namespace
}  // namespace velmirano::app
