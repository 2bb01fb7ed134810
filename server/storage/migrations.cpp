/*
 * Upgrades the schema in a single write transaction, so a version's statements and the number that
 * records them commit together or not at all. A module's row in schema_versions holds the count of
 * versions already applied, and the versions past that count run in order.
 */
#include "storage/migrations.hpp"

#include <string>

#include "storage/schema.hpp"

namespace velmirano::storage {

void migrate(Database& db) {
    db.write([&](Session& s) {
        // Taken before anything is read, so a server that waited here then sees the versions the
        // other one committed. The end of the transaction releases it.
        if (db.engine() == Engine::postgres) s.query("SELECT pg_advisory_xact_lock(727100)");
        s.execute(
            "CREATE TABLE IF NOT EXISTS schema_versions (module TEXT PRIMARY KEY, version INTEGER "
            "NOT NULL)");
        for (const auto& module : schema_modules()) {
            auto row =
                s.query_one("SELECT version FROM schema_versions WHERE module = $1", {module.name});
            auto current = static_cast<std::size_t>(row ? row->integer(0) : 0);
            // With 2 recorded and 4 listed, indexes 2 and 3 run and 4 is stored.
            for (std::size_t v = current; v < module.versions.size(); ++v)
                for (const auto& statement : module.versions[v]) s.execute(statement);
            if (module.versions.size() == current) continue;
            auto version = std::to_string(module.versions.size());
            if (row)
                s.execute("UPDATE schema_versions SET version = $2 WHERE module = $1",
                          {module.name, version});
            else
                s.execute("INSERT INTO schema_versions (module, version) VALUES ($1, $2)",
                          {module.name, version});
        }
    });
}

}  // namespace velmirano::storage
