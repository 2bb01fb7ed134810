#pragma once
// Which of GDK's display backends the app runs on, decided from the session's environment before
// the toolkit starts.
//
// The focus window must stay above the other windows. GTK 3 asks for that with keep-above, which
// X11 window managers honour and Wayland has no protocol for: on Wayland the request is silently
// dropped. So in a Wayland session the app runs on the X11 backend, through the session's
// XWayland, where GNOME's and KDE's window managers keep the window on top. A backend the person
// chose with GDK_BACKEND is theirs and is left alone.

#include <optional>
#include <string>

namespace velmirano::app {

/// The variables the decision reads; an absent variable and an empty one mean the same.
struct DisplayEnvironment {
    std::string wayland_display{};  ///< WAYLAND_DISPLAY
    std::string session_type{};     ///< XDG_SESSION_TYPE
    std::string x_display{};        ///< DISPLAY: set by a session that offers XWayland or X11
    std::string gdk_backend{};      ///< GDK_BACKEND, as the person set it
};

struct DisplayChoice {
    /// The value to give GDK_BACKEND before the toolkit starts; none: leave it as it is.
    std::optional<std::string> gdk_backend;
    /// Whether the window system will keep the focus window above the others.
    bool focus_window_stays_on_top = true;

    bool operator==(const DisplayChoice&) const = default;
};

DisplayChoice choose_display_backend(const DisplayEnvironment& env);

/// The process's own environment.
DisplayEnvironment current_display_environment();

}  // namespace velmirano::app
