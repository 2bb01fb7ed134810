#pragma once
// The shell's own operations that pages reach over the bridge ("shell.bus.emit",
// "shell.window.startDrag", ...), as a command table of their own so the permission check sits
// in front of all of them.

#include <functional>
#include <string>

#include "core/command_table.hpp"
#include "shell/shell.hpp"

namespace velmirano::bridge {

struct AppIdentity {
    std::string name;
    std::string version;
    std::string identifier;
};

/// Adds the event bus, the window and web-view questions, the window drag and maximize toggle,
/// the application's identity and the restart service to `table`. `shell` must outlive
/// `table`.
void add_shell_services(CommandTable& table, shell::Shell& shell, AppIdentity identity);

}  // namespace velmirano::bridge
