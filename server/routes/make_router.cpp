/*
 * Builds a router that checks bearer tokens through one verifier, then fills it with the tables of
 * the application's routes.
 */
#include <memory>

#include "auth/verified_tokens.hpp"
#include "routes/api.hpp"

namespace velmirano::routes {

http::Router make_router(Api& api) {
    // Shared ownership keeps the verifier alive inside the lambda after this function returns.
    auto tokens = std::make_shared<auth::VerifiedTokens>(api.tokens);
    http::Router router(
        [tokens](std::string_view token) { return tokens->verify(token, now_instant()); });
    add_health_routes(router);
    add_account_routes(router, api);
    add_routine_routes(router, api);
    add_task_routes(router, api);
    add_series_routes(router, api);
    add_category_routes(router, api);
    add_schedule_routes(router, api);
    add_planner_routes(router, api);
    add_google_auth_routes(router, api);
    add_google_calendar_routes(router, api);
    add_assistant_routes(router, api);
    return router;
}

}  // namespace velmirano::routes
