#pragma once
// The free gaps of a plan, searchable by size: finding the earliest gap that holds a slot of a
// given length, and taking the slot out of it, each cost O(log gaps).

#include <optional>
#include <vector>

#include "planner/day_plan.hpp"

namespace velmirano::planner {

class GapIndex {
  public:
    /// `gaps` sorted and disjoint; slots start on the local quarter hours of `zone`.
    GapIndex(std::vector<Interval> gaps, const date::time_zone* zone);

    /// Takes the earliest slot of `length` that starts on a quarter hour inside one gap; nothing
    /// when no gap holds one.
    std::optional<Interval> take(minutes length);

  private:
    using Span = std::chrono::milliseconds;

    /// The longest slot gap `i` holds once its start is moved up to the grid.
    Span room(std::size_t i) const;
    void refresh(std::size_t i);

    std::vector<Interval> gaps_;
    const date::time_zone* zone_;
    std::size_t leaves_ = 1;
    std::vector<Span> best_;  // a segment tree: each node holds the largest room below it
};

}  // namespace velmirano::planner
