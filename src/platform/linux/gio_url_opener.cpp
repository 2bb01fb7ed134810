/*
 * Starts the default application for an address through GIO and turns a GError into the failure's
 * text.
 */
#include "platform/linux/gio_url_opener.hpp"

#include <gio/gio.h>

namespace velmirano {

Expected<void> open_url_with_gio(const std::string& url) {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return {};
    // Copied before g_clear_error frees the message.
    std::string text = error ? error->message : "the default application could not be started";
    g_clear_error(&error);
    return fail(std::move(text));
}

}  // namespace velmirano
