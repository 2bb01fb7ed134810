/*
 * Passes the durations in request order to one gap index, so slots taken earlier shape later
 * answers; on a refusal the i slots already placed stay in the plan.
 */
#include "planner/day_planner.hpp"

#include "planner/free_time.hpp"
#include "planner/gap_index.hpp"

namespace velmirano::planner {

DayPlan plan_days(const DayPlanRequest& request) {
    DayPlan plan;
    GapIndex gaps(free_gaps(request), request.zone);
    for (std::size_t i = 0; i < request.durations.size(); ++i) {
        auto slot = gaps.take(request.durations[i]);
        if (!slot) {
            plan.does_not_fit = i;
            return plan;
        }
        plan.slots.push_back(*slot);
    }
    return plan;
}

}  // namespace velmirano::planner
