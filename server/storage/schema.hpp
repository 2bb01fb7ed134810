#pragma once
// The schema, in modules that evolve on their own: each module is a list of versions, each version
// a list of statements. Append new versions; never edit a released one. Modules are applied in
// the order listed, so a module may refer to the tables of the ones before it.
// Portable SQL only: ids and times are TEXT (UUIDs, ISO 8601 UTC with milliseconds, so text order
// is time order), flags are INTEGER 0/1.

#include <string>
#include <vector>

namespace velmirano::storage {

struct SchemaModule {
    std::string name;
    std::vector<std::vector<std::string>> versions;
};

const std::vector<SchemaModule>& schema_modules();

// One function per module, each in its own file.
SchemaModule accounts_schema();
SchemaModule planner_schema();
SchemaModule google_schema();
SchemaModule assistant_schema();
SchemaModule series_schema();

}  // namespace velmirano::storage
