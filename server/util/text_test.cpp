/*
 * Checks the address rule through pairs of address and verdict, and the character count with text
 * whose byte length differs. A failing address is printed with its result.
 */
#include "util/text.hpp"

#include <gtest/gtest.h>

namespace velmirano {
namespace {

TEST(IsEmail, FollowsTheSignInScreensRule) {
    // The refused addresses mostly break one rule each, so a failure points to the check that
    // changed.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"ana@example.com", true},
        {"Ana.Silva+tag@Sub.Example.COM", true},
        {"o'neil_x-y@mail-1.example.org", true},
        {"a@b.co", true},
        {"", false},
        {"ana", false},
        {"ana@", false},
        {"@example.com", false},
        {".ana@example.com", false},
        {"ana..silva@example.com", false},
        {"ana.@example.com", false},
        {"ana'@example.com", false},
        {"ana@example", false},
        {"ana@example.c", false},
        {"ana@example.c0m", false},
        {"ana@-example.com", false},
        {"ana@exa_mple.com", false},
        {"ana@@example.com", false},
        {"ana silva@example.com", false},
        {"ana@example..com", false},
    };
    for (const auto& [address, valid] : cases) EXPECT_EQ(is_email(address), valid) << address;
}

TEST(Utf8Length, CountsCharactersNotBytes) {
    EXPECT_EQ(utf8_length("segredo"), 7u);
    // Two bytes each, so 10 bytes count as 5.
    EXPECT_EQ(utf8_length("ãéíõú"), 5u);
    // The emoji takes four bytes: 6 bytes, 3 characters.
    EXPECT_EQ(utf8_length("🙂ok"), 3u);
}

}  // namespace
}  // namespace velmirano
