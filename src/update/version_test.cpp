/*
 * Checks parsing and ordering together: a table of pairs goes through parse_version and
 * compare_versions in both directions, and a list of malformed strings must each yield nullopt.
 */
#include "update/version.hpp"

#include <gtest/gtest.h>

namespace velmirano::update {
namespace {

TEST(Version, OrdersBySemverPrecedence) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"0.1.9", "0.1.9", 0},
        {"0.1.10", "0.1.9", 1},
        {"0.2.0", "0.1.99", 1},
        {"1.0.0", "0.99.99", 1},
        {"v0.2.0", "0.2.0", 0},
        {"0.2.0-beta", "0.2.0", -1},
        {"0.2.0-alpha", "0.2.0-beta", -1},
        {"0.2.0-2", "0.2.0-10", -1},
        {"0.2.0-rc.1", "0.2.0-rc", 1},
        {"0.2.0-1", "0.2.0-a", -1},
        {"0.2.0+build.7", "0.2.0", 0},
    };
    for (const auto& c : cases) {
        auto a = parse_version(c.a);
        auto b = parse_version(c.b);
        // Ends the test on a failed parse, before the empty optional would be dereferenced.
        ASSERT_TRUE(a && b) << c.a << " / " << c.b;
        const int got = compare_versions(*a, *b);
        // Reduced to -1, 0 or 1 because the header promises only a sign, not a magnitude.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(-((got > 0) - (got < 0)),
                  [&] {
                      int r = compare_versions(*b, *a);
                      return (r > 0) - (r < 0);
                  }())
            << c.b << " vs " << c.a;
    }
}

TEST(Version, RejectsWhatIsNotAVersion) {
    // "-1.2.3" fails because its first dash leaves an empty core, and the twenty-digit major
    // because it exceeds 64 bits.
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-a..b",
                             "1.2.3+", " 1.2.3", "1.2.3-01", "-1.2.3", "99999999999999999999.0.0"})
        EXPECT_FALSE(parse_version(text)) << text;
}

}  // namespace
}  // namespace velmirano::update
