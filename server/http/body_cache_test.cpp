#include "http/body_cache.hpp"

#include <gtest/gtest.h>

namespace velmirano::http {
namespace {

BodyCache::Entry entry(long long version, std::size_t size, char fill = 'x') {
    return {version, std::make_shared<const std::string>(size, fill), nullptr};
}

TEST(BodyCache, AnswersOnlyTheVersionItKeeps) {
    BodyCache cache(1 << 20);
    cache.store("u1", entry(3, 10, 'a'));
    auto hit = cache.find("u1", 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit->plain, std::string(10, 'a'));
    EXPECT_FALSE(cache.find("u2", 3));
    EXPECT_FALSE(cache.find("u1", 4)) << "a newer version misses";
    EXPECT_FALSE(cache.find("u1", 3)) << "and the outdated body is dropped";
    EXPECT_EQ(cache.entries(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);

    // A slow reader storing an older rendering never replaces a newer one.
    cache.store("u1", entry(5, 10, 'n'));
    cache.store("u1", entry(4, 10, 'o'));
    EXPECT_EQ(*cache.find("u1", 5)->plain, std::string(10, 'n'));
    // The same version stored again (now with its gzip form) replaces it, counted once.
    auto before = cache.bytes();
    auto with_gzip = entry(5, 10, 'n');
    with_gzip.gzip = std::make_shared<const std::string>(4, 'z');
    cache.store("u1", with_gzip);
    EXPECT_EQ(cache.entries(), 1u);
    EXPECT_EQ(cache.bytes(), before + 4);
    EXPECT_EQ(*cache.find("u1", 5)->gzip, std::string(4, 'z'));
}

TEST(BodyCache, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    const std::size_t budget = 100 * 1024;
    BodyCache cache(budget);
    for (int i = 0; i < 1000; ++i) {
        cache.store("user" + std::to_string(i), entry(1, 1000 + (i % 7) * 500));
        ASSERT_LE(cache.bytes(), budget);
        // user0 is read before every store, so it always stays the most recently used.
        ASSERT_TRUE(cache.find("user0", 1)) << "after " << i;
    }
    EXPECT_GT(cache.entries(), 20u) << "the budget is used, not left empty";
    EXPECT_FALSE(cache.find("user1", 1));
    EXPECT_TRUE(cache.find("user999", 1));

    cache.store("huge", entry(1, budget + 1));
    EXPECT_FALSE(cache.find("huge", 1)) << "a body larger than the whole budget is not kept";
    EXPECT_TRUE(cache.find("user0", 1)) << "and evicts nothing";

    BodyCache none(0);
    none.store("u", entry(1, 1));
    EXPECT_FALSE(none.find("u", 1));
}

}  // namespace
}  // namespace velmirano::http
