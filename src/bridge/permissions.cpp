/*
 * Builds the set of shell operations that a page may call, and the text a refused one gets. Each
 * group of short names is expanded with its service into full bridge names, and the finished set
 * is returned by value. Membership is an exact string match, so an operation stays refused until
 * its name is listed here; adding a handler to a command table does not permit it.
 */
#include "bridge/permissions.hpp"

#include <initializer_list>

namespace velmirano::bridge {
namespace {

// Joins the parts with dots: service "bus" and op "emit" give "shell.bus.emit". A name listed
// twice is stored once, since the set drops duplicates.
void add(PermissionSet& set, std::string_view service, std::initializer_list<const char*> ops) {
    for (const char* op : ops) set.emplace("shell." + std::string(service) + "." + op);
}

}  // namespace

PermissionSet window_permissions() {
    PermissionSet set;
    // Window: every question, and of the changes only a drag and maximize toggle; the focus
    // window is shown, hidden and resized through the native commands alone.
    add(set, "window", {"getAll",           "current",        "outerPosition",
                        "innerPosition",    "outerSize",      "innerSize",
                        "scaleFactor",      "title",          "theme",
                        "currentMonitor",   "primaryMonitor", "availableMonitors",
                        "monitorFromPoint", "cursorPosition", "isFullscreen",
                        "isMinimized",      "isMaximized",    "isFocused",
                        "isDecorated",      "isResizable",    "isMaximizable",
                        "isMinimizable",    "isClosable",     "isVisible",
                        "isEnabled",        "isAlwaysOnTop",  "activityName",
                        "sceneIdentifier",  "startDrag",      "toggleMaximize"});
    // Toggling the developer tools is the one change to a web view that is listed; creating or
    // resizing one is left out.
    add(set, "webview", {"getAll", "position", "size", "toggleDevtools"});
    add(set, "bus", {"emit", "emitTo", "listen", "unlisten"});
    add(set, "app",
        {"name", "version", "identifier", "bundleType", "shellVersion", "supportsMultipleWindows",
         "registerListener", "removeListener"});
    add(set, "image", {"new", "fromBytes", "fromPath", "rgba", "size"});
    add(set, "menu",
        {"new",
         "append",
         "prepend",
         "insert",
         "remove",
         "removeAt",
         "items",
         "get",
         "popup",
         "createDefault",
         "setAsAppMenu",
         "setAsWindowMenu",
         "setAsWindowsMenu",
         "setAsHelpMenu",
         "text",
         "setText",
         "isEnabled",
         "setEnabled",
         "setAccelerator",
         "isChecked",
         "setChecked",
         "setIcon"});
    add(set, "tray",
        {"new", "getById", "removeById", "setIcon", "setMenu", "setTooltip", "setTitle",
         "setVisible", "setTempDirPath", "setIconAsTemplate", "setShowMenuOnLeftClick"});
    add(set, "path",
        {"resolveDirectory", "resolve", "normalize", "join", "dirname", "extname", "basename",
         "isAbsolute"});
    add(set, "resources", {"close"});
    add(set, "notify",
        {"isPermissionGranted", "requestPermission", "permissionState", "permission", "notify",
         "show", "batch", "cancel", "cancelAll", "getPending", "getActive", "removeActive",
         "removeAllActive", "listChannels", "createChannel", "deleteChannel", "registerActionTypes",
         "registerListener"});
    add(set, "update", {"check", "download", "install", "downloadAndInstall"});
    // Restart stands alone here: "shell.process.exit" is not listed, so a page that asks for it is
    // refused.
    add(set, "process", {"restart"});
    return set;
}

// Expects the full bridge name, which goes into the text unchanged.
std::string refused_error(std::string_view operation) {
    return "shell operation " + std::string(operation) + " is not permitted";
}

}  // namespace velmirano::bridge
