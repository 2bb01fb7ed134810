/*
 * Fixes the order of the modules: accounts first, as the others refer to users, and planner before
 * assistant and series, which refer to its tables.
 */
#include "storage/schema.hpp"

namespace velmirano::storage {

const std::vector<SchemaModule>& schema_modules() {
    static const std::vector<SchemaModule> modules = {
        accounts_schema(), google_schema(), planner_schema(), assistant_schema(), series_schema()};
    return modules;
}

}  // namespace velmirano::storage
