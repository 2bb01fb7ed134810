/*
 * Wraps a request's handler so that its database calls run under a time limit and two storage
 * failures become answers of their own. The limit is fixed when the wrapper is made and takes
 * effect when the handler runs; other exceptions pass through.
 */
#include "routes/database_deadline.hpp"

#include <cstdio>
#include <optional>

#include "storage/deadline.hpp"
#include "storage/storage_full.hpp"

namespace velmirano::routes {

http::Answer with_database_deadline(http::Answer answer, std::chrono::milliseconds timeout) {
    std::optional<storage::Clock::time_point> deadline;
    if (answer.work == http::Work::stores) deadline = storage::Clock::now() + timeout;
    // The wrapper runs after this function has returned, so it owns the original handler and a
    // copy of the deadline.
    answer.respond = [respond = std::move(answer.respond), deadline](http::Request& r) {
        // Declared outside the try block, so it covers the whole handler; it stays empty for work
        // on other pools.
        std::optional<storage::Deadline> scope;
        if (deadline) scope.emplace(*deadline);
        try {
            return respond(r);
        } catch (const storage::Unavailable& e) {
            std::fprintf(stderr, "database unavailable: %s %s: %s\n", r.method.c_str(),
                         r.route.empty() ? r.path.c_str() : r.route.c_str(), e.what());
            auto refusal = http::error_response(
                503, "DATABASE_UNAVAILABLE",
                "O banco de dados não respondeu a tempo. Tente novamente em instantes.");
            refusal.headers.emplace_back("Retry-After", "5");
            return refusal;
        } catch (const storage::StorageFull& e) {
            std::fprintf(stderr, "storage full: %s %s: %s\n", r.method.c_str(),
                         r.route.empty() ? r.path.c_str() : r.route.c_str(), e.what());
            return http::error_response(507, "STORAGE_FULL",
                                        "O servidor está sem espaço para salvar. Tente novamente "
                                        "mais tarde.");
        }
    };
    return answer;
}

}  // namespace velmirano::routes
