#pragma once
// The answers to use-case failures that several route tables give, with the same texts and codes
// wherever they come from.

#include <string>
#include <string_view>

#include "app/day_planning.hpp"
#include "http/response.hpp"
#include "planner/day_plan.hpp"

namespace velmirano::routes {

/// The estimate rule (`domain::is_estimate`), told the same by every table that takes an estimate.
inline constexpr std::string_view kInvalidEstimate = "A estimativa deve ser de 1 a 1440 minutos.";

inline http::Response task_not_found() {
    return http::not_found("Tarefa não encontrada.");
}

inline http::Response category_not_found() {
    return http::not_found("Categoria não encontrada.");
}

/// A write under an If-Match whose record has changed since: nothing was written.
inline http::Response changed_elsewhere(std::string_view message) {
    return http::error_response(412, "PRECONDITION_FAILED", message);
}

inline http::Response plan_refused(const app::PlanFailure& f) {
    switch (f.error) {
        case app::PlanError::task_not_found:
            return task_not_found();
        case app::PlanError::does_not_fit:
            break;
    }
    return http::error_response(422, "TASK_DOES_NOT_FIT",
                                "Não há horário livre para a tarefa \"" + f.task_title +
                                    "\" nos próximos " + std::to_string(planner::kHorizonDays) +
                                    " dias.");
}

}  // namespace velmirano::routes
