#pragma once
// What pages may call of the shell's own services. One set applies to both windows; the host's
// native commands are not in it, since every window may call them.

#include <set>
#include <string>
#include <string_view>

namespace velmirano::bridge {

using PermissionSet = std::set<std::string, std::less<>>;

/// The shell operations a page may call, by bridge name ("shell.bus.emit"). Anything else —
/// showing, hiding, closing, resizing, moving, retitling or creating a window, exiting — is
/// refused.
PermissionSet window_permissions();

/// The text a refused call answers.
std::string refused_error(std::string_view operation);

}  // namespace velmirano::bridge
