#include "storage/migrations.hpp"

#include <string>
#include <vector>

#include "storage/schema.hpp"

namespace velmirano::storage {

void migrate(Database& db) {
    const auto& versions = schema_versions();
    db.write([&](Session& s) {
        if (db.engine() == Engine::postgres) s.query("SELECT pg_advisory_xact_lock(727100)");
        s.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        auto row = s.query_one("SELECT MAX(version) FROM schema_version");
        long long current = row && !row->is_null(0) ? row->integer(0) : 0;
        for (std::size_t v = static_cast<std::size_t>(current); v < versions.size(); ++v) {
            for (const auto& statement : versions[v]) s.execute(statement);
            s.execute("INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(v + 1)});
        }
    });
}

}  // namespace velmirano::storage
