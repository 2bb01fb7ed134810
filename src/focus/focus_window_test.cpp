/*
 * Checks the window functions and the command handlers built on them against a fake that records
 * its operations as text in `log`, so a test can compare both the calls and their order. The first
 * tests call the functions directly, a parameterised suite covers the failure texts of open and
 * close, and the `FocusCommands` fixture goes through a command table with JSON arguments. A fake
 * built with `{"main"}` has no focus window, while `fail` makes a named operation return an error.
 */
#include "focus/focus_window.hpp"

#include <gtest/gtest.h>

#include "shell/testing/fake_window_ops.hpp"

namespace velmirano::focus {
namespace {

using shell::testing::FakeWindowOps;
using Log = std::vector<std::string>;

// The order matters: limits left from an earlier resize would clamp the new size. With 400x120 the
// height is then pinned by using 120 in both limits, while the width may range from 280 to 9999.
TEST(ResizeTaskWindow, DropsTheLimitsSetsTheSizeThenHoldsTheHeight) {
    FakeWindowOps windows;
    ASSERT_TRUE(resize_task_window(windows, 400, 120));
    EXPECT_EQ(windows.log, (Log{
                               "set_min_size task-window none",
                               "set_max_size task-window none",
                               "set_inner_size task-window 400x120",
                               "set_min_size task-window 280x120",
                               "set_max_size task-window 9999x120",
                           }));
}

TEST(ResizeTaskWindow, RoundsFractionalPixels) {
    FakeWindowOps windows;
    ASSERT_TRUE(resize_task_window(windows, 400.6, 119.4));
    // Index 2 is the size step, after the two calls that drop the limits. Rounding goes to the
    // nearest whole pixel, so 400.6 becomes 401 and 119.4 becomes 119; truncation would give 400.
    EXPECT_EQ(windows.log[2], "set_inner_size task-window 401x119");
}

// A failed size step returns at once, so the two calls that pin the height are not made and the
// limits dropped beforehand stay dropped.
TEST(ResizeTaskWindow, FailingToSetTheSizeLeavesTheWindowWithoutLimits) {
    FakeWindowOps windows;
    windows.fail("set_inner_size", "the event loop has stopped");
    auto done = resize_task_window(windows, 400, 120);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), "Failed to resize task window: the event loop has stopped");
    EXPECT_EQ(windows.log, (Log{
                               "set_min_size task-window none",
                               "set_max_size task-window none",
                               "set_inner_size task-window 400x120 (failed)",
                           }));
}

TEST(ResizeTaskWindow, IgnoresFailuresOfTheLimitSteps) {
    FakeWindowOps windows;
    windows.fail("set_min_size", "no");
    windows.fail("set_max_size", "no");
    EXPECT_TRUE(resize_task_window(windows, 300, 200));
    // Failed calls are logged too, so five entries show that neither the failed drops nor the
    // failed pins cut the sequence short.
    EXPECT_EQ(windows.log.size(), 5u);
}

// Resizing differs from opening and closing here: a missing window counts as success, and no
// operation is attempted on it.
TEST(ResizeTaskWindow, SucceedsSilentlyWithoutTheWindow) {
    FakeWindowOps windows({"main"});
    EXPECT_TRUE(resize_task_window(windows, 400, 120));
    EXPECT_TRUE(windows.log.empty());
}

// Opening twice runs both steps twice, because the function does not look at whether the window is
// already visible. A second open therefore still brings the focus back.
TEST(OpenTaskWindow, ShowsThenFocuses) {
    FakeWindowOps windows;
    ASSERT_TRUE(open_task_window(windows));
    ASSERT_TRUE(open_task_window(windows));
    EXPECT_EQ(windows.log, (Log{"show task-window", "focus task-window", "show task-window",
                                "focus task-window"}));
    EXPECT_TRUE(is_task_window_open(windows));
}

// One row of the failure table. `failing_op` names the operation to break, or holds "missing" to
// take the window away; `log` lists what must have been attempted up to the failure, the failed
// call included.
struct WindowFailureCase {
    const char* name;
    std::string failing_op;
    std::function<Expected<void>(FakeWindowOps&)> call;
    std::string error;
    Log log;
};

class WindowCommandFailures : public ::testing::TestWithParam<WindowFailureCase> {};

TEST_P(WindowCommandFailures, AnswerTheExactTextAndStop) {
    const auto& c = GetParam();
    FakeWindowOps windows;
    if (!c.failing_op.empty()) windows.fail(c.failing_op, "gone");
    // "missing" is not a window operation but a marker of this table. The assignment replaces the
    // whole fake, so `exists` answers false and the expected log stays empty.
    if (c.failing_op == "missing") windows = FakeWindowOps({"main"});
    auto done = c.call(windows);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), c.error);
    // The log proves that the function stopped: after a failed show there must be no focus entry.
    EXPECT_EQ(windows.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandFailures,
    ::testing::Values(WindowFailureCase{"open_show",
                                        "show",
                                        open_task_window,
                                        "Failed to show task window: gone",
                                        {"show task-window (failed)"}},
                      WindowFailureCase{"open_focus",
                                        "focus",
                                        open_task_window,
                                        "Failed to focus task window: gone",
                                        {"show task-window", "focus task-window (failed)"}},
                      WindowFailureCase{"open_missing",
                                        "missing",
                                        open_task_window,
                                        "Task window not found in configuration",
                                        {}},
                      WindowFailureCase{"close_hide",
                                        "hide",
                                        close_task_window,
                                        "Failed to hide task window: gone",
                                        {"hide task-window (failed)"}},
                      WindowFailureCase{"close_missing",
                                        "missing",
                                        close_task_window,
                                        "Task window not found in configuration",
                                        {}}),
    [](const auto& info) { return info.param.name; });

