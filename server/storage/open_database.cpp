/*
 * Picks the engine from the address prefix, opens it and migrates it before the caller gets the
 * handle. The waiting variant repeats that whole sequence with growing pauses while it ends in
 * Unavailable. Other exceptions, such as the one for an unknown address, leave at once.
 */
#include <algorithm>
#include <thread>

#include "storage/database.hpp"
#include "storage/migrations.hpp"
#include "storage/postgres_database.hpp"
#include "storage/sqlite_database.hpp"

namespace velmirano::storage {

std::unique_ptr<Database> open_database(const std::string& url, std::size_t pool_size,
                                        std::chrono::milliseconds timeout) {
    std::unique_ptr<Database> db;
    if (url.starts_with("sqlite:")) {
        // The prefix is 7 characters: sqlite:data/app.db opens data/app.db.
        db = open_sqlite(url.substr(7), pool_size);
    } else if (url.starts_with("postgres://") || url.starts_with("postgresql://")) {
        db = open_postgres(url, pool_size, timeout);
    } else {
        throw std::runtime_error("unknown database address (expected sqlite:PATH or postgres://…)");
    }
    // A migration may rewrite a big table: it gets minutes, not a request's seconds.
    Deadline migrating(Clock::now() + std::chrono::minutes(10));
    migrate(*db);
    return db;
}

std::unique_ptr<Database> open_database_waiting(
    const std::string& url, std::size_t pool_size, std::chrono::milliseconds timeout,
    std::chrono::seconds patience,
    const std::function<void(int attempt, const std::string& why)>& on_retry) {
    const auto give_up = Clock::now() + patience;
    std::chrono::milliseconds pause{500};
    for (int attempt = 1;; ++attempt) {
        try {
            return open_database(url, pool_size, timeout);
        } catch (const Unavailable& e) {
            // Gives up before a pause that would end past the limit. If attempts fail at once, a
            // patience of 3 s allows tries at 0, 0.5 and 1.5 s, since the next would come at 3.5
            // s.
            if (Clock::now() + pause > give_up) throw;
            on_retry(attempt, e.what());
        }
        std::this_thread::sleep_for(pause);
        // 500 ms, then 1, 2 and 4 s, then 5 s from there on.
        pause = std::min<std::chrono::milliseconds>(pause * 2, std::chrono::seconds(5));
    }
}

}  // namespace velmirano::storage
