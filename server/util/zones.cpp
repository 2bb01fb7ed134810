#include "util/zones.hpp"

#include <stdexcept>
#include <string>

namespace velmirano {

const date::time_zone* find_zone(std::string_view iana_name) {
    if (!iana_name.empty()) {
        try {
            return date::locate_zone(std::string(iana_name));
        } catch (const std::runtime_error&) {
            // Unknown names fall back to the server's zone rather than failing the request.
        }
    }
    try {
        return date::current_zone();
    } catch (const std::runtime_error&) {
        return date::locate_zone("UTC");
    }
}

bool is_known_zone(std::string_view iana_name) {
    if (iana_name.empty()) return false;
    try {
        date::locate_zone(std::string(iana_name));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace velmirano