TEST(IsTaskWindowOpen, AnswersFalseWhenTheWindowIsMissingOrUnreadable) {
    FakeWindowOps missing({"main"});
    EXPECT_FALSE(is_task_window_open(missing));

    FakeWindowOps unreadable;
    // The window is marked visible on purpose, so a false answer can only come from the failing
    // state query and not from a hidden window.
    unreadable.visible["task-window"] = true;
    unreadable.fail("is_visible", "gone");
    EXPECT_FALSE(is_task_window_open(unreadable));
}

TEST(CloseGuard, HidesTheWindowInsteadOfClosingIt) {
    FakeWindowOps windows;
    ASSERT_TRUE(open_task_window(windows));
    attach_close_guard(windows);
    ASSERT_EQ(windows.close_guards.count("task-window"), 1u);
    // The stored guard is called by hand, standing in for a close request from the window system.
    // It holds a reference to `windows`, which must therefore still exist when it runs.
    windows.close_guards["task-window"]();
    EXPECT_EQ(windows.log.back(), "hide task-window");
    EXPECT_FALSE(is_task_window_open(windows));
}

TEST(CloseGuard, IsNotAttachedWithoutTheWindow) {
    FakeWindowOps windows({"main"});
    attach_close_guard(windows);
    EXPECT_TRUE(windows.close_guards.empty());
}

// Registers the four window commands on a fresh table and fake for each test, so the log starts
// empty.
class FocusCommands : public ::testing::Test {
  protected:
    void SetUp() override { register_focus_commands(table, windows); }
    // Builds arguments that `open_task_window` accepts, wrapped under `taskData`. Overrides
    // replace keys of the same name and add new ones, so `{"time_remaining", 12.5}` spoils one
    // field while `{"id", "abc"}` adds a field.
    static nlohmann::json task(nlohmann::json overrides = nlohmann::json::object()) {
        nlohmann::json t = {
            {"title", "Write"}, {"time_remaining", 25}, {"progress", 0}, {"event_type", "work"}};
        t.update(overrides);
        return {{"taskData", t}};
    }
    // Declared before `table` so that it is destroyed after it; the registered handlers keep a
    // reference to this object.
    FakeWindowOps windows;
    CommandTable table;
};

// An unknown key such as `id` must not make the call fail. Success is answered with JSON null, and
// the second command shows that the window really was opened.
TEST_F(FocusCommands, OpenAcceptsAValidRecordWithExtraKeys) {
    auto r = table.invoke("open_task_window", task({{"id", "abc"}}));
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r.value().is_null());
    EXPECT_EQ(table.invoke("is_task_window_open", nlohmann::json::object()).value(), true);
}

// Arguments are decoded before any window call, which is why the log must still be empty after all
// the cases. Width is decoded before height, so a call with only a width complains about `height`.
TEST_F(FocusCommands, RejectedArgumentsLeaveTheWindowUntouched) {
    nlohmann::json without_progress = task();
    without_progress["taskData"].erase("progress");
    struct Case {
        std::string command;
        nlohmann::json args;
        std::string error_prefix;
    } cases[] = {
        {"open_task_window", task({{"time_remaining", 12.5}}),
         "invalid args `taskData` for command `open_task_window`: "},
        {"open_task_window", without_progress,
         "invalid args `taskData` for command `open_task_window`: "},
        {"open_task_window", nlohmann::json::object(),
         "command open_task_window missing required key taskData"},
        {"resize_task_window",
         {{"width", 400}},
         "command resize_task_window missing required key height"},
        {"resize_task_window",
         {{"width", "400"}, {"height", 120}},
         "invalid args `width` for command `resize_task_window`: "},
    };
    for (const auto& c : cases) {
        auto r = table.invoke(c.command, c.args);
        ASSERT_FALSE(r.ok()) << c.args;
        // `rfind` with position 0 matches only at the start of the text. Just the prefix is fixed
        // here, leaving the decoder free to word the reason that follows.
        EXPECT_EQ(r.error().rfind(c.error_prefix, 0), 0u) << r.error();
    }
    EXPECT_TRUE(windows.log.empty());
}

TEST_F(FocusCommands, ResizeAndCloseAnswerNull) {
    auto resized = table.invoke("resize_task_window", {{"width", 400}, {"height", 120}});
    ASSERT_TRUE(resized.ok()) << resized.error();
    EXPECT_TRUE(resized.value().is_null());
    auto closed = table.invoke("close_task_window", nlohmann::json::object());
    ASSERT_TRUE(closed.ok());
    // The resize has already filled the log, so only the last entry belongs to the close command.
    EXPECT_EQ(windows.log.back(), "hide task-window");
}

}  // namespace
}  // namespace velmirano::focus
