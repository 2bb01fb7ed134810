/*
 * Runs the bridge with real command tables and the window permission set over a fake shell that
 * records what reaches it. Most tests call dispatch directly on the test thread and compare exact
 * error texts; two go through handle to cover the worker and the closed runner. The last test
 * checks how the backend address is written into the page script.
 */
#include "bridge/bridge.hpp"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "bridge/bridge_script.hpp"
#include "bridge/shell_services.hpp"
#include "focus/focus_window.hpp"
#include "shell/testing/fake_shell.hpp"

namespace velmirano::bridge {
namespace {

using nlohmann::json;

// Gives each test its own shell, tables, runner and bridge, so recorded operations do not carry
// over between tests.
class BridgeTest : public ::testing::Test {
  protected:
    // The tables are filled after the bridge has been constructed, which works because it keeps
    // references to them and looks names up at call time.
    BridgeTest() {
        commands.add("echo", [](const json& args) { return json(args); });
        commands.add("explode",
                     [](const json&) -> Expected<json> { throw std::runtime_error("boom"); });
        focus::register_focus_commands(commands, shell.windows());
        add_shell_services(services, shell, {"Velmirano", "0.1.9", "com.zandrel.dev"});
    }

    // Serializes the message first, so these tests also pass through the JSON parsing in dispatch.
    Expected<json> call(const json& message) const { return bridge.dispatch(message.dump()); }
    Expected<json> call(const std::string& name, const json& args) const {
        return call(json{{"cmd", name}, {"args", args}});
    }

