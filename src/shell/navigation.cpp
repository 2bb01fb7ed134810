#include "shell/navigation.hpp"

namespace velmirano::shell {

bool is_app_address(std::string_view origin, std::string_view uri) {
    if (uri == "about:blank") return true;
    if (origin.empty() || !uri.starts_with(origin)) return false;
    if (uri.size() == origin.size()) return true;
    const char next = uri[origin.size()];
    return next == '/' || next == '?' || next == '#';
}

}  // namespace velmirano::shell
