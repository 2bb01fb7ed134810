/*
 * Drives the update operations through the bridge, as a page would, with JSON commands in and
 * answers out. Test file servers play the update channel and the package host, a temporary folder
 * holds the program to be replaced, and a fake shell records the events. Each test calls
 * use_channel before its first call, since the fixture itself registers no update handlers.
 */
#include "bridge/update_services.hpp"

#include <gtest/gtest.h>

#include "bridge/bridge.hpp"
#include "shell/testing/fake_shell.hpp"
#include "update/test_support.hpp"

namespace velmirano::bridge {
namespace {

using nlohmann::json;
namespace ut = update::testing;

class UpdateServicesTest : public ::testing::Test {
  protected:
    // Fills the services table after the bridge was built with it. The updater takes 0.1.9 as the
    // running version, which the check later answers as currentVersion.
    void use_channel(update::Channel channel) {
        add_update_services(services, shell,
                            std::make_shared<update::Updater>(std::move(channel), "0.1.9",
                                                              installed, "linux-x86_64"));
    }
    Expected<json> call(const std::string& name, const json& args = json::object()) const {
        return bridge.dispatch(json{{"cmd", name}, {"args", args}}.dump());
    }
    std::string manifest(const std::string& version, const std::string& url,
                         const std::string& signature) const {
        return json{{"version", version},
                    {"notes", "Correções"},
                    {"pub_date", "2026-12-16T10:00:00Z"},
                    {"platforms", {{"linux-x86_64", {{"url", url}, {"signature", signature}}}}}}
            .dump();
    }

    ut::TempDir dir;
    // Needs dir to be declared first, since its path is read during construction.
    std::filesystem::path installed = dir.path() / "velmirano";
    shell::testing::FakeShell shell;
    CommandTable commands;
    CommandTable services;
    PermissionSet permitted = window_permissions();
    CommandRunner runner{1};
    // Built last from the members above and destroyed before them.
    Bridge bridge{commands, services, permitted, runner};
};

TEST_F(UpdateServicesTest, ABuildWithoutAChannelAnswersNoUpdate) {
    use_channel({{"https://updates.example.invalid/latest.json"}, ""});
    // No server is started; the expected answer is null, not an error.
    auto result = call("shell.update.check");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value(), json(nullptr));
}

TEST_F(UpdateServicesTest, ChecksThenInstallsReportingProgressToTheCallingWindow) {
    const auto key = ut::make_key_pair(dir.path(), "channel");
    // This makes 100,003 bytes, the total that contentLength and the sum of the chunks must match.
    const std::string program = std::string(100000, 'p') + "new";
    ut::write_text(dir.path() / "built", program);
    const std::string signature = ut::sign(key, dir.path() / "built");
    ut::write_text(installed, "old");
    // In the second pass the package server does not announce the length, so Started must come
    // without contentLength.
    for (bool announce : {true, false}) {
        // Started before the channel, because its URL goes into the manifest the channel serves.
        ut::FileServer packages({{"/velmirano", program}}, announce);
        ut::FileServer channel(
            {{"/latest.json", manifest("0.2.0", packages.url("/velmirano"), signature)}});
        // An empty table drops the previous pass's handlers, whose updater was set up with the
        // earlier channel.
        CommandTable fresh;
        services = fresh;
        shell.emitted.clear();
        use_channel({{channel.url("/latest.json")}, key.configured});

        auto checked = call("shell.update.check");
        ASSERT_TRUE(checked.ok()) << checked.error();
        EXPECT_EQ(checked.value()["version"], "0.2.0");
        EXPECT_EQ(checked.value()["currentVersion"], "0.1.9");

        auto done = call("shell.update.downloadAndInstall", {{"label", "main"}});
        ASSERT_TRUE(done.ok()) << done.error();
        EXPECT_EQ(ut::read_text(installed).value(), program);

        // At least Started, one Progress and Finished.
        ASSERT_GE(shell.emitted.size(), 3u);
        std::uint64_t received = 0;
        for (std::size_t i = 0; i < shell.emitted.size(); ++i) {
            const auto& e = shell.emitted[i];
            EXPECT_EQ(e.target, std::optional<std::string>("main"));
            EXPECT_EQ(e.name, kUpdateProgressEvent);
            const json payload = json::parse(e.payload_json);
            if (i == 0) {
                EXPECT_EQ(payload["event"], "Started");
                if (announce)
                    EXPECT_EQ(payload["contentLength"], program.size());
                else
                    EXPECT_FALSE(payload.contains("contentLength"));
            } else if (i + 1 == shell.emitted.size()) {
                EXPECT_EQ(payload, json({{"event", "Finished"}}));
            } else {
                EXPECT_EQ(payload["event"], "Progress");
                received += payload["chunkLength"].get<std::uint64_t>();
            }
        }
        EXPECT_EQ(received, program.size());
    }
}

TEST_F(UpdateServicesTest, AFailingChannelIsAnError) {
    // The server has no files, so fetching the manifest fails; the check below compares just the
    // start of the message and leaves the rest open.
    ut::FileServer channel({});
    use_channel({{channel.url("/latest.json")}, ut::make_key_pair(dir.path(), "k").configured});
    auto result = call("shell.update.check");
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().starts_with("Failed to fetch the update manifest: "))
        << result.error();
}

}  // namespace
}  // namespace velmirano::bridge
