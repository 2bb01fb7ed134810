/*
 * Runs plan_day and place_at against a test database at a fixed instant, and checks both the value
 * they answer and the slots left in storage. Tasks are created in a write of their own, planning
 * runs in another, and the checks read back through separate read transactions, so they see what
 * was really stored. All of them act for one user. Cases looped inside a test share a database, so
 * a later case runs with what the earlier ones left behind.
 */
#include "app/day_planning.hpp"

#include <gtest/gtest.h>

#include "app/task_changes.hpp"
#include "app/test_database.hpp"
#include "app/user_write.hpp"
#include "util/zones.hpp"

namespace velmirano::app {
namespace {

using test_support::TestDatabase;
constexpr const char* kUser = TestDatabase::kUser;

// The parse result is dereferenced unchecked, so the text must be a valid instant.
Instant at(const char* text) {
    return *parse_instant(text);
}

// A Monday morning; the default day window is 08:00–22:00.
const Instant kNow = at("2030-01-07T09:00:00.000Z");

class DayPlanning : public ::testing::Test {
  protected:
    domain::Task add_task(std::string title, std::optional<long long> estimate,
                          std::string type = "standard") {
        domain::TaskChanges c;
        c.title = std::move(title);
        // The flag is raised only together with a value: 30 gives {true, 30}, nullopt gives
        // {false, nullopt}.
        c.estimate = {estimate.has_value(), estimate};
        c.type = std::move(type);
        auto made = write_for_user(
            t_.db(), kUser, [&](storage::Session& s) { return create_task(s, kUser, c, kNow); });
        return *made;
    }

    Placed plan(std::vector<std::string> ids, bool cancel_overdue = false) {
        // kNow serves both as the start of planning and as the present. With UTC as the zone, the
        // day window reads directly as the Z times in the checks, and the empty last member means
        // no outside busy time.
        return plan_day(t_.db(), kUser,
                        {std::move(ids), kNow, cancel_overdue, find_zone("UTC"), {}}, kNow);
    }

    std::optional<domain::Schedule> slot(const std::string& id) {
        std::optional<domain::Schedule> found;
        t_.db().read([&](storage::Session& s) { found = domain::find_schedule(s, kUser, id); });
        return found;
    }

    std::size_t slot_count() {
        std::size_t n = 0;
        t_.db().read([&](storage::Session& s) { n = domain::list_schedules(s, kUser).size(); });
        return n;
    }

    domain::Schedule place(const domain::Task& task, Instant when) {
        domain::Schedule placed;
        t_.db().write([&](storage::Session& s) { placed = place_at(s, task, when, kNow); });
        return placed;
    }

    // GoogleTest builds a new fixture for each test, so every TEST_F starts with its own
    // TestDatabase.
    TestDatabase t_;
};

// 09:00 lies inside the window, so the 30-minute task starts at once and ends at 09:30; the
// 45-minute one follows without a gap and ends at 10:15.
TEST_F(DayPlanning, PlacesTasksInTheirOrderIntoTheFirstFreeTimeAndStoresTheSlots) {
    auto read = add_task("Ler", 30);
    auto run = add_task("Correr", 45);

    auto placed = plan({read.id, run.id});

    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->size(), 2u);
    EXPECT_EQ((*placed)[0].task_id, read.id);
    EXPECT_EQ((*placed)[0].start_date, "2030-01-07T09:00:00.000Z");
    EXPECT_EQ((*placed)[0].end_date, "2030-01-07T09:30:00.000Z");
    EXPECT_EQ((*placed)[1].task_id, run.id);
    EXPECT_EQ((*placed)[1].start_date, "2030-01-07T09:30:00.000Z");
    EXPECT_EQ((*placed)[1].end_date, "2030-01-07T10:15:00.000Z");
    for (const auto& sc : *placed) EXPECT_TRUE(slot(sc.id)) << sc.id;
}

// Each case lists the plannable task first, so a count of zero shows that no slot of it survives
// when a later task fails. The marathon needs 1440 minutes, while the window from 08:00 to 22:00
// has 840.
TEST_F(DayPlanning, RefusalsAreValuesAndLeaveTheCalendarAsItWas) {
    auto read = add_task("Ler", 30);
    auto marathon = add_task("Maratona", 24 * 60);  // longer than the day window
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        PlanError error;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"a task of someone else",
         {read.id, "44444444-4444-4444-8444-444444444444"},
         PlanError::task_not_found,
         ""},
        {"a task that fits no day", {read.id, marathon.id}, PlanError::does_not_fit, "Maratona"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto placed = plan(c.ids);
        ASSERT_FALSE(placed);
        EXPECT_EQ(placed.error().error, c.error);
        EXPECT_EQ(placed.error().task_title, c.title);
        EXPECT_EQ(slot_count(), 0u);
    }
}

// Against 09:00, the slot from 07:00 to 07:30 is over and the one at 15:00 is not. Only an overdue
// slot with cancelling asked stays stored, marked cancelled; the other two cases expect the old
// row to be gone.
TEST_F(DayPlanning, ATaskPlannedAgainLeavesItsOldSlotCancelledOnlyWhenOverAndAsked) {
    struct Case {
        const char* name;
        Instant old_start;
        bool cancel_overdue;
        bool old_kept_cancelled;
    };
    const std::vector<Case> cases = {
        {"over, cancel asked", at("2030-01-07T07:00:00.000Z"), true, true},
        {"over, cancel not asked", at("2030-01-07T07:00:00.000Z"), false, false},
        {"still to come, cancel asked", at("2030-01-07T15:00:00.000Z"), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = add_task(c.name, 30);
        auto old = place(task, c.old_start);

        auto placed = plan({task.id}, c.cancel_overdue);

        ASSERT_TRUE(placed);
        ASSERT_EQ(placed->size(), 1u);
        // A different id shows that planning made a new slot and did not move the old one.
        EXPECT_NE((*placed)[0].id, old.id);
        auto kept = slot(old.id);
        EXPECT_EQ(kept.has_value(), c.old_kept_cancelled);
        if (kept) {
            EXPECT_TRUE(kept->is_canceled);
        }
    }
}

// An estimate decides the length when there is one (50 minutes, to 14:50); without it the type
// does: 30 minutes for standard, 5 for quick.
TEST_F(DayPlanning, PlaceAtTakesTheAskedTimeForTheTaskPlannedLength) {
    struct Case {
        std::optional<long long> estimate;
        const char* type;
        const char* end;
    };
    const std::vector<Case> cases = {
        {50, "standard", "2030-01-08T14:50:00.000Z"},
        {std::nullopt, "standard", "2030-01-08T14:30:00.000Z"},
        {std::nullopt, "quick", "2030-01-08T14:05:00.000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto task = add_task("Tarefa", c.estimate, c.type);
        auto first = place(task, at("2030-01-08T10:00:00.000Z"));
        // The same task value is passed again, unchanged by the first placement, so place_at has
        // to find the earlier slot in the database.
        auto placed = place(task, at("2030-01-08T14:00:00.000Z"));
        EXPECT_EQ(placed.start_date, "2030-01-08T14:00:00.000Z");
        EXPECT_EQ(placed.end_date, c.end);
        EXPECT_TRUE(slot(placed.id));
        EXPECT_FALSE(slot(first.id)) << "the task's earlier slot is replaced";
    }
}

}  // namespace
}  // namespace velmirano::app
