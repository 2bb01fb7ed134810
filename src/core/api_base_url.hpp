#pragma once

#include <string>
#include <string_view>

namespace velmirano {

/// The backend base URL this build was configured with (CMake cache variable
/// VELMIRANO_API_URL, shared with the UI's VITE_API_URL).
std::string_view default_api_base_url();

/// The backend a run talks to: `setting` (the VELMIRANO_API_URL environment variable) when it
/// is an http(s) URL, otherwise the build's default; without a trailing slash, so paths can be
/// appended as they are.
std::string resolve_api_base_url(const char* setting);

/// resolve_api_base_url of this process's environment.
std::string configured_api_base_url();

}  // namespace velmirano
