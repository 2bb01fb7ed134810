// One app per user session, through GTK's application uniqueness: the first process owns the
// application id on the session bus; a later one hands its start to the first and ends.

#include <cstdio>

#include "shell/gtk/gtk_shell.hpp"

namespace velmirano::shell::gtk {
namespace {

void on_activate_cb(GApplication*, gpointer self) {
    static_cast<GtkShell*>(self)->on_activate();
}

}  // namespace

bool GtkShell::claim_instance(const std::string& app_id) {
    application_ = GObjectPtr<GtkApplication>(
        gtk_application_new(app_id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
    GApplication* app = G_APPLICATION(application_.get());
    GError* error = nullptr;
    if (!g_application_register(app, nullptr, &error)) {
        // Better an app of its own than none at all.
        std::fprintf(stderr, "velmirano: running without the one-app-per-session check: %s\n",
                     error ? error->message : "unknown error");
        g_clear_error(&error);
        return true;
    }
    if (g_application_get_is_remote(app)) {
        g_application_activate(app);
        // The request is queued on the bus connection; it must leave before this process ends.
        GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
        if (bus) g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
        return false;
    }
    g_signal_connect(app, "activate", G_CALLBACK(on_activate_cb), this);
    return true;
}

void GtkShell::on_activate() {
    // The first window of the table is the main window.
    if (windows_.empty() || windows_.front()->destroyed) return;
    gtk_window_present(windows_.front()->window.get());
}

void GtkShell::release_instance() {
    if (!application_) return;
    GApplication* app = G_APPLICATION(application_.get());
    GDBusConnection* bus = g_application_get_dbus_connection(app);
    const char* id = g_application_get_application_id(app);
    if (!bus || !id) return;
    // The program started in this process's place must find the id free, not still held by us.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
        g_variant_new("(s)", id), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
}

}  // namespace velmirano::shell::gtk
