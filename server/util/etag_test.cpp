/*
 * Checks the If-Match comparison against one fixed tag, and that the builder keeps different field
 * lists apart.
 */
#include "util/etag.hpp"

#include <gtest/gtest.h>

namespace velmirano {
namespace {

TEST(IfMatchAllows, ComparesStrongTagsFromAList) {
    const std::string tag = "\"0123456789abcdef\"";
    // The W/ form and the tag without its quotes are refused because the whole text must match.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"  ", true},
        {"*", true},
        {tag, true},
        {" " + tag + " ", true},
        {"\"outra\", " + tag, true},
        {tag + ",\"outra\"", true},
        {"W/" + tag, false},
        {"\"outra\"", false},
        {"0123456789abcdef", false},
        {"\"outra\", \"mais uma\"", false},
    };
    for (const auto& [if_match, allowed] : cases) {
        SCOPED_TRACE(if_match);
        EXPECT_EQ(if_match_allows(if_match, tag), allowed);
    }
}

TEST(EtagBuilder, TellsApartFieldsThatWouldRunTogether) {
    auto tag = [](auto... fields) {
        EtagBuilder b;
        (b.add(fields), ...);
        return b.tag();
    };
    EXPECT_EQ(tag("ab", "c"), tag("ab", "c"));
    // These mix as "2:ab1:c" and "1:a2:bc", though the letters alone are equal.
    EXPECT_NE(tag("ab", "c"), tag("a", "bc"));
    EXPECT_NE(tag(std::optional<std::string>()), tag(std::optional<std::string>("")));
    // Sixteen digits plus two quotes.
    EXPECT_EQ(tag("x").size(), 18u);
}

}  // namespace
}  // namespace velmirano
