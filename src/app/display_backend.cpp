#include "app/display_backend.hpp"

#include <cstdlib>
#include <string_view>

namespace velmirano::app {
namespace {

bool wayland_session(const DisplayEnvironment& env) {
    return !env.wayland_display.empty() || env.session_type == "wayland";
}

// What GDK makes of a GDK_BACKEND list: it tries the entries in order and keeps the first that
// opens a display; "*" stands for its own order, Wayland before X11.
bool chosen_backend_stays_on_top(const DisplayEnvironment& env) {
    const bool wayland = wayland_session(env);
    const bool x11 = !env.x_display.empty();
    std::string_view rest = env.gdk_backend;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (entry == "x11") {
            if (x11) return true;
        } else if (entry == "wayland") {
            if (wayland) return false;
        } else if (entry == "*") {
            if (wayland) return false;
            if (x11) return true;
        } else {
            // Broadway and the other backends have no window manager to ask.
            return false;
        }
    }
    // Nothing opens: the app cannot start at all, and there is nothing to say about staying on top.
    return true;
}

}  // namespace

DisplayChoice choose_display_backend(const DisplayEnvironment& env) {
    if (!env.gdk_backend.empty())
        return {.gdk_backend = std::nullopt,
                .focus_window_stays_on_top = chosen_backend_stays_on_top(env)};
    if (!wayland_session(env)) return {};
    // Without DISPLAY the session runs no XWayland: native Wayland is the only way to start.
    if (env.x_display.empty())
        return {.gdk_backend = std::nullopt, .focus_window_stays_on_top = false};
    return {.gdk_backend = "x11", .focus_window_stays_on_top = true};
}

DisplayEnvironment current_display_environment() {
    const auto read = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {.wayland_display = read("WAYLAND_DISPLAY"),
            .session_type = read("XDG_SESSION_TYPE"),
            .x_display = read("DISPLAY"),
            .gdk_backend = read("GDK_BACKEND")};
}

}  // namespace velmirano::app
