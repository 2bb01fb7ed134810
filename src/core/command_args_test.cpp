/*
 * Runs the argument decoders through a real `CommandTable`, so the tests see the same error texts
 * a page would. `decoding_table` supplies small handlers that decode their arguments and echo the
 * values back, and `task` supplies a valid record that each case alters. One table of cases lists
 * calls that must be refused with an exact text, another lists tasks that must be accepted. The
 * last tests cover surplus argument keys and text that must come back unchanged.
 */
#include "core/command_args.hpp"

#include <gtest/gtest.h>

#include "core/command_table.hpp"
#include "core/task_data.hpp"

namespace velmirano {
namespace {

using nlohmann::json;

// Commands shaped like the window commands, decoding their arguments as real handlers do.
CommandTable decoding_table() {
    CommandTable table;
    table.add("open_task_window", [](const json& args) -> Expected<json> {
        // The decoder's error already names the command and the key, so the handler passes it on
        // unaltered.
        auto task = decode_arg(args, "open_task_window", "taskData", decode_task_data);
        if (!task) return fail(task.error());
        return json{{"title", task->title},
                    {"time_remaining", task->time_remaining},
                    {"progress", task->progress},
                    {"event_type", task->event_type}};
    });
    table.add("resize_task_window", [](const json& args) -> Expected<json> {
        // Width is decoded before height, so when both are bad only the width is reported.
        auto width = decode_arg(args, "resize_task_window", "width", decode_number);
        if (!width) return fail(width.error());
        auto height = decode_arg(args, "resize_task_window", "height", decode_number);
        if (!height) return fail(height.error());
        // Two numbers in braces make a JSON array, for example [330.5, 200.0].
        return json{*width, *height};
    });
    table.add("echo_text", [](const json& args) -> Expected<json> {
        auto text = decode_arg(args, "echo_text", "text", decode_text);
        if (!text) return fail(text.error());
        // Parentheses matter here: `json{*text}` can build a one-element array instead of a
        // string.
        return json(*text);
    });
    return table;
}

// Builds a valid task and applies the overrides. A null override removes the key, so `{"progress",
// nullptr}` tests a missing field and not a null one; an unknown key such as "id" is added.
json task(json overrides = json::object()) {
    json t = {{"title", "Ler"}, {"time_remaining", 25}, {"progress", 40}, {"event_type", "task"}};
    for (auto& [k, v] : overrides.items()) {
        if (v.is_null())
            t.erase(k);
        else
            t[k] = v;
    }
    return t;
}

// A call that must fail. `args` is the whole argument object, and `error` the complete text, not a
// part of it.
struct BadCall {
    const char* name;
    const char* command;
    json args;
    std::string error;
    friend void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }
};

// The prefix `decode_arg` puts before the reason; the cases append only what the record decoder
// says.
constexpr const char* kInvalidTask = "invalid args `taskData` for command `open_task_window`: ";

class RefusedCalls : public ::testing::TestWithParam<BadCall> {};

TEST_P(RefusedCalls, AnswerTheBridgeErrorText) {
    const auto& c = GetParam();
    auto result = decoding_table().invoke(c.command, c.args);
    // Must be an ASSERT, since `error()` is only meaningful on a failed result; on an unexpected
    // success the answer is printed.
    ASSERT_FALSE(result.ok()) << result.value().dump();
    EXPECT_EQ(result.error(), c.error);
}

// Null arguments are no object, so they count as a missing key, whereas a null `taskData` is
// present and fails in the decoder. The integers 2147483648 and -2147483649 lie one step outside
// the range on either side. 1e10 is stored as a float: it passes the whole-number test, then fails
// the range test, and is printed as 10000000000.0. "Open_task_window" differs from the registered
// name only in its first letter, which shows that names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Decoding, RefusedCalls,
    ::testing::Values(
        BadCall{"MissingTaskData", "open_task_window", json::object(),
                "command open_task_window missing required key taskData"},
        BadCall{"SnakeCaseKey",
                "open_task_window",
                {{"task_data", task()}},
                "command open_task_window missing required key taskData"},
        BadCall{"NullArguments", "open_task_window", nullptr,
                "command open_task_window missing required key taskData"},
        BadCall{"FractionalTime",
                "open_task_window",
                {{"taskData", task({{"time_remaining", 12.5}})}},
                std::string(kInvalidTask) +
                    "field `time_remaining`: expected a whole number, found 12.5"},
        BadCall{"TwoToThe31",
                "open_task_window",
                {{"taskData", task({{"progress", 2147483648LL}})}},
                std::string(kInvalidTask) +
                    "field `progress`: 2147483648 is outside the 32-bit integer range"},
        BadCall{"BelowInt32",
                "open_task_window",
                {{"taskData", task({{"progress", -2147483649LL}})}},
                std::string(kInvalidTask) +
                    "field `progress`: -2147483649 is outside the 32-bit integer range"},
        BadCall{"HugeFloat",
                "open_task_window",
                {{"taskData", task({{"progress", 1e10}})}},
                std::string(kInvalidTask) +
                    "field `progress`: 10000000000.0 is outside the 32-bit integer range"},
        BadCall{"MissingProgress",
                "open_task_window",
                {{"taskData", task({{"progress", nullptr}})}},
                std::string(kInvalidTask) + "missing field `progress`"},
        BadCall{"TextForNumber",
                "open_task_window",
                {{"taskData", task({{"progress", "40"}})}},
                std::string(kInvalidTask) +
                    "field `progress`: expected a 32-bit integer, found string"},
        BadCall{"NumberForTitle",
                "open_task_window",
                {{"taskData", task({{"title", 7}})}},
                std::string(kInvalidTask) + "field `title`: expected a string, found number"},
        BadCall{"TaskDataNotObject",
                "open_task_window",
                {{"taskData", json::array()}},
                std::string(kInvalidTask) + "expected an object, found array"},
        BadCall{"NullTaskData",
                "open_task_window",
                {{"taskData", nullptr}},
                std::string(kInvalidTask) + "expected an object, found null"},
        BadCall{"MissingHeight",
                "resize_task_window",
                {{"width", 300}},
                "command resize_task_window missing required key height"},
        BadCall{"TextWidth",
                "resize_task_window",
                {{"width", "300"}, {"height", 200}},
                "invalid args `width` for command `resize_task_window`: expected a number, found "
                "string"},
        BadCall{"NullText",
                "echo_text",
                {{"text", nullptr}},
                "invalid args `text` for command `echo_text`: expected a string, found null"},
        BadCall{"UnknownCommand",
                "Open_task_window",
                {{"taskData", task()}},
                "Command Open_task_window not found"}),
    [](const auto& info) { return std::string(info.param.name); });

