#pragma once
// The Linux URL opener: the desktop's default handler for the address, through GIO.

#include <string>

#include "core/expected.hpp"

namespace velmirano {

/// Launches the default application for `url` and waits until it has been started. The failure
/// is GIO's description. Usable as a `UrlOpener` (core/url_opener.hpp); callable from any thread.
Expected<void> open_url_with_gio(const std::string& url);

}  // namespace velmirano
