/*
 * Pins down the credential file's exact text, its round trip and the reasons given for unreadable
 * input. Bad inputs run through one parameterized test that compares the whole reason, so changed
 * wording in the decoders shows up here. The file form is compared as text and the command answer
 * as a JSON value, where key order does not count.
 */
#include "core/auth_data.hpp"

#include <gtest/gtest.h>

namespace velmirano {
namespace {

const AuthData kAna{"acc", "ref", {"u1", "Ana", "ana@example.com"}};

TEST(AuthDataFile, IsOneCompactLineWithKeysInOrder) {
    auto text = serialize_auth_data(kAna);
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(
        *text,
        R"({"token":"acc","refresh_token":"ref","user":{"id":"u1","name":"Ana","email":"ana@example.com"}})");
}

TEST(AuthDataFile, KeepsUnicodeAndEmptyTextsThroughARoundTrip) {
    // The refresh token holds a quote, a backslash, a slash and a newline, so escaping has to work
    // both ways; empty texts must come back as empty, not as missing.
    AuthData data{"", "r\"\\/\n", {"", "João Conceição", "é@ü.br"}};
    auto text = serialize_auth_data(data);
    ASSERT_TRUE(text.ok());
    EXPECT_NE(text->find("João Conceição"), std::string::npos);  // UTF-8 as is, not \u escapes
    auto back = parse_auth_data(*text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, data);
}

TEST(AuthDataFile, RefusesToSerializeInvalidUtf8) {
    AuthData data = kAna;
    // 0xC3 opens a two-byte UTF-8 sequence, and the second byte is absent.
    data.user.name = "\xC3";
    auto text = serialize_auth_data(data);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), "a text field is not valid UTF-8");
}

TEST(AuthDataFile, ReadsAnyKeyOrderAndIgnoresUnknownKeys) {
    // Unknown keys appear at both levels: extra inside user, expires beside it.
    auto data = parse_auth_data(
        R"({"user":{"email":"ana@example.com","extra":1,"name":"Ana","id":"u1"},
            "expires":3,"refresh_token":"ref","token":"acc"})");
    ASSERT_TRUE(data.ok()) << data.error();
    EXPECT_EQ(*data, kAna);
}

struct BadFile {
    const char* name;
    const char* text;
    const char* reason;
    // GoogleTest finds this overload and prints the case name instead of the raw bytes of the
    // struct.
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

class UnreadableRecords : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnreadableRecords, AreRefusedWithAReason) {
    auto data = parse_auth_data(GetParam().text);
    ASSERT_FALSE(data.ok());
    EXPECT_EQ(data.error(), GetParam().reason);
}

// Byte positions count from 1 and point past the end when the text stops early: Torn has 20 bytes
// and fails at 21, the empty text at 1. NumberBeyondDouble also lacks user, but parsing fails
// first.
INSTANTIATE_TEST_SUITE_P(
    AuthDataFile, UnreadableRecords,
    ::testing::Values(
        BadFile{"NoUser", R"({"token":"a","refresh_token":"r"})", "missing field `user`"},
        BadFile{"NoToken", R"({"refresh_token":"r","user":{"id":"1","name":"n","email":"e"}})",
                "missing field `token`"},
        BadFile{"NoEmail", R"({"token":"a","refresh_token":"r","user":{"id":"1","name":"n"}})",
                "field `user`: missing field `email`"},
        BadFile{"NumericId",
                R"({"token":"a","refresh_token":"r","user":{"id":5,"name":"n","email":"e"}})",
                "field `user`: field `id`: expected a string, found number"},
        BadFile{"NullToken",
                R"({"token":null,"refresh_token":"r","user":{"id":"1","name":"n","email":"e"}})",
                "field `token`: expected a string, found null"},
        BadFile{"Array", "[]", "expected an object, found array"},
        BadFile{"Empty", "", "invalid JSON at byte 1"},
        BadFile{"Torn", R"({"token":"secret-tok)", "invalid JSON at byte 21"},
        BadFile{"NumberBeyondDouble", R"({"token":"a","n":77777e7777})",
                "invalid JSON: number out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AuthDataFile, ParseErrorsNeverQuoteTheText) {
    // The comma between the two pairs is missing, so parsing stops right after the token.
    auto data = parse_auth_data(R"({"token":"eyJsecret" "refresh_token":"r"})");
    ASSERT_FALSE(data.ok());
    EXPECT_EQ(data.error().find("eyJ"), std::string::npos) << data.error();
}

TEST(AuthDataJson, UsesSnakeCaseRefreshToken) {
    auto json = auth_data_to_json(kAna);
    EXPECT_EQ(json, nlohmann::json::parse(R"({"token":"acc","refresh_token":"ref",
        "user":{"id":"u1","name":"Ana","email":"ana@example.com"}})"));
}

}  // namespace
}  // namespace velmirano
