#pragma once
// The `zandrel` URL scheme: where the system browser lands at the end of a sign-in in the
// browser, so the tab tells the user to go back to the app.

#include <string_view>

#include "shell/shell.hpp"

namespace velmirano::app {

inline constexpr std::string_view kZandrelReply = "App opened. You can close this tab.";

/// Every request, whatever its path, is answered with status 200, no headers and the reply text.
shell::SchemeResponse zandrel_response(std::string_view path);

}  // namespace velmirano::app
