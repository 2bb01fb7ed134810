#include "storage/database.hpp"
#include "storage/migrations.hpp"
#include "storage/postgres_database.hpp"
#include "storage/sqlite_database.hpp"

namespace velmirano::storage {

std::unique_ptr<Database> open_database(const std::string& url, std::size_t pool_size) {
    std::unique_ptr<Database> db;
    if (url.starts_with("sqlite:")) {
        db = open_sqlite(url.substr(7), pool_size);
    } else if (url.starts_with("postgres://") || url.starts_with("postgresql://")) {
        db = open_postgres(url, pool_size);
    } else {
        throw std::runtime_error("unknown database address (expected sqlite:PATH or postgres://…)");
    }
    migrate(*db);
    return db;
}

}  // namespace velmirano::storage
