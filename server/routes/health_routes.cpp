/*
 * Answers GET /health for anyone with a fixed status, without touching the Api or its database.
 */
#include "routes/api.hpp"

namespace velmirano::routes {

void add_health_routes(http::Router& router) {
    router.add(
        "GET", "/health", http::Access::anyone,
        [](http::Request&) {
            return http::ok({{"status", "ok"}});
        },
        http::Work::quick);
}

}  // namespace velmirano::routes