// A task that must be accepted, with the two integers expected after decoding.
struct GoodCall {
    const char* name;
    json task;
    std::int32_t time_remaining;
    std::int32_t progress;
    friend void PrintTo(const GoodCall& c, std::ostream* os) { *os << c.name; }
};

class AcceptedTasks : public ::testing::TestWithParam<GoodCall> {};

TEST_P(AcceptedTasks, DecodeToTheirValues) {
    const auto& c = GetParam();
    // The braces wrap the task under the key `taskData`, as a page would send it.
    auto result = decoding_table().invoke("open_task_window", {{"taskData", c.task}});
    ASSERT_TRUE(result.ok()) << result.error();
    // The handler's answer is built from the decoded struct, so these values have been through the
    // 32-bit conversion and are not the input echoed back.
    EXPECT_EQ(result.value()["time_remaining"], c.time_remaining);
    EXPECT_EQ(result.value()["progress"], c.progress);
}

// Both ends of the 32-bit range are accepted, so the bounds are inclusive. 12.0 has no fraction
// and becomes 12, and the extra "id" and "color" keys do not disturb the decoding.
INSTANTIATE_TEST_SUITE_P(
    Decoding, AcceptedTasks,
    ::testing::Values(GoodCall{"Plain", task(), 25, 40},
                      GoodCall{"ExtraIdKey", task({{"id", "t-1"}, {"color", "#fff"}}), 25, 40},
                      GoodCall{"Int32Limits",
                               task({{"time_remaining", 2147483647}, {"progress", -2147483648LL}}),
                               2147483647, -2147483648},
                      GoodCall{"WholeFloat", task({{"time_remaining", 12.0}}), 12, 40},
                      GoodCall{"Negative", task({{"progress", -5}}), 25, -5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decoding, ExtraArgumentKeysAreIgnored) {
    auto result = decoding_table().invoke("resize_task_window",
                                          {{"width", 330.5}, {"height", 200}, {"extra", true}});
    ASSERT_TRUE(result.ok()) << result.error();
    // The inner parentheses keep the macro from splitting its argument at the comma inside the
    // braces. The height is sent as the integer 200, and JSON numbers compare by value, so it
    // equals 200.0.
    EXPECT_EQ(result.value(), (json{330.5, 200.0}));
}

// An empty string is a value and not a missing key, and non-ASCII text must pass through
// unchanged.
TEST(Decoding, TextKeepsEmptyAndUnicodeValues) {
    auto table = decoding_table();
    EXPECT_EQ(table.invoke("echo_text", {{"text", ""}}).value(), "");
    EXPECT_EQ(table.invoke("echo_text", {{"text", "Reunião às 9h"}}).value(), "Reunião às 9h");
}

}  // namespace
}  // namespace velmirano
