#pragma once
// Opening web addresses in the user's browser, refusing everything else.

#include <functional>
#include <string>
#include <string_view>

#include "core/expected.hpp"

namespace velmirano {

/// Hands an address to the system's opener and waits for it; the failure is the opener's own
/// description. The Linux one is `open_url_with_gio` (platform/linux/gio_url_opener.hpp); a
/// macOS one runs the system's `open` tool with the address as its only argument.
using UrlOpener = std::function<Expected<void>(const std::string& url)>;

/// True for "http://…" and "https://…" (scheme in any case) with a non-empty authority.
bool is_web_address(std::string_view url);

/// Opens `url` through `opener` when it is a web address. A page must not be able to launch
/// local files or programs (file:, javascript:, custom schemes, bare paths), so anything else
/// fails without reaching the opener. Errors: "Failed to open URL: " + reason.
Expected<void> open_url(const std::string& url, const UrlOpener& opener);

}  // namespace velmirano
