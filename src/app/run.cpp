#include "app/run.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/app_context.hpp"
#include "app/big_stack_thread.hpp"
#include "app/display_backend.hpp"
#include "app/zandrel_scheme.hpp"
#include "bridge/bridge.hpp"
#include "bridge/command_runner.hpp"
#include "bridge/shell_services.hpp"
#include "bridge/update_services.hpp"
#include "core/auth_file.hpp"
#include "core/command_table.hpp"
#include "core/credential_commands.hpp"
#include "core/credential_store.hpp"
#include "focus/focus_window.hpp"
#include "local_server/failure_page.hpp"
#include "local_server/local_server.hpp"
#include "local_server/server_program.hpp"
#include "platform/linux/gio_url_opener.hpp"
#include "shell/shell.hpp"
#include "update/install.hpp"
#include "update/updater.hpp"

namespace velmirano {
namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;
constexpr std::size_t kWorkerThreads = 4;
constexpr int kFatalStatus = 101;

[[noreturn]] void fatal(const std::string& message) {
    std::cerr << message << "\n";
    std::exit(kFatalStatus);
}

#ifndef VELMIRANO_BUILD_ROOT
#define VELMIRANO_BUILD_ROOT ""
#endif

local_server::Plan server_plan(const app::BuildSettings& build) {
    return {.api_base_url = build.api_base_url,
            .program_candidates = local_server::server_program_candidates(update::running_program(),
                                                                          VELMIRANO_BUILD_ROOT)};
}

}  // namespace

int run(int argc, char** argv, const app::BuildSettings& build) {
    const app::Options options = app::parse_options(argc, argv);

    // On Wayland the focus window could not stay on top: the toolkit starts on XWayland instead
    // (see display_backend.hpp). Only this process is meant: the variable goes once the toolkit
    // has read it, so a browser the app opens starts on the session's own backend.
    const app::DisplayChoice display =
        app::choose_display_backend(app::current_display_environment());
    if (display.gdk_backend) ::setenv("GDK_BACKEND", display.gdk_backend->c_str(), 1);

    // The shell with its defaults; the default application menu comes with every window.
    auto shell = shell::make_platform_shell(argc, argv);
    if (display.gdk_backend) ::unsetenv("GDK_BACKEND");

    // One app per user session: a second start brings the first one's window forward and ends
    // here, before it could race the first for the server's port.
    if (!shell->claim_instance(app::kBundleIdentifier)) return 0;

    // The backend: one already answering is used and left alone; on this machine with nobody
    // answering, the app starts its own and stops it when it ends.
    local_server::Outcome server = local_server::ensure_server(server_plan(build));
    if (server.failure)
        std::cerr << "velmirano: " << local_server::failure_text(*server.failure).message << " "
                  << server.failure->detail << "\n";

    shell->register_scheme("zandrel", {}, [](std::string_view path) {
        return Expected<shell::SchemeResponse>(app::zandrel_response(path));
    });

    // The credentials, empty until a command first reads the file.
    CredentialStore credentials(get_auth_file_path());

    // The command handler: native commands by name.
    CommandTable commands;
    register_credential_commands(commands, credentials,
                                 RefreshSettings{.api_base_url = build.api_base_url},
                                 open_url_with_gio);
    focus::register_focus_commands(commands, shell->windows());
    focus::register_stays_on_top_command(commands, display.focus_window_stays_on_top);

    // The shell's own services reachable from the pages; restart is among them.
    CommandTable shell_services;
    std::optional<app::AppContext> context;
    bridge::CommandRunner runner(kWorkerThreads, [&shell] { (void)shell->post([] {}); });

    shell->set_setup_step([&shell] { focus::attach_close_guard(shell->windows()); });

    // The configuration, permission set and UI table are large; they are built off the main
    // thread's stack.
    std::optional<Expected<app::AppContext>> built;
    const bool started = app::run_on_thread_with_stack(kContextStack, [&] {
        try {
            built.emplace(app::build_app_context(options, build));
        } catch (const std::exception& e) {
            built.emplace(fail(e.what()));
        }
    });
    if (!started) fatal("unable to create thread with 8MiB stack");
    if (!*built) fatal("error while building the application context: " + built->error());
    context.emplace(std::move(built->value()));
    // Without a server the UI could do nothing; the main window says why instead.
    if (server.failure)
        context->shell.windows.front().html = local_server::failure_page(*server.failure);

    bridge::add_shell_services(shell_services, *shell, context->identity);
    bridge::add_update_services(
        shell_services, *shell,
        std::make_shared<update::Updater>(
            update::Channel{context->updates.endpoints, context->updates.public_key},
            context->identity.version, update::running_program()));
    if (!context->ui_files.empty()) {
        shell->register_scheme(app::kAppScheme, {.secure = true, .cors_enabled = true},
                               [files = context->ui_files](std::string_view path) {
                                   return app::serve_ui_file(files, path);
                               });
    }
    bridge::Bridge bridge(commands, shell_services, context->permissions, runner);
    shell->set_message_handler([&bridge](std::string message, shell::ReplyFn reply) {
        bridge.handle(std::move(message), std::move(reply));
    });
    // Commands still running when the loop ends may wait for the loop; let them finish. Our
    // server goes after them (they may still be talking to it) and before a restart, which
    // starts the program anew.
    shell->set_shutdown_step([&runner, &server] {
        runner.close();
        if (runner.in_flight() > 0) return true;
        if (server.owned) server.owned->stop();
        return false;
    });

    if (auto ran = shell->run(context->shell); !ran)
        fatal("error while running the application: " + ran.error());
    return 0;
}

}  // namespace velmirano
