#pragma once
// Answers shared by the Google routes.

#include <string>

#include "app/google_consent.hpp"
#include "google/google_service.hpp"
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

/// Sends the browser to that page with the reason the consent's answer was refused.
inline http::Response consent_refused(Api& api, app::ConsentError e) {
    return result_page(api, std::string("error=") + app::consent_error_name(e));
}

/// What Google sent the browser back with.
inline app::ConsentReply consent_reply(const http::Request& req) {
    return {req.query_value("state"), req.query_value("code"), !req.query_value("error").empty()};
}

}  // namespace velmirano::routes
