#pragma once
// The default application menu's entries as keyboard accelerators: Linux windows here carry no
// menu bar, so the entries live on as their shortcuts.

#include "shell/gtk/gtk_shell.hpp"

namespace velmirano::shell::gtk {

/// Quit, Close Window, Undo, Redo, Cut, Copy, Paste, Select All and Full Screen on `w`.
void install_accelerators(GtkShell& shell, Window& w);

}  // namespace velmirano::shell::gtk
