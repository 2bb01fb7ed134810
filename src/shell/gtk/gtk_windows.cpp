// The windows: how each row of the window table becomes a GTK toplevel with its web view, and
// the window operations, each run on the main loop.

#include <future>

#include "shell/gtk/gtk_accels.hpp"
#include "shell/gtk/gtk_shell.hpp"
#include "shell/navigation.hpp"

namespace velmirano::shell::gtk {
namespace {

struct WindowSignal {
    GtkShell* shell;
    Window* window;
};

gboolean on_delete_cb(GtkWidget*, GdkEvent*, gpointer data) {
    auto* s = static_cast<WindowSignal*>(data);
    return s->shell->on_delete(*s->window) ? TRUE : FALSE;
}

void on_destroy_cb(GtkWidget*, gpointer data) {
    auto* s = static_cast<WindowSignal*>(data);
    s->shell->on_destroy(*s->window);
}

void on_hide_cb(GtkWidget*, gpointer data) {
    static_cast<WindowSignal*>(data)->shell->check_quit();
}

gboolean on_window_state_cb(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    static_cast<WindowSignal*>(data)->window->fullscreen =
        (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    return FALSE;
}

gboolean on_press_cb(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* s = static_cast<WindowSignal*>(data);
    s->shell->on_press(s->window->window, *event);
    return FALSE;  // the page gets the press as usual
}

// A driver closing a page is a close request on its window, so the close guard applies. Pages
// themselves may not close windows, so outside automation the signal is left unconnected.
void on_view_close_cb(WebKitWebView*, gpointer data) {
    gtk_window_close(static_cast<WindowSignal*>(data)->window->window);
}

// Keeps every window on the application's own pages; see shell/navigation.hpp.
gboolean on_decide_policy_cb(WebKitWebView*, WebKitPolicyDecision* decision,
                             WebKitPolicyDecisionType type, gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (is_app_address(*static_cast<const std::string*>(data), uri ? uri : "")) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void free_signal(gpointer data, GClosure*) {
    delete static_cast<WindowSignal*>(data);
}

void connect(gpointer instance, const char* signal, GCallback cb, GtkShell* shell, Window* w) {
    g_signal_connect_data(instance, signal, cb, new WindowSignal{shell, w}, free_signal,
                          GConnectFlags{});
}

// The closest GTK form of a title bar laid over the page: client-side decorations with no title
// bar of their own, so the page reaches the top edge, and the window buttons floating over the
// page's top-right corner on a see-through header bar without a title.
GtkWidget* overlay_title_bar(GtkWindow* window, GtkWidget* view) {
    gtk_window_set_titlebar(window, gtk_event_box_new());  // kept hidden: no title bar drawn

    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), view);
    GtkWidget* buttons = gtk_header_bar_new();
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(buttons), TRUE);
    gtk_widget_set_halign(buttons, GTK_ALIGN_END);
    gtk_widget_set_valign(buttons, GTK_ALIGN_START);

    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css,
                                    "headerbar { background: transparent; border: none;"
                                    " box-shadow: none; min-height: 0; padding: 4px 6px; }",
                                    -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(buttons), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), buttons);
    return overlay;
}

}  // namespace

Window& GtkShell::create_window(const WindowConfig& c, WebKitWebView* related) {
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.config = c;
    w.window = GTK_WINDOW(g_object_ref(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
    gtk_window_set_title(w.window, c.title.c_str());
    gtk_window_set_default_size(w.window, c.inner_size.width, c.inner_size.height);
    gtk_window_set_resizable(w.window, c.resizable);
    gtk_window_set_decorated(w.window, c.decorations);
    gtk_window_set_keep_above(w.window, c.always_on_top);
    gtk_window_set_skip_taskbar_hint(w.window, c.skip_taskbar);
    gtk_window_set_accept_focus(w.window, c.focus);
    gtk_window_set_focus_on_map(w.window, c.focus);
    if (c.transparent) {
        if (GdkVisual* rgba =
                gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(w.window))))
            gtk_widget_set_visual(GTK_WIDGET(w.window), rgba);
        gtk_widget_set_app_paintable(GTK_WIDGET(w.window), TRUE);
    }
    w.min_size = c.min_size;
    w.max_size = c.max_size;
    apply_size_limits(w);

    const gboolean automation = config_.automation ? TRUE : FALSE;
    // The related view shares the first view's web process; the content manager must be given
    // explicitly, or the related view would not get the bridge.
    // A related view takes its automation mode from the view it relates to.
    w.view =
        related ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                               "user-content-manager", content_.get(), nullptr))
                : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                               "user-content-manager", content_.get(),
                                               "is-controlled-by-automation", automation, nullptr));
    if (c.transparent) {
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(w.view, &clear);
    }

    GtkWidget* child =
        c.overlay_title_bar ? overlay_title_bar(w.window, GTK_WIDGET(w.view)) : GTK_WIDGET(w.view);
    gtk_container_add(GTK_CONTAINER(w.window), child);
    gtk_widget_show_all(child);

    connect(w.window, "delete-event", G_CALLBACK(on_delete_cb), this, &w);
    connect(w.window, "destroy", G_CALLBACK(on_destroy_cb), this, &w);
    connect(w.window, "hide", G_CALLBACK(on_hide_cb), this, &w);
    connect(w.window, "window-state-event", G_CALLBACK(on_window_state_cb), this, &w);
    connect(w.view, "button-press-event", G_CALLBACK(on_press_cb), this, &w);
    if (config_.automation) connect(w.view, "close", G_CALLBACK(on_view_close_cb), this, &w);
    install_accelerators(*this, w);
    g_signal_connect(w.view, "decide-policy", G_CALLBACK(on_decide_policy_cb), &config_.origin);

    const std::string uri = config_.origin + c.path;
    webkit_web_view_load_uri(w.view, uri.c_str());
    if (c.maximized) gtk_window_maximize(w.window);
    if (c.visible) gtk_widget_show(GTK_WIDGET(w.window));

    std::lock_guard lock(mutex_);
    windows_.push_back(std::move(owned));
    return w;
}

