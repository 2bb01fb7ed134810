/*
 * Checks the database's change mark and the UserVersions cache that relies on it. The first test
 * shows that the mark moves on commits, including those of a second database object on the same
 * file, and not on reads. The others show that the cache follows such commits and stays within its
 * capacity.
 */
#include "app/user_versions.hpp"

#include <gtest/gtest.h>

#include "app/test_database.hpp"
#include "domain/users.hpp"

namespace velmirano::app {
namespace {

using test_support::TestDatabase;
constexpr const char* kUser = TestDatabase::kUser;

// Each call is one commit that raises the version by one, which the exact sums below rely on.
void bump(storage::Database& db) {
    db.write([](storage::Session& s) { domain::bump_data_version(s, kUser); });
}

TEST(DatabaseChangeMark, MovesWithEveryCommitOfAnyConnectionAndOnlyThen) {
    TestDatabase t;
    auto& db = t.db();
    auto before = db.change_mark();
    ASSERT_TRUE(before.has_value()) << "a SQLite database in WAL mode keeps a mark";
    db.read([](storage::Session& s) { domain::data_version(s, kUser); });
    EXPECT_EQ(db.change_mark(), before) << "reading commits nothing";

    bump(db);
    auto after_own = db.change_mark();
    EXPECT_NE(after_own, before);

    // Another set of connections, as another server process would hold, commits.
    auto other = storage::open_database("sqlite:" + t.path().string(), 1);
    auto seen_by_other = other->change_mark();
    EXPECT_EQ(seen_by_other, after_own) << "one file, one mark";
    bump(*other);
    // The first object did not make this commit, yet must see the mark move; otherwise a cache on
    // it would go on serving an old version.
    EXPECT_NE(db.change_mark(), after_own);
    EXPECT_EQ(db.change_mark(), other->change_mark());
}

TEST(UserVersions, AnswerTheDatabaseAsItIsAfterEveryCommit) {
    TestDatabase t;
    UserVersions versions(t.db());
    auto first = versions.current(kUser);
    ASSERT_EQ(first, t.data_version());
    EXPECT_EQ(versions.current(kUser), first);
    // The size shows that the version was kept, which equal answers alone would not prove.
    EXPECT_EQ(versions.size(), 1u);

    bump(t.db());
    EXPECT_EQ(versions.current(kUser), *first + 1);

    auto other = storage::open_database("sqlite:" + t.path().string(), 1);
    bump(*other);
    EXPECT_EQ(versions.current(kUser), *first + 2) << "a commit of another server is seen";

    // A user not yet there is asked for again, not remembered as missing.
    const std::string later = "22222222-2222-4222-8222-222222222222";
    EXPECT_EQ(versions.current(later), std::nullopt);
    t.db().write([&](storage::Session& s) {
        domain::insert_user(s, {later, "Bia", "bia@example.com", std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                "2030-01-01T00:00:00.000Z", "2030-01-01T00:00:00.000Z"});
    });
    // A new user's version is 0, which is a real answer and distinct from nullopt.
    EXPECT_EQ(versions.current(later), 0);
}

TEST(UserVersions, KeepAtMostTheirCapacity) {
    TestDatabase t;
    std::vector<std::string> ids;
    // All users are added in one commit before the cache is first asked, so the mark stands still
    // during the loop and only the capacity can empty the store.
    t.db().write([&](storage::Session& s) {
        for (int i = 0; i < 5; ++i) {
            ids.push_back("33333333-3333-4333-8333-33333333333" + std::to_string(i));
            domain::insert_user(
                s, {ids.back(), "U", "u" + std::to_string(i) + "@example.com", std::nullopt,
                    std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                    "2030-01-01T00:00:00.000Z", "2030-01-01T00:00:00.000Z"});
        }
    });
    UserVersions versions(t.db(), 2);
    for (const auto& id : ids) {
        EXPECT_EQ(versions.current(id), 0);
        // With room for two, the size runs 1, 2, 1, 2, 1: the third and fifth users each find the
        // store full and start it afresh.
        EXPECT_LE(versions.size(), 2u);
    }
}

}  // namespace
}  // namespace velmirano::app
