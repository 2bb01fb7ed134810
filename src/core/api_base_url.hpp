#pragma once

#include <string_view>

namespace velmirano {

/// The backend base URL this build was configured with (CMake cache variable
/// VELMIRANO_API_URL, shared with the UI's VITE_API_URL).
std::string_view default_api_base_url();

}  // namespace velmirano