void GtkShell::apply_size_limits(Window& w) {
    GdkGeometry geometry{};
    int hints = 0;
    if (w.min_size) {
        geometry.min_width = w.min_size->width;
        geometry.min_height = w.min_size->height;
        hints |= GDK_HINT_MIN_SIZE;
    }
    if (w.max_size) {
        geometry.max_width = w.max_size->width;
        geometry.max_height = w.max_size->height;
        hints |= GDK_HINT_MAX_SIZE;
    }
    gtk_window_set_geometry_hints(w.window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
}

Window* GtkShell::find(std::string_view label) {
    for (auto& w : windows_)
        if (w->config.label == label && !w->destroyed) return w.get();
    return nullptr;
}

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
    auto answer = std::make_shared<std::promise<Expected<T>>>();
    auto future = answer->get_future();
    auto posted = post([this, label = std::string(label), fn = std::move(fn), answer] {
        if (Window* w = find(label))
            answer->set_value(fn(*w));
        else
            answer->set_value(fail("window " + label + " not found"));
    });
    if (!posted) return fail(posted.error());
    try {
        return future.get();
    } catch (const std::future_error&) {
        return fail("the event loop stopped before answering");
    }
}

Expected<void> GtkShell::show(std::string_view label) {
    return change(label, [](Window& w) { gtk_widget_show(GTK_WIDGET(w.window)); });
}

Expected<void> GtkShell::hide(std::string_view label) {
    return change(label, [](Window& w) { gtk_widget_hide(GTK_WIDGET(w.window)); });
}

Expected<void> GtkShell::focus(std::string_view label) {
    return change(label, [](Window& w) {
        gtk_window_present(w.window);
        gtk_widget_grab_focus(GTK_WIDGET(w.view));
    });
}

Expected<void> GtkShell::set_inner_size(std::string_view label, Size size) {
    if (size.width <= 0 || size.height <= 0)
        return fail("invalid size " + std::to_string(size.width) + "x" +
                    std::to_string(size.height));
    return change(label,
                  [size](Window& w) { gtk_window_resize(w.window, size.width, size.height); });
}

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
    return ask<bool>(label,
                     [](Window& w) { return gtk_widget_get_visible(GTK_WIDGET(w.window)) != 0; });
}

Expected<WindowState> GtkShell::state(std::string_view label) {
    return ask<WindowState>(label, [](Window& w) {
        WindowState s;
        s.label = w.config.label;
        s.title = gtk_window_get_title(w.window) ? gtk_window_get_title(w.window) : "";
        gtk_window_get_size(w.window, &s.inner_size.width, &s.inner_size.height);
        s.outer_size = s.inner_size;
        if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window))) {
            GdkRectangle frame;
            gdk_window_get_frame_extents(gdk, &frame);
            s.outer_size = {frame.width, frame.height};
            s.outer_position = {frame.x, frame.y};
            const auto state = gdk_window_get_state(gdk);
            s.minimized = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
        }
        s.scale_factor = gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
        s.visible = gtk_widget_get_visible(GTK_WIDGET(w.window));
        s.focused = gtk_window_is_active(w.window);
        s.maximized = gtk_window_is_maximized(w.window);
        s.fullscreen = w.fullscreen;
        s.decorated = gtk_window_get_decorated(w.window);
        s.resizable = gtk_window_get_resizable(w.window);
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
        if (w->window == window && !w->destroyed) return true;
    return false;
}

void GtkShell::guard_close(std::string_view label, std::function<void()> on_close) {
    if (Window* w = find(label)) w->close_guard = std::move(on_close);
}

bool GtkShell::on_delete(Window& w) {
    if (!w.close_guard) return false;
    w.close_guard();
    return true;
}

void GtkShell::on_destroy(Window& w) {
    {
        std::lock_guard lock(mutex_);
        w.destroyed = true;
    }
    if (last_press_.window == w.window) last_press_ = {};
    check_quit();
}

}  // namespace velmirano::shell::gtk
