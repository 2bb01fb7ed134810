#pragma once
// Operations on the host's windows, addressed by label. Changes are posted to the main loop in
// the order they are asked for and answer once accepted; questions wait for the loop's answer.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.hpp"

namespace velmirano::shell {

/// Logical pixels.
struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Position {
    int x = 0;
    int y = 0;
};

/// A snapshot of one window's state, read on the main thread.
struct WindowState {
    std::string label;
    std::string title;
    Size inner_size;
    Size outer_size;
    Position outer_position;
    double scale_factor = 1.0;
    bool visible = false;
    bool focused = false;
    bool maximized = false;
    bool minimized = false;
    bool fullscreen = false;
    bool decorated = false;
    bool resizable = false;
    bool always_on_top = false;
};

class WindowOps {
  public:
    virtual ~WindowOps() = default;

    /// Whether a window with this label exists (windows are made once, at start-up).
    virtual bool exists(std::string_view label) const = 0;
    /// Labels of the existing windows, in creation order.
    virtual std::vector<std::string> labels() const = 0;

    virtual Expected<void> show(std::string_view label) = 0;
    virtual Expected<void> hide(std::string_view label) = 0;
    /// Gives the window keyboard focus, raising it.
    virtual Expected<void> focus(std::string_view label) = 0;
    virtual Expected<void> set_inner_size(std::string_view label, Size size) = 0;
    /// An empty size removes the limit.
    virtual Expected<void> set_min_size(std::string_view label, std::optional<Size> size) = 0;
    virtual Expected<void> set_max_size(std::string_view label, std::optional<Size> size) = 0;
    /// Waits for the main loop's answer.
    virtual Expected<bool> is_visible(std::string_view label) = 0;
    virtual Expected<WindowState> state(std::string_view label) = 0;

    /// Starts moving, with the pointer, the window that received the latest button press.
    virtual Expected<void> start_drag() = 0;
    /// Maximizes or restores the window that received the latest button press.
    virtual Expected<void> toggle_maximize() = 0;

    /// Installs the handler of close requests (shortcut, the system's close action) on a
    /// window: the close is cancelled and `on_close` runs on the main thread instead.
    virtual void guard_close(std::string_view label, std::function<void()> on_close) = 0;
};

}  // namespace velmirano::shell
