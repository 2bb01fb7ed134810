/*
 * Answers with the base URL that the build fixed in a macro.
 */
#include "core/api_base_url.hpp"

namespace velmirano {

std::string_view default_api_base_url() {
    return VELMIRANO_API_URL;
}

}  // namespace velmirano
