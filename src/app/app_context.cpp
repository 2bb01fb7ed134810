/*
 * Assembles the configuration the app starts from: command-line options, the window table and the
 * build's settings go into one AppContext. A development build points the shell at its server's
 * address; the others use the embedded UI and fail when its start page is absent. Nothing is
 * opened or started here.
 */
#include "app/app_context.hpp"

#include <string_view>

#include "bridge/bridge_script.hpp"

namespace velmirano::app {

Options parse_options(int argc, char** argv) {
    Options options;
    // Starts at 1 because argv[0] names the program.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--automation") options.automation = true;
    return options;
}

std::vector<shell::WindowConfig> window_table() {
    shell::WindowConfig main;
    main.label = "main";
    main.title = "Velmirano";
    main.path = "/";
    main.inner_size = {800, 600};
    main.maximized = true;
    main.visible = true;
    main.decorations = true;
    main.overlay_title_bar = true;

    shell::WindowConfig task;
    task.label = "task-window";
    task.title = "Tarefa Ativa";
    task.path = "/task-window";
    task.inner_size = {330, 200};
    task.min_size = shell::Size{280, 180};
    // Created hidden, unlike the main window.
    task.visible = false;
    task.decorations = false;
    task.transparent = true;
    task.always_on_top = true;
    task.skip_taskbar = true;
    // The order matters: the caller puts its failure page into the first window.
    return {main, task};
}

Expected<AppContext> build_app_context(const Options& options, const BuildSettings& build) {
    AppContext context;
    context.identity = {"Velmirano", build.version, kBundleIdentifier};
    context.shell.product_name = context.identity.name;
    context.shell.version = context.identity.version;
    context.shell.windows = window_table();
    context.shell.bridge_script = bridge::bridge_script(build.api_base_url);
    context.shell.automation = options.automation;
#ifdef VELMIRANO_DEV_URL
    context.shell.origin = VELMIRANO_DEV_URL;
    // Window paths already begin with a slash, so the origin drops its own.
    if (!context.shell.origin.empty() && context.shell.origin.back() == '/')
        context.shell.origin.pop_back();
#else
    context.shell.origin = kAppOrigin;
    context.ui_files = embedded_ui_files();
    // The path is compared too, so a lookup that answers with a different file does not count as a
    // start page.
    if (!find_ui_file(context.ui_files, "/index.html") ||
        find_ui_file(context.ui_files, "/index.html")->path != "/index.html")
        return fail("the embedded UI has no /index.html");
#endif
    context.updates.endpoints = {build.update_endpoint};
    context.updates.public_key = build.update_public_key;
    context.permissions = bridge::window_permissions();
    return context;
}

}  // namespace velmirano::app
