/*
 * Connects a table of key combinations to a window, each with a small function that acts on the
 * shell, the window or its web view. For each entry, install_accelerators allocates a Binding and
 * hands it to a GTK closure; on a key press GTK calls on_accel, which unpacks the Binding and runs
 * its action.
 */
#include "shell/gtk/gtk_accels.hpp"

namespace velmirano::shell::gtk {
namespace {

using Action = void (*)(GtkShell&, Window&);

// Borrows the shell and the window, so both must outlive the closure that holds this.
struct Binding {
    GtkShell* shell;
    Window* window;
    Action action;
};

void edit(Window& w, const char* command) {
    webkit_web_view_execute_editing_command(w.view, command);
}

struct Accelerator {
    guint key;
    GdkModifierType mods;
    Action action;
};

const Accelerator kAccelerators[] = {
    {GDK_KEY_q, GDK_CONTROL_MASK, [](GtkShell& s, Window&) { s.quit(); }},
    // A close request, not a destroy: the focus window's close guard turns it into hiding.
    {GDK_KEY_w, GDK_CONTROL_MASK, [](GtkShell&, Window& w) { gtk_window_close(w.window.get()); }},
    {GDK_KEY_z, GDK_CONTROL_MASK,
     [](GtkShell&, Window& w) { edit(w, WEBKIT_EDITING_COMMAND_UNDO); }},
    {GDK_KEY_z, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK),
     [](GtkShell&, Window& w) { edit(w, WEBKIT_EDITING_COMMAND_REDO); }},
    {GDK_KEY_x, GDK_CONTROL_MASK,
     [](GtkShell&, Window& w) { edit(w, WEBKIT_EDITING_COMMAND_CUT); }},
    {GDK_KEY_c, GDK_CONTROL_MASK,
     [](GtkShell&, Window& w) { edit(w, WEBKIT_EDITING_COMMAND_COPY); }},
    {GDK_KEY_v, GDK_CONTROL_MASK,
     [](GtkShell&, Window& w) { edit(w, WEBKIT_EDITING_COMMAND_PASTE); }},
    {GDK_KEY_a, GDK_CONTROL_MASK,
     [](GtkShell&, Window& w) { edit(w, WEBKIT_EDITING_COMMAND_SELECT_ALL); }},
    {GDK_KEY_F11, GdkModifierType(0),
     [](GtkShell&, Window& w) {
         if (w.fullscreen)
             gtk_window_unfullscreen(w.window.get());
         else
             gtk_window_fullscreen(w.window.get());
     }},
};

// TRUE tells GTK that the key was handled.
gboolean on_accel(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) {
    auto* b = static_cast<Binding*>(data);
    b->action(*b->shell, *b->window);
    return TRUE;
}

}  // namespace

void install_accelerators(GtkShell& shell, Window& w) {
    GObjectPtr<GtkAccelGroup> group(gtk_accel_group_new());
    for (const auto& a : kAccelerators) {
        // The closure owns its Binding: the callback given here deletes it when the closure is
        // finalized.
        GClosure* closure =
            g_cclosure_new(G_CALLBACK(on_accel), new Binding{&shell, &w, a.action},
                           [](gpointer data, GClosure*) { delete static_cast<Binding*>(data); });
        gtk_accel_group_connect(group.get(), a.key, a.mods, GtkAccelFlags(0), closure);
    }
    // The window takes its own reference to the group, so the accelerators outlast the local one
    // released on return.
    gtk_window_add_accel_group(w.window.get(), group.get());
}

}  // namespace velmirano::shell::gtk
