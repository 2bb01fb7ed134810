/*
 * Checks which names count as the same by comparing their keys, with pairs that must meet and
 * pairs that must stay apart.
 */
#include "domain/categories.hpp"

#include <gtest/gtest.h>

namespace velmirano::domain {
namespace {

TEST(CategoryNames, CompareTrimmedAndInAnyLetterCaseOfPortugueseText) {
    const std::vector<std::pair<std::string, std::string>> same = {
        {"Saúde", "SAÚDE"},
        {"  saúde ", "Saúde"},
        {"AÇÃO", "ação"},
        {"ÀÉÎÕÜ", "àéîõü"},
        {"Casa & Lazer", "casa & lazer"},
    };
    for (const auto& [a, b] : same) EXPECT_EQ(name_key(a), name_key(b)) << a << " / " << b;
    // These guard against folding too much: accents and inner text still count, and × lies 32
    // below ÷ just as a capital lies 32 below its small letter.
    const std::vector<std::pair<std::string, std::string>> different = {
        {"Saude", "Saúde"}, {"Casa", "Casa 2"}, {"A × B", "A ÷ B"}};
    for (const auto& [a, b] : different) EXPECT_NE(name_key(a), name_key(b)) << a << " / " << b;
    EXPECT_EQ(name_key("MULTIPLICAÇÃO ×"), "multiplicação ×") << "the sign × is no letter";
}

}  // namespace
}  // namespace velmirano::domain
