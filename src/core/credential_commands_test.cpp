/*
 * Drives the credential commands through the command table against a real CredentialStore on a
 * temporary folder, so argument decoding, JSON answers and error texts are checked together. The
 * fixture registers the commands; one test then walks from sign-in to sign-out, a parameterized
 * one feeds malformed calls and checks that nothing was kept, and the last one breaks the state
 * lock before calling. Warnings are collected, not printed, so a test can demand that there were
 * none.
 */
#include "core/credential_commands.hpp"

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace velmirano {
namespace {

using nlohmann::json;

const json kUser = {{"id", "u1"}, {"name", "Ana"}, {"email", "ana@example.com"}};

// Member order matters: the store is built from tmp and warnings, and destruction runs in reverse,
// so the table goes before the store its handlers use.
struct Commands : ::testing::Test {
    testing::TempDir tmp;
    testing::Warnings warnings;
    CredentialStore store{tmp.path() / "com.zandrel.dev" / "auth_data.json", warnings.sink()};
    CommandTable table;

    void SetUp() override {
        register_credential_commands(table, store, {}, [](const std::string&) -> Expected<void> {
            return fail("no browser in tests");
        });
    }
};

TEST_F(Commands, CredentialsRoundTripWithSnakeCaseRefreshToken) {
    EXPECT_EQ(table.invoke("get_auth_data", json::object()).value(), nullptr);
    EXPECT_EQ(table.invoke("is_authenticated", json::object()).value(), false);

    auto stored = table.invoke("store_auth_data",
                               {{"token", "acc"}, {"refreshToken", "ref"}, {"user", kUser}});
    ASSERT_TRUE(stored.ok()) << stored.error();
    EXPECT_EQ(stored.value(), nullptr);

    // The argument key is refreshToken, but the answer spells it refresh_token, as the file does.
    EXPECT_EQ(table.invoke("get_auth_data", json::object()).value(),
              (json{{"token", "acc"}, {"refresh_token", "ref"}, {"user", kUser}}));
    EXPECT_EQ(table.invoke("is_authenticated", json::object()).value(), true);

    ASSERT_TRUE(table.invoke("update_access_token", {{"token", "acc2"}}).ok());
    EXPECT_EQ(table.invoke("get_auth_data", json::object()).value()["token"], "acc2");

    ASSERT_TRUE(table.invoke("clear_auth_data", json::object()).ok());
    EXPECT_EQ(table.invoke("get_auth_data", json::object()).value(), nullptr);
    // The clear above has emptied memory, and neither command falls back to the file, so both stop
    // with the store's own message.
    EXPECT_EQ(table.invoke("update_access_token", {{"token", "x"}}).error(), "No auth data found");
    EXPECT_EQ(table.invoke("refresh_access_token", json::object()).error(), "No auth data found");
    // A missing file counts as no credentials, not as a failed load, so the reads before the store
    // and after the clear must not warn.
    EXPECT_TRUE(warnings.lines().empty());
}

struct BadCall {
    const char* name;
    const char* command;
    json args;
    const char* error;
    friend void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }
};

// Commands already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RefusedCredentialCalls : public Commands, public ::testing::WithParamInterface<BadCall> {};

TEST_P(RefusedCredentialCalls, AnswerTheBridgeErrorAndStoreNothing) {
    auto result = table.invoke(GetParam().command, GetParam().args);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), GetParam().error);
    EXPECT_EQ(table.invoke("get_auth_data", json::object()).value(), nullptr);
}

// The error text tells an absent key from a bad value: without token the key is reported as
// missing, while a null token is present and fails as the wrong type. Calls without arguments pass
// json::object(), because an empty json{} would be null. The names become test name suffixes, so
// they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Decoding, RefusedCredentialCalls,
    ::testing::Values(
        BadCall{"SnakeCaseRefreshToken",
                "store_auth_data",
                {{"token", "a"}, {"refresh_token", "r"}, {"user", kUser}},
                "command store_auth_data missing required key refreshToken"},
        BadCall{"NoToken",
                "store_auth_data",
                {{"refreshToken", "r"}, {"user", kUser}},
                "command store_auth_data missing required key token"},
        BadCall{"NoUser",
                "store_auth_data",
                {{"token", "a"}, {"refreshToken", "r"}},
                "command store_auth_data missing required key user"},
        BadCall{"UserWithoutEmail",
                "store_auth_data",
                {{"token", "a"}, {"refreshToken", "r"}, {"user", {{"id", "1"}, {"name", "n"}}}},
                "invalid args `user` for command `store_auth_data`: missing field `email`"},
        BadCall{"NumericUserId",
                "store_auth_data",
                {{"token", "a"},
                 {"refreshToken", "r"},
                 {"user", {{"id", 1}, {"name", "n"}, {"email", "e"}}}},
                "invalid args `user` for command `store_auth_data`: field `id`: expected a string, "
                "found number"},
        BadCall{
            "NullToken",
            "store_auth_data",
            {{"token", nullptr}, {"refreshToken", "r"}, {"user", kUser}},
            "invalid args `token` for command `store_auth_data`: expected a string, found null"},
        BadCall{"UpdateWithoutToken", "update_access_token", json::object(),
                "command update_access_token missing required key token"},
        BadCall{"WrongCase", "Get_auth_data", json::object(), "Command Get_auth_data not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, ExtraArgumentKeysAndUserFieldsAreIgnored) {
    json user = kUser;
    user["avatar"] = "x.png";
    ASSERT_TRUE(table
                    .invoke("store_auth_data", {{"token", "a"},
                                                {"refreshToken", "r"},
                                                {"user", user},
                                                {"refresh_token", "ignored"}})
                    .ok());
    // The unknown avatar field is dropped from the user, and the stray refresh_token key does not
    // override refreshToken: the answer holds "r", not "ignored".
    EXPECT_EQ(table.invoke("get_auth_data", json::object()).value(),
              (json{{"token", "a"}, {"refresh_token", "r"}, {"user", kUser}}));
}

TEST_F(Commands, BrokenLockIsReportedToThePage) {
    // The exception must reach the caller and also leave the lock marked as broken, which the
    // calls below depend on.
    EXPECT_THROW((void)store.state().with([](AuthState::Slot&) -> int { throw std::bad_alloc(); }),
                 std::bad_alloc);
    // The two read commands are left out because the store's get() still consults the file when
    // the lock is broken, so with no file it answers none instead of an error.
    for (const auto& [command, args] : std::vector<std::pair<const char*, json>>{
             {"store_auth_data", {{"token", "a"}, {"refreshToken", "r"}, {"user", kUser}}},
             {"clear_auth_data", json::object()},
             {"update_access_token", {{"token", "a"}}},
             {"refresh_access_token", json::object()}})
        EXPECT_EQ(table.invoke(command, args).error(), "Failed to lock auth state") << command;
}

}  // namespace
}  // namespace velmirano
