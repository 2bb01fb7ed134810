#pragma once
// What every route table needs, and the function that assembles the whole API.

#include "app/user_versions.hpp"
#include "assistant/model_client.hpp"
#include "auth/jwt.hpp"
#include "google/google_service.hpp"
#include "http/body_cache.hpp"
#include "http/router.hpp"
#include "storage/database.hpp"

namespace velmirano::routes {

struct Api {
    storage::Database& db;
    const auth::TokenSigner& tokens;
    google::GoogleService& google;
    const assistant::ModelSettings& assistant;  // the optional language model; off when empty
    http::BodyCache& lists;                     // rendered list answers (`cached_list`)
    app::UserVersions& versions;                // what `cached_list` files them under
    long long sign_up_limit = 0;                // accounts per client address in 15 minutes
};

/// Turns a plain `Response fn(Api&, Request&)` into a route handler.
inline http::Handler bind_api(Api& api, http::Response (*fn)(Api&, http::Request&)) {
    return [&api, fn](http::Request& r) { return fn(api, r); };
}

void add_health_routes(http::Router& router);
void add_account_routes(http::Router& router, Api& api);
void add_routine_routes(http::Router& router, Api& api);
void add_task_routes(http::Router& router, Api& api);
void add_series_routes(http::Router& router, Api& api);
void add_category_routes(http::Router& router, Api& api);
void add_schedule_routes(http::Router& router, Api& api);
void add_planner_routes(http::Router& router, Api& api);
void add_google_auth_routes(http::Router& router, Api& api);
void add_google_calendar_routes(http::Router& router, Api& api);
void add_assistant_routes(http::Router& router, Api& api);

/// Every route of the API.
http::Router make_router(Api& api);

}  // namespace velmirano::routes
