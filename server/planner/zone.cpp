#include "planner/zone.hpp"

#include <stdexcept>

namespace velmirano::planner {
namespace {

const date::time_zone* server_zone() {
    try {
        return date::current_zone();
    } catch (const std::exception&) {
        return date::locate_zone("Etc/UTC");
    }
}

}  // namespace

const date::time_zone* resolve_zone(std::string_view name) {
    if (name.empty()) return server_zone();
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        // A caller's unknown zone name is not an error: the server's own zone stands in.
        return server_zone();
    }
}

}  // namespace velmirano::planner
