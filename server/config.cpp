/*
 * Picks the data folder from the environment, treating a variable that is set but empty as unset,
 * with the temporary directory as last resort.
 */
#include "config.hpp"

#include <cstdlib>

namespace velmirano {

std::filesystem::path default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "velmirano-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/velmirano-server";
    return std::filesystem::temp_directory_path() / "velmirano-server";
}

}  // namespace velmirano
