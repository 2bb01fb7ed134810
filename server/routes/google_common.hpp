#pragma once
// Answers shared by the Google routes.

#include <cstdio>
#include <string>

#include "google/google_service.hpp"
#include "planner/day_plan.hpp"
#include "routes/api.hpp"

namespace velmirano::routes {

inline http::Response google_not_configured() {
    return http::error_response(
        503, "GOOGLE_NOT_CONFIGURED",
        "O login e a agenda do Google não estão configurados neste servidor.");
}

inline http::Response google_reauth_required() {
    return http::error_response(403, "GOOGLE_REAUTH_REQUIRED",
                                "Conexão com o Google Agenda expirou. Reconecte sua conta.");
}

inline http::Response google_unavailable() {
    return http::error_response(502, "GOOGLE_UNAVAILABLE",
                                "Não foi possível falar com o Google agora. Tente de novo.");
}

/// Sends the browser to the page that tells the user how the consent ended.
inline http::Response result_page(Api& api, const std::string& query) {
    return http::redirect(api.google.settings().public_url + "/google-callback?" + query);
}

inline void log_google_failure(const char* what, const std::string& detail) {
    std::fprintf(stderr, "google %s: %s\n", what, detail.c_str());
}

/// The events of the user's linked calendars (the selected ones, or all) between two instants, as
/// busy time for the day planner. Best effort: without a link, or when Google cannot answer,
/// there is none, and the planner places around the user's own slots only.
std::vector<planner::Interval> google_busy(Api& api, const std::string& user_id, Instant from,
                                           Instant to, const date::time_zone* zone);

}  // namespace velmirano::routes
