// The day planner on a crowded month: 500 tasks placed around 2 000 busy intervals over 30 days,
// with a daily lunch block, by the planner the server uses and by the plain slot-by-slot scan.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <stdexcept>

#include "planner/day_planner.hpp"
#include "planner/slot_scan.hpp"

namespace {

using namespace velmirano;
using namespace velmirano::planner;

constexpr int kTasks = 500;
constexpr int kBusy = 2000;

DayPlanRequest crowded_month() {
    DayPlanRequest r;
    r.zone = date::locate_zone("America/Sao_Paulo");
    std::istringstream in("2026-05-04 07:00");
    date::local_time<std::chrono::minutes> start;
    in >> date::parse("%F %R", start);
    r.from = std::chrono::time_point_cast<std::chrono::milliseconds>(r.zone->to_sys(start));
    r.window = kDefaultDayWindow;
    r.blocked = {{minutes(12 * 60), minutes(13 * 60)}};

    std::mt19937 rng(42);
    auto minute_of_month = std::uniform_int_distribution<int>(0, kHorizonDays * 24 * 60 - 1);
    auto busy_length = std::uniform_int_distribution<int>(5, 15);
    for (int i = 0; i < kBusy; ++i) {
        Instant s = r.from + minutes(minute_of_month(rng));
        r.busy.push_back({s, s + minutes(busy_length(rng))});
    }
    // About 67 busy intervals a day leave room for short tasks only: the last ones land in the
    // fourth week, so the search runs deep into the month.
    const int lengths[] = {5, 10, 15, 30};
    auto pick = std::uniform_int_distribution<int>(0, std::size(lengths) - 1);
    for (int i = 0; i < kTasks; ++i) r.durations.push_back(minutes(lengths[pick(rng)]));
    return r;
}

const DayPlanRequest& input() {
    static const DayPlanRequest r = [] {
        auto r = crowded_month();
        // Both planners must place every task, and in the same slots, or the timing means nothing.
        auto fast = plan_days(r);
        auto plain = plan_days_by_slot_scan(r);
        if (fast.does_not_fit || fast.slots.size() != kTasks)
            throw std::logic_error("the benchmark month is too crowded for its tasks");
        if (fast.slots != plain.slots) throw std::logic_error("the two planners disagree");
        return r;
    }();
    return r;
}

void BM_DayPlanner(benchmark::State& state) {
    const auto& r = input();
    for (auto _ : state) benchmark::DoNotOptimize(plan_days(r));
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_DayPlanner)->Unit(benchmark::kMillisecond);

void BM_SlotScanBaseline(benchmark::State& state) {
    const auto& r = input();
    for (auto _ : state) benchmark::DoNotOptimize(plan_days_by_slot_scan(r));
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_SlotScanBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
