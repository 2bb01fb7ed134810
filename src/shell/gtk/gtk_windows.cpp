// The windows: how each row of the window table becomes a GTK toplevel with its web view, and
// the signals the shell follows on it.

#include <filesystem>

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

void on_show_cb(GtkWidget*, gpointer data) {
    auto* s = static_cast<WindowSignal*>(data);
    s->shell->load_page(*s->window);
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
    s->shell->on_press(s->window->window.get(), *event);
    return FALSE;  // the page gets the press as usual
}

// A driver closing a page is a close request on its window, so the close guard applies. Pages
// themselves may not close windows, so outside automation the signal is left unconnected.
void on_view_close_cb(WebKitWebView*, gpointer data) {
    gtk_window_close(static_cast<WindowSignal*>(data)->window->window.get());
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

    GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
    gtk_css_provider_load_from_data(css.get(),
                                    "headerbar { background: transparent; border: none;"
                                    " box-shadow: none; min-height: 0; padding: 4px 6px; }",
                                    -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(buttons),
                                   GTK_STYLE_PROVIDER(css.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), buttons);
    return overlay;
}

}  // namespace

bool gpu_render_node_present() {
    static const bool present = [] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
            if (entry.path().filename().string().starts_with("renderD")) return true;
        return false;
    }();
    return present;
}

Window& GtkShell::create_window(const WindowConfig& c, WebKitWebView* related) {
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.config = c;
    // GTK owns a toplevel; the extra reference keeps it valid after its widget is destroyed.
    w.window = GObjectPtr<GtkWindow>::ref(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
    gtk_window_set_title(w.window.get(), c.title.c_str());
    gtk_window_set_default_size(w.window.get(), c.inner_size.width, c.inner_size.height);
    gtk_window_set_resizable(w.window.get(), c.resizable);
    gtk_window_set_decorated(w.window.get(), c.decorations);
    gtk_window_set_keep_above(w.window.get(), c.always_on_top);
    gtk_window_set_skip_taskbar_hint(w.window.get(), c.skip_taskbar);
    gtk_window_set_accept_focus(w.window.get(), c.focus);
    gtk_window_set_focus_on_map(w.window.get(), c.focus);
    if (c.transparent) {
        if (GdkVisual* rgba =
                gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(w.window.get()))))
            gtk_widget_set_visual(GTK_WIDGET(w.window.get()), rgba);
        gtk_widget_set_app_paintable(GTK_WIDGET(w.window.get()), TRUE);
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
    if (!gpu_render_node_present())
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(w.view),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    if (c.transparent) {
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(w.view, &clear);
    }

    GtkWidget* child = c.overlay_title_bar ? overlay_title_bar(w.window.get(), GTK_WIDGET(w.view))
                                           : GTK_WIDGET(w.view);
    gtk_container_add(GTK_CONTAINER(w.window.get()), child);
    gtk_widget_show_all(child);

    connect(w.window.get(), "delete-event", G_CALLBACK(on_delete_cb), this, &w);
    connect(w.window.get(), "destroy", G_CALLBACK(on_destroy_cb), this, &w);
    connect(w.window.get(), "show", G_CALLBACK(on_show_cb), this, &w);
    connect(w.window.get(), "hide", G_CALLBACK(on_hide_cb), this, &w);
    connect(w.window.get(), "window-state-event", G_CALLBACK(on_window_state_cb), this, &w);
    connect(w.view, "button-press-event", G_CALLBACK(on_press_cb), this, &w);
    if (config_.automation) connect(w.view, "close", G_CALLBACK(on_view_close_cb), this, &w);
    install_accelerators(*this, w);
    g_signal_connect(w.view, "decide-policy", G_CALLBACK(on_decide_policy_cb), &config_.origin);

    if (c.maximized) gtk_window_maximize(w.window.get());
    if (c.visible) gtk_widget_show(GTK_WIDGET(w.window.get()));

    std::lock_guard lock(mutex_);
    windows_.push_back(std::move(owned));
    return w;
}

void GtkShell::load_page(Window& w) {
    if (w.page_requested) return;
    w.page_requested = true;
    const std::string uri = config_.origin + w.config.path;
    if (w.config.html.empty())
        webkit_web_view_load_uri(w.view, uri.c_str());
    else
        webkit_web_view_load_html(w.view, w.config.html.c_str(), uri.c_str());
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
    gtk_window_set_geometry_hints(w.window.get(), nullptr, &geometry,
                                  static_cast<GdkWindowHints>(hints));
}

}  // namespace velmirano::shell::gtk
