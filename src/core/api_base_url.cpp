#include "core/api_base_url.hpp"

#include <cstdlib>

namespace velmirano {

std::string_view default_api_base_url() {
    return VELMIRANO_API_URL;
}

std::string resolve_api_base_url(const char* setting) {
    std::string url = setting ? setting : "";
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    if (!web) url = default_api_base_url();
    while (url.ends_with('/')) url.pop_back();
    return url;
}

std::string configured_api_base_url() {
    return resolve_api_base_url(std::getenv("VELMIRANO_API_URL"));
}

}  // namespace velmirano
