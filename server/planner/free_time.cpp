#include "planner/free_time.hpp"

#include <algorithm>

namespace velmirano::planner {
namespace {

constexpr minutes kDay{24 * 60};

/// Where a span ends, counted from the midnight of the day it starts.
minutes span_end(const DailySpan& s) {
    return s.end <= s.start ? s.end + kDay : s.end;
}

date::local_days day_of(const DayPlanRequest& r) {
    return date::floor<date::days>(r.zone->to_local(r.from));
}

/// Sorted by start, overlapping and touching intervals joined, empty ones dropped.
std::vector<Interval> merged(std::vector<Interval> list) {
    std::erase_if(list, [](const Interval& i) { return i.end <= i.start; });
    std::sort(list.begin(), list.end(),
              [](const Interval& a, const Interval& b) { return a.start < b.start; });
    std::vector<Interval> out;
    for (const auto& i : list) {
        if (!out.empty() && i.start <= out.back().end)
            out.back().end = std::max(out.back().end, i.end);
        else
            out.push_back(i);
    }
    return out;
}

}  // namespace

Instant local_instant(const date::time_zone* zone, date::local_days day, minutes time_of_day) {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(
        zone->to_sys(day + time_of_day, date::choose::earliest));
}

std::vector<Interval> day_windows(const DayPlanRequest& r) {
    std::vector<Interval> out;
    auto today = day_of(r);
    for (int d = -1; d < r.horizon_days; ++d) {
        auto day = today + date::days(d);
        Instant start = std::max(local_instant(r.zone, day, r.window.start), r.from);
        Instant end = local_instant(r.zone, day, span_end(r.window));
        if (start < end) out.push_back({start, end});
    }
    return out;
}

std::vector<Interval> blocked_intervals(const DayPlanRequest& r) {
    std::vector<Interval> out;
    auto today = day_of(r);
    // A span of the day before the first window can still reach into it, and one of the day after
    // the last window into that window's end, when either crosses midnight.
    for (int d = -2; d <= r.horizon_days; ++d) {
        auto day = today + date::days(d);
        for (const auto& span : r.blocked) {
            Interval i{local_instant(r.zone, day, span.start),
                       local_instant(r.zone, day, span_end(span))};
            if (i.start < i.end) out.push_back(i);
        }
    }
    return out;
}

Instant next_grid_point(Instant t, const date::time_zone* zone) {
    using Grid = std::chrono::duration<long long, std::ratio<kSlotGrid.count() * 60>>;
    auto offset = zone->get_info(std::chrono::floor<std::chrono::seconds>(t)).offset;
    auto local = t.time_since_epoch() + offset;
    return t + (std::chrono::ceil<Grid>(local) - local);
}

std::vector<Interval> free_gaps(const DayPlanRequest& r) {
    auto taken = blocked_intervals(r);
    taken.insert(taken.end(), r.busy.begin(), r.busy.end());
    taken = merged(std::move(taken));

    std::vector<Interval> gaps;
    std::size_t first = 0;  // the first taken interval that can still meet a later window
    for (const auto& window : day_windows(r)) {
        while (first < taken.size() && taken[first].end <= window.start) ++first;
        Instant cursor = window.start;
        for (std::size_t k = first; k < taken.size() && taken[k].start < window.end; ++k) {
            if (taken[k].start > cursor) gaps.push_back({cursor, taken[k].start});
            cursor = std::max(cursor, taken[k].end);
        }
        if (cursor < window.end) gaps.push_back({cursor, window.end});
    }
    return gaps;
}

}  // namespace velmirano::planner
