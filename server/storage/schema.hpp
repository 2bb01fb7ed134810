#pragma once
// The schema, one list of statements per version. Append new versions; never edit a released one.
// Portable SQL only: ids and times are TEXT (UUIDs, ISO 8601 UTC with milliseconds, so text order
// is time order), flags are INTEGER 0/1.

#include <string>
#include <vector>

namespace velmirano::storage {

const std::vector<std::vector<std::string>>& schema_versions();

}  // namespace velmirano::storage
