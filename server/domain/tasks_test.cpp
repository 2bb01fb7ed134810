/*
 * Compares the two ways of writing a task list over tasks that differ in which optional parts they
 * carry. The expected side is an array built record by record; the other is the finished text,
 * parsed back so that spacing and key order do not matter.
 */
#include "domain/tasks.hpp"

#include <gtest/gtest.h>

namespace velmirano::domain {
namespace {

std::vector<Task> varied_tasks() {
    Task plain;
    plain.id = "11111111-1111-4111-8111-111111111111";
    plain.user_id = "22222222-2222-4222-8222-222222222222";
    plain.title = "Ler";
    plain.created_at = plain.updated_at = "2030-01-07T12:00:00.000Z";

    Task full = plain;
    full.id = "33333333-3333-4333-8333-333333333333";
    // Mixes characters JSON must escape with multi-byte letters. The space after \x01 ends the hex
    // escape; without it the next "a" would be read as another digit.
    full.title = "Aspas \" barra \\ linha\nfim\ttab\r\x01 ação ✓";
    full.group = "Saúde";
    full.category_id = "44444444-4444-4444-8444-444444444444";
    full.category = CategoryRef{*full.category_id, "Saúde", "teal"};
    full.type = "quick";
    full.estimate = 45;
    full.status = "Completed";
    full.comment = "nota";
    full.conclusion_date = "2030-01-07T13:00:00.000Z";
    full.schedule = TaskSlot{"55555555-5555-4555-8555-555555555555", "2030-01-07T12:00:00.000Z",
                             "2030-01-07T12:45:00.000Z", "2030-01-06T12:00:00.000Z",
                             "2030-01-06T12:00:00.000Z"};

    Task colourless = plain;
    colourless.category_id = "66666666-6666-4666-8666-666666666666";
    // Here the category is present but its last field is empty, a case the other two tasks miss.
    colourless.category = CategoryRef{*colourless.category_id, "Casa", std::nullopt};
    return {plain, full, colourless};
}

// The task list is written as text for speed; it must say exactly what task_json says.
TEST(TaskListText, SaysWhatTheTaskRecordSays) {
    auto tasks = varied_tasks();
    for (bool with_schedule : {false, true}) {
        SCOPED_TRACE(with_schedule);
        auto expected = nlohmann::json::array();
        for (const auto& t : tasks) expected.push_back(task_json(t, with_schedule));
        auto text = tasks_json_text(tasks, with_schedule);
        // With exceptions off, bad text gives a discarded value, so the assertion below can print
        // it.
        auto parsed = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << text;
        EXPECT_EQ(parsed, expected);
    }
    EXPECT_EQ(tasks_json_text({}, true), "[]");
}

}  // namespace
}  // namespace velmirano::domain