    // Declaration order matters: members are initialized top to bottom, and the bridge binds to
    // the four objects above it.
    shell::testing::FakeShell shell;
    CommandTable commands;
    CommandTable services;
    PermissionSet permitted = window_permissions();
    CommandRunner runner{2};
    Bridge bridge{commands, services, permitted, runner};
};

// The inputs cover text that does not parse, JSON that is not an object, and a `cmd` that is
// missing or not a string. All of them get the same error.
TEST_F(BridgeTest, MalformedMessagesAnswerAnError) {
    for (const char* message : {"", "not json", "[]", "{}", R"({"cmd": 3})", R"({"args": {}})"}) {
        auto r = bridge.dispatch(message);
        ASSERT_FALSE(r.ok()) << message;
        EXPECT_EQ(r.error(), "invalid bridge message: expected {cmd, args}") << message;
    }
}

// A command can therefore look up keys without first testing for null. Arguments that are given
// arrive unchanged, nesting included.
TEST_F(BridgeTest, MissingOrNullArgumentsAreAnEmptyObject) {
    EXPECT_EQ(call(json{{"cmd", "echo"}}).value(), json::object());
    EXPECT_EQ(call(json{{"cmd", "echo"}, {"args", nullptr}}).value(), json::object());
    EXPECT_EQ(call("echo", {{"taskData", {{"time_remaining", 1}}}}).value(),
              (json{{"taskData", {{"time_remaining", 1}}}}));
}

// "Echo" misses although "echo" is registered, so names are case-sensitive. The last call shows
// that the focus commands share this table.
TEST_F(BridgeTest, CommandsAreMatchedByExactName) {
    EXPECT_EQ(call("nope", json::object()).error(), "Command nope not found");
    EXPECT_EQ(call("Echo", json::object()).error(), "Command Echo not found");
    EXPECT_EQ(call("is_task_window_open", json::object()).value(), false);
}

// The exception is caught inside dispatch, which is noexcept; if it escaped, the process would
// terminate.
TEST_F(BridgeTest, AThrowingCommandAnswersItsMessage) {
    EXPECT_EQ(call("explode", json::object()).error(), "boom");
}

// The second call has the `shell.` prefix, so its error also shows that it passed the permission
// check and got as far as reading arguments.
TEST_F(BridgeTest, ArgumentErrorsKeepTheirExactText) {
    EXPECT_EQ(call("resize_task_window", {{"height", 100}}).error(),
              "command resize_task_window missing required key width");
    EXPECT_EQ(call("shell.bus.emit", {{"payload", 1}}).error(),
              "command shell.bus.emit missing required key event");
}

TEST_F(BridgeTest, ShellOperationsOutsideThePermissionSetAreRefusedUntouched) {
    for (const char* op : {"shell.window.show", "shell.window.hide", "shell.window.close",
                           "shell.window.setSize", "shell.window.create", "shell.process.exit"}) {
        auto r = call(op, {{"label", "task-window"}});
        ASSERT_FALSE(r.ok()) << op;
        EXPECT_EQ(r.error(), std::string("shell operation ") + op + " is not permitted");
    }
    // An error text alone would not prove that nothing happened; the empty log shows that no
    // window operation was recorded before the refusal.
    EXPECT_TRUE(shell.window_ops.log.empty());
}

TEST_F(BridgeTest, PermittedOperationsReachTheShell) {
    ASSERT_TRUE(
        call("shell.bus.emit", {{"event", "task-completed"}, {"payload", {{"taskId", "7"}}}}).ok());
    ASSERT_TRUE(call("shell.bus.emitTo",
                     {{"target", "task-window"}, {"event", "tour-task-window"}, {"payload", {}}})
                    .ok());
    ASSERT_EQ(shell.emitted.size(), 2u);
    // A plain emit carries no target, whereas emitTo records the window it names.
    EXPECT_FALSE(shell.emitted[0].target);
    EXPECT_EQ(shell.emitted[0].name, "task-completed");
    EXPECT_EQ(json::parse(shell.emitted[0].payload_json), (json{{"taskId", "7"}}));
    EXPECT_EQ(shell.emitted[1].target, "task-window");

    EXPECT_TRUE(call("shell.window.startDrag", {{"label", "main"}}).ok());
    EXPECT_TRUE(call("shell.window.toggleMaximize", {{"label", "main"}}).ok());
    EXPECT_EQ(shell.window_ops.log, (std::vector<std::string>{"start_drag", "toggle_maximize"}));

    // Visibility is set on the fake directly, because showing a window through the bridge is
    // refused.
    shell.window_ops.visible["task-window"] = true;
    EXPECT_EQ(call("shell.window.isVisible", {{"label", "task-window"}}).value(), true);
    // This braced list is a JSON array of two strings: nlohmann::json makes an object only when
    // every element is itself a pair that starts with a string.
    EXPECT_EQ(call("shell.window.getAll", json::object()).value(), (json{"main", "task-window"}));
    EXPECT_EQ(call("shell.app.version", json::object()).value(), "0.1.9");
    EXPECT_TRUE(call("shell.process.restart", json::object()).ok());
    EXPECT_EQ(shell.restarts, 1);

    EXPECT_EQ(call("shell.bus.listen", {{"event", "task-completed"}}).value(), nullptr);
    EXPECT_EQ(call("shell.notify.permission", {{"request", true}}).value(), "granted");
    EXPECT_TRUE(call("shell.notify.show", {{"title", "Tarefa concluída"}, {"body", "Boa!"}}).ok());
    // Only the start of the message is compared, which leaves the description of the type mismatch
    // free to vary. The single entry expected below shows that this rejected call notified nobody.
    EXPECT_TRUE(call("shell.notify.show", {{"title", "t"}, {"body", 1}})
                    .error()
                    .starts_with("invalid args `body` for command `shell.notify.show`: "));
    EXPECT_EQ(shell.notifications, (std::vector<std::string>{"Tarefa concluída|Boa!|"}));
}

// The name passes the permission check and then misses in the service table, so the answer is "not
// found" and not "not permitted".
TEST_F(BridgeTest, PermittedButAbsentOperationsSaySo) {
    EXPECT_EQ(call("shell.tray.new", json::object()).error(), "Command shell.tray.new not found");
}

TEST_F(BridgeTest, HandleSettlesTheCallFromAWorkerWithJsonText) {
    struct Outcome {
        bool ok;
        std::string text;
    };
    auto settle = [this](std::string message) {
        // std::promise cannot be copied, so the callback holds it through a shared pointer and
        // stays copyable.
        auto outcome = std::make_shared<std::promise<Outcome>>();
        auto answer = outcome->get_future();
        bridge.handle(std::move(message), [outcome](bool ok, std::string text) {
            outcome->set_value({ok, std::move(text)});
        });
        // Blocks until the worker has settled the call, so a reply that never came would hang the
        // test here.
        return answer.get();
    };
    auto echoed = settle(R"({"cmd":"echo","args":{"title":"Ação ✓"}})");
    EXPECT_TRUE(echoed.ok);
    EXPECT_EQ(json::parse(echoed.text), (json{{"title", "Ação ✓"}}));

    auto refused = settle(R"({"cmd":"shell.window.hide","args":{}})");
    EXPECT_FALSE(refused.ok);
    // Errors arrive as plain text, while successful results are JSON text.
    EXPECT_EQ(refused.text, "shell operation shell.window.hide is not permitted");

    auto nothing = settle(R"({"cmd":"close_task_window","args":{}})");
    EXPECT_TRUE(nothing.ok);
    // A command without a result still sends the four characters "null", which the page parses
    // back to null.
    EXPECT_EQ(nothing.text, "null");
}

// With the runner closed, handle replies on the calling thread before it returns. That is why the
// callback can capture locals by reference and `settled` can be read straight away.
TEST_F(BridgeTest, AClosedRunnerRefusesAtOnce) {
    runner.close();
    bool settled = false;
    bridge.handle(R"({"cmd":"echo"})", [&](bool ok, std::string text) {
        settled = true;
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, "the application is shutting down");
    });
    EXPECT_TRUE(settled);
}

TEST(BridgeScript, CarriesTheBackendAddressAsAStringLiteral) {
    EXPECT_NE(bridge_script("http://127.0.0.1:9000")
                  .find(R"(const apiBaseUrl = "http://127.0.0.1:9000";)"),
              std::string::npos);
    // Whatever the setting holds, it cannot end the literal and run as script.
    const auto script = bridge_script("http://x/\"+alert(1)+\"\u2028");
    EXPECT_NE(script.find(R"(const apiBaseUrl = "http://x/\"+alert(1)+\"\u2028";)"),
              std::string::npos);
}

}  // namespace
}  // namespace velmirano::bridge
