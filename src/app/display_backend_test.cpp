/*
 * Checks the backend choice against a table of sessions, each with its environment and the
 * expected decision. The environments are built by hand, so the result does not depend on the
 * machine running the test. A case passes only when both the backend to set and the stays-on-top
 * answer match.
 */
#include "app/display_backend.hpp"

#include <gtest/gtest.h>

namespace velmirano::app {
namespace {

// Variables a case leaves out are empty, which the decision treats as absent.
struct Case {
    const char* session;
    DisplayEnvironment env;
    DisplayChoice expected;
};

// Leaves GDK_BACKEND alone and expects the window to stay on top; also the result when nothing can
// open a display.
const DisplayChoice kNative{};
// The one outcome that changes GDK_BACKEND.
const DisplayChoice kXWayland{.gdk_backend = "x11", .focus_window_stays_on_top = true};
const DisplayChoice kNativeNotOnTop{.gdk_backend = std::nullopt,
                                    .focus_window_stays_on_top = false};

// The first groups leave GDK_BACKEND empty and test how the session is recognised: a Wayland
// display name wins even when the session type says x11. The later ones walk a chosen list in
// order. With "x11,wayland" and no DISPLAY, x11 is skipped and wayland opens, so the window is not
// kept on top; with "wayland,x11" in an X11 session, wayland is skipped instead.
const Case kCases[] = {
    {"an X11 session", {.session_type = "x11", .x_display = ":0"}, kNative},
    {"X11 without a session type", {.x_display = ":1"}, kNative},
    {"GNOME on Wayland with XWayland",
     {.wayland_display = "wayland-0", .session_type = "wayland", .x_display = ":0"},
     kXWayland},
    {"a compositor that sets only WAYLAND_DISPLAY",
     {.wayland_display = "wayland-1", .x_display = ":1"},
     kXWayland},
    {"a Wayland session named only by its type",
     {.session_type = "wayland", .x_display = ":0"},
     kXWayland},
    {"a nested compositor inside an X11 session",
     {.wayland_display = "wayland-1", .session_type = "x11", .x_display = ":0"},
     kXWayland},
    {"Wayland without XWayland",
     {.wayland_display = "wayland-0", .session_type = "wayland"},
     kNativeNotOnTop},
    {"the person chose X11 on Wayland",
     {.wayland_display = "wayland-0",
      .session_type = "wayland",
      .x_display = ":0",
      .gdk_backend = "x11"},
     kNative},
    {"the person chose Wayland",
     {.wayland_display = "wayland-0",
      .session_type = "wayland",
      .x_display = ":0",
      .gdk_backend = "wayland"},
     kNativeNotOnTop},
    {"the person's list starts with Wayland",
     {.wayland_display = "wayland-0", .x_display = ":0", .gdk_backend = "wayland,x11"},
     kNativeNotOnTop},
    {"the person's list starts with X11",
     {.wayland_display = "wayland-0", .x_display = ":0", .gdk_backend = "x11,wayland"},
     kNative},
    {"the person's X11 is not there, so GDK falls back to Wayland",
     {.wayland_display = "wayland-0", .gdk_backend = "x11,wayland"},
     kNativeNotOnTop},
    {"the person asked for GDK's own order on Wayland",
     {.wayland_display = "wayland-0", .x_display = ":0", .gdk_backend = "*"},
     kNativeNotOnTop},
    {"the person asked for GDK's own order on X11",
     {.x_display = ":0", .gdk_backend = "*"},
     kNative},
    {"the person chose Wayland in an X11 session",
     {.session_type = "x11", .x_display = ":0", .gdk_backend = "wayland,x11"},
     kNative},
    {"the person chose Broadway",
     {.wayland_display = "wayland-0", .x_display = ":0", .gdk_backend = "broadway"},
     kNativeNotOnTop},
    {"no display at all", {}, kNative},
};

TEST(ChooseDisplayBackend, FollowsTheSession) {
    for (const Case& c : kCases) {
        // Names the session in a failure, since the table shares one assertion.
        SCOPED_TRACE(c.session);
        EXPECT_EQ(choose_display_backend(c.env), c.expected);
    }
}

}  // namespace
}  // namespace velmirano::app
