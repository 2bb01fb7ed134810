// The window operations: changes posted to the main loop in order, questions answered by it.

#include <future>

#include "shell/gtk/gtk_shell.hpp"

namespace velmirano::shell::gtk {

// Takes no lock: windows_ and the destroyed flags change only on the main thread, so reads made
// there cannot race. A destroyed window keeps its entry in the list but no longer matches its
// label.
Window* GtkShell::find(std::string_view label) {
    for (auto& w : windows_)
        if (w->config.label == label && !w->destroyed) return w.get();
    return nullptr;
}

// May run on any thread, so it holds the mutex under which create_window adds entries and
// on_destroy sets the flag. The answer can be out of date once the lock is released.
bool GtkShell::exists(std::string_view label) const {
    std::lock_guard lock(mutex_);
    for (const auto& w : windows_)
        if (w->config.label == label && !w->destroyed) return true;
    return false;
}

std::vector<std::string> GtkShell::labels() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& w : windows_)
        if (!w->destroyed) out.push_back(w->config.label);
    return out;
}

// Success means only that the change was queued. The label is copied because the view may not
// outlive the call, and the window is looked up when the closure runs.
Expected<void> GtkShell::change(std::string_view label, std::function<void(Window&)> fn) {
    return post([this, label = std::string(label), fn = std::move(fn)] {
        if (Window* w = find(label)) fn(*w);
    });
}

template <class T>
Expected<T> GtkShell::ask(std::string_view label, std::function<T(Window&)> fn) {
    // Asked on the main thread itself, waiting for the loop would never end.
    if (g_main_context_is_owner(g_main_context_default())) {
        if (Window* w = find(label)) return fn(*w);
        return fail("window " + std::string(label) + " not found");
    }
    // Shared because std::function needs a copyable closure and a promise can only be moved.
    auto answer = std::make_shared<std::promise<Expected<T>>>();
    auto future = answer->get_future();
    auto posted = post([this, label = std::string(label), fn = std::move(fn), answer] {
        if (Window* w = find(label))
            answer->set_value(fn(*w));
        else
            answer->set_value(fail("window " + label + " not found"));
    });
    // A refused post leaves nobody to fill the promise, so waiting on the future would block
    // forever.
    if (!posted) return fail(posted.error());
    try {
        return future.get();
    } catch (const std::future_error&) {
        return fail("the event loop stopped before answering");
    }
}

Expected<void> GtkShell::show(std::string_view label) {
    return change(label, [](Window& w) { gtk_widget_show(GTK_WIDGET(w.window.get())); });
}

// Hiding fires the signal that leads to check_quit: with the first window already destroyed,
// hiding the last visible one ends the loop.
Expected<void> GtkShell::hide(std::string_view label) {
    return change(label, [](Window& w) { gtk_widget_hide(GTK_WIDGET(w.window.get())); });
}

Expected<void> GtkShell::focus(std::string_view label) {
    return change(label, [](Window& w) {
        gtk_window_present(w.window.get());
        gtk_widget_grab_focus(GTK_WIDGET(w.view));
    });
}

Expected<void> GtkShell::set_inner_size(std::string_view label, Size size) {
    // Checked before posting, since a posted closure has no way to report an error: 0 by 600 fails
    // at once with "invalid size 0x600".
    if (size.width <= 0 || size.height <= 0)
        return fail("invalid size " + std::to_string(size.width) + "x" +
                    std::to_string(size.height));
    return change(
        label, [size](Window& w) { gtk_window_resize(w.window.get(), size.width, size.height); });
}

// Both limits are applied again from the stored pair, so passing nullopt here drops the minimum
// and keeps a maximum set earlier.
Expected<void> GtkShell::set_min_size(std::string_view label, std::optional<Size> size) {
    return change(label, [this, size](Window& w) {
        w.min_size = size;
        apply_size_limits(w);
    });
}

Expected<void> GtkShell::set_max_size(std::string_view label, std::optional<Size> size) {
    return change(label, [this, size](Window& w) {
        w.max_size = size;
        apply_size_limits(w);
    });
}

Expected<bool> GtkShell::is_visible(std::string_view label) {
    return ask<bool>(
        label, [](Window& w) { return gtk_widget_get_visible(GTK_WIDGET(w.window.get())) != 0; });
}

Expected<WindowState> GtkShell::state(std::string_view label) {
    return ask<WindowState>(label, [](Window& w) {
        WindowState s;
        s.label = w.config.label;
        s.title = gtk_window_get_title(w.window.get()) ? gtk_window_get_title(w.window.get()) : "";
        gtk_window_get_size(w.window.get(), &s.inner_size.width, &s.inner_size.height);
        // Stands in while the window has no GdkWindow yet; after that the frame extents,
        // decorations included, replace it.
        s.outer_size = s.inner_size;
        if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window.get()))) {
            GdkRectangle frame;
            gdk_window_get_frame_extents(gdk, &frame);
            s.outer_size = {frame.width, frame.height};
            s.outer_position = {frame.x, frame.y};
            const auto state = gdk_window_get_state(gdk);
            s.minimized = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
        }
        s.scale_factor = gtk_widget_get_scale_factor(GTK_WIDGET(w.window.get()));
        s.visible = gtk_widget_get_visible(GTK_WIDGET(w.window.get()));
        s.focused = gtk_window_is_active(w.window.get());
        s.maximized = gtk_window_is_maximized(w.window.get());
        s.fullscreen = w.fullscreen;
        s.decorated = gtk_window_get_decorated(w.window.get());
        s.resizable = gtk_window_get_resizable(w.window.get());
        // Repeats the configured value that create_window applied; it is not read back from the
        // window.
        s.always_on_top = w.config.always_on_top;
        return s;
    });
}

void GtkShell::on_press(GtkWindow* window, const GdkEventButton& event) {
    last_press_ = Press{window, event.button, static_cast<int>(event.x_root),
                        static_cast<int>(event.y_root), event.time};
}

Expected<void> GtkShell::start_drag() {
    return post([this] {
        // Read when the closure runs, so a press arriving after the request is the one used. The
        // window is checked because it may have been destroyed meanwhile.
        const Press p = last_press_;
        if (!p.window || !find_window(p.window)) return;
        gtk_window_begin_move_drag(p.window, static_cast<gint>(p.button), p.x_root, p.y_root,
                                   p.time);
    });
}

Expected<void> GtkShell::toggle_maximize() {
    return post([this] {
        GtkWindow* window = last_press_.window;
        if (!window || !find_window(window)) return;
        if (gtk_window_is_maximized(window))
            gtk_window_unmaximize(window);
        else
            gtk_window_maximize(window);
    });
}

bool GtkShell::find_window(GtkWindow* window) const {
    for (const auto& w : windows_)
        if (w->window.get() == window && !w->destroyed) return true;
    return false;
}

// Needs the main thread, as find does. A new guard replaces the old one, an empty function removes
// it, and an unknown label is ignored.
void GtkShell::guard_close(std::string_view label, std::function<void()> on_close) {
    if (Window* w = find(label)) w->close_guard = std::move(on_close);
}

bool GtkShell::on_delete(Window& w) {
    if (!w.close_guard) return false;
    w.close_guard();
    // Stops GTK's default handling, which would destroy the window; it stays until something else
    // closes it.
    return true;
}

void GtkShell::on_destroy(Window& w) {
    {
        std::lock_guard lock(mutex_);
        // Set before check_quit, which would otherwise still count the first window as alive and
        // return without quitting.
        w.destroyed = true;
    }
    if (last_press_.window == w.window.get()) last_press_ = {};
    check_quit();
}

}  // namespace velmirano::shell::gtk
