/*
 * Checks the permission set from both sides, and the wording of a refusal. One test looks up names
 * that pages need, another looks up names that must stay out, and each does so in a freshly built
 * set. A failed lookup prints the name, since the loop alone would not show which entry was wrong.
 */
#include "bridge/permissions.hpp"

#include <gtest/gtest.h>

namespace velmirano::bridge {
namespace {

TEST(WindowPermissions, AllowTheQuestionsTheBusDragAndRestart) {
    const auto permitted = window_permissions();
    for (const char* op : {"shell.window.isVisible",
                           "shell.window.innerSize",
                           "shell.window.title",
                           "shell.window.getAll",
                           "shell.window.cursorPosition",
                           "shell.window.startDrag",
                           "shell.window.toggleMaximize",
                           "shell.webview.toggleDevtools",
                           "shell.bus.emit",
                           "shell.bus.emitTo",
                           "shell.bus.listen",
                           "shell.bus.unlisten",
                           "shell.app.version",
                           "shell.notify.requestPermission",
                           "shell.notify.notify",
                           "shell.update.check",
                           "shell.update.downloadAndInstall",
                           "shell.process.restart",
                           "shell.menu.new",
                           "shell.tray.new",
                           "shell.path.join",
                           "shell.resources.close",
                           "shell.image.size"})
        EXPECT_TRUE(permitted.contains(op)) << op;
    // The lists hold 116 names. Dropping the 18 for notify, say, would leave 98 and fail here,
    // although the loop above checks just a few names of a group.
    EXPECT_GT(permitted.size(), 100u);
}

TEST(WindowPermissions, RefuseEveryOtherWindowChangeAndExiting) {
    const auto permitted = window_permissions();
    // The last entries include near misses: "IsVisible" differs by one capital, "shell.bus.emit "
    // by a trailing space, and "shell." is a bare prefix. They hold the lookup to whole,
    // case-sensitive names.
    for (const char* op : {"shell.window.show",           "shell.window.hide",
                           "shell.window.close",          "shell.window.destroy",
                           "shell.window.setSize",        "shell.window.setMinSize",
                           "shell.window.setPosition",    "shell.window.setTitle",
                           "shell.window.create",         "shell.window.maximize",
                           "shell.window.minimize",       "shell.window.setFullscreen",
                           "shell.window.setAlwaysOnTop", "shell.webview.create",
                           "shell.webview.setSize",       "shell.process.exit",
                           "shell.window.IsVisible",      "shell.bus.emit ",
                           "shell.shell.execute",         "shell."})
        EXPECT_FALSE(permitted.contains(op)) << op;
}

TEST(WindowPermissions, RefusalNamesTheOperation) {
    // The name is repeated in full, prefix included.
    EXPECT_EQ(refused_error("shell.window.hide"),
              "shell operation shell.window.hide is not permitted");
}

}  // namespace
}  // namespace velmirano::bridge
