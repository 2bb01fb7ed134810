#include "planner/gap_index.hpp"

#include <algorithm>

#include "planner/free_time.hpp"

namespace velmirano::planner {

GapIndex::GapIndex(std::vector<Interval> gaps, const date::time_zone* zone)
    : gaps_(std::move(gaps)), zone_(zone) {
    while (leaves_ < gaps_.size()) leaves_ *= 2;
    best_.assign(2 * leaves_, Span::min());
    for (std::size_t i = 0; i < gaps_.size(); ++i) best_[leaves_ + i] = room(i);
    for (std::size_t n = leaves_ - 1; n >= 1; --n)
        best_[n] = std::max(best_[2 * n], best_[2 * n + 1]);
}

GapIndex::Span GapIndex::room(std::size_t i) const {
    return gaps_[i].end - next_grid_point(gaps_[i].start, zone_);
}

void GapIndex::refresh(std::size_t i) {
    std::size_t n = leaves_ + i;
    best_[n] = room(i);
    for (n /= 2; n >= 1; n /= 2) best_[n] = std::max(best_[2 * n], best_[2 * n + 1]);
}

std::optional<Interval> GapIndex::take(minutes length) {
    if (best_[1] < length) return std::nullopt;
    // Walk down to the leftmost gap with room enough: the earliest slot, since gaps are in order
    // and a gap that holds the slot anywhere holds it at its first grid point.
    std::size_t n = 1;
    while (n < leaves_) n = best_[2 * n] >= length ? 2 * n : 2 * n + 1;
    std::size_t i = n - leaves_;
    Instant start = next_grid_point(gaps_[i].start, zone_);
    Interval slot{start, start + length};
    gaps_[i].start = slot.end;
    refresh(i);
    return slot;
}

}  // namespace velmirano::planner
