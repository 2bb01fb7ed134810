/*
 * Registers the handlers behind the shell operations that pages call. Handlers that need arguments
 * decode them first and hand back the first error, then call the shell and turn the result into
 * JSON; an operation with nothing to report answers null. The window questions share one table of
 * small readers over a window's state, while the identity values are copied when the table is
 * filled. Handlers that reach the shell keep a reference to it, not a copy.
 */
#include "bridge/shell_services.hpp"

#include "core/command_args.hpp"

namespace velmirano::bridge {
namespace {

using nlohmann::json;

// Adapts a call that yields no value: success becomes JSON null, failure keeps its error.
Expected<json> answer(const Expected<void>& done) {
    if (!done) return fail(done.error());
    return json(nullptr);
}

json size_json(shell::Size s) {
    return {{"width", s.width}, {"height", s.height}};
}

json position_json(shell::Position p) {
    return {{"x", p.x}, {"y", p.y}};
}

// Gives compact JSON with UTF-8 left as is. The replace handler puts U+FFFD in place of invalid
// bytes, where the default handler would throw out of the emit.
std::string dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void add_bus(CommandTable& table, shell::Shell& shell) {
    table.add("shell.bus.emit", [&shell](const json& args) -> Expected<json> {
        auto event = decode_arg(args, "shell.bus.emit", "event", decode_text);
        if (!event) return fail(event.error());
        // No target is given here, unlike emitTo below. A missing payload is sent as the text
        // "null", so the event still carries valid JSON.
        return answer(shell.emit(std::nullopt, *event, dump(args.value("payload", json()))));
    });
    table.add("shell.bus.emitTo", [&shell](const json& args) -> Expected<json> {
        auto target = decode_arg(args, "shell.bus.emitTo", "target", decode_text);
        if (!target) return fail(target.error());
        auto event = decode_arg(args, "shell.bus.emitTo", "event", decode_text);
        if (!event) return fail(event.error());
        return answer(shell.emit(*target, *event, dump(args.value("payload", json()))));
    });
    // Delivery goes to every page anyway and the page keeps its own callbacks, so announcing
    // interest only checks the call.
    table.add("shell.bus.listen", [](const json& args) -> Expected<json> {
        // The decoded name is not kept; a call whose name does not decode is still refused.
        auto event = decode_arg(args, "shell.bus.listen", "event", decode_text);
        if (!event) return fail(event.error());
        return json(nullptr);
    });
    table.add("shell.bus.unlisten", [](const json&) { return json(nullptr); });
}

using StateRead = json (*)(const shell::WindowState&);

// One loop wraps every entry in the same label lookup, so a question the state can answer needs
// one line here plus its name in the permission set.
void add_window_reads(CommandTable& table, shell::Shell& shell) {
    // isMaximizable follows the resizable flag; questions with a constant answer still need a
    // label whose state can be read.
    const std::pair<const char*, StateRead> reads[] = {
        {"title", [](const shell::WindowState& s) { return json(s.title); }},
        {"innerSize", [](const shell::WindowState& s) { return size_json(s.inner_size); }},
        {"outerSize", [](const shell::WindowState& s) { return size_json(s.outer_size); }},
        {"outerPosition",
         [](const shell::WindowState& s) { return position_json(s.outer_position); }},
        {"innerPosition",
         [](const shell::WindowState& s) { return position_json(s.outer_position); }},
        {"scaleFactor", [](const shell::WindowState& s) { return json(s.scale_factor); }},
        {"isVisible", [](const shell::WindowState& s) { return json(s.visible); }},
        {"isFocused", [](const shell::WindowState& s) { return json(s.focused); }},
        {"isMaximized", [](const shell::WindowState& s) { return json(s.maximized); }},
        {"isMinimized", [](const shell::WindowState& s) { return json(s.minimized); }},
        {"isFullscreen", [](const shell::WindowState& s) { return json(s.fullscreen); }},
        {"isDecorated", [](const shell::WindowState& s) { return json(s.decorated); }},
        {"isResizable", [](const shell::WindowState& s) { return json(s.resizable); }},
        {"isMaximizable", [](const shell::WindowState& s) { return json(s.resizable); }},
        {"isMinimizable", [](const shell::WindowState&) { return json(true); }},
        {"isClosable", [](const shell::WindowState&) { return json(true); }},
        {"isEnabled", [](const shell::WindowState&) { return json(true); }},
        {"isAlwaysOnTop", [](const shell::WindowState& s) { return json(s.always_on_top); }},
    };
    for (const auto& [op, read] : reads) {
        const std::string name = std::string("shell.window.") + op;
        // name and read are captured by value because the loop variables are gone when a page
        // calls; the state is asked for again on each call.
        table.add(name, [&shell, name, read](const json& args) -> Expected<json> {
            auto label = decode_arg(args, name, "label", decode_text);
            if (!label) return fail(label.error());
            auto state = shell.windows().state(*label);
            if (!state) return fail(state.error());
            return read(*state);
        });
    }
    // Windows and web views share one list of labels, so both questions get the same answer.
    auto labels = [&shell](const json&) { return json(shell.windows().labels()); };
    table.add("shell.window.getAll", labels);
    table.add("shell.webview.getAll", labels);
    table.add("shell.window.startDrag",
              [&shell](const json&) { return answer(shell.windows().start_drag()); });
    table.add("shell.window.toggleMaximize",
              [&shell](const json&) { return answer(shell.windows().toggle_maximize()); });
}

void add_notifications(CommandTable& table, shell::Shell& shell) {
    // Desktop notifications on Linux need no consent, so the answer is always "granted".
    table.add("shell.notify.permission", [](const json&) { return json("granted"); });
    table.add("shell.notify.show", [&shell](const json& args) -> Expected<json> {
        auto title = decode_arg(args, "shell.notify.show", "title", decode_text);
        if (!title) return fail(title.error());
        auto body = decode_arg(args, "shell.notify.show", "body", decode_text);
        if (!body) return fail(body.error());
        // The icon may be left out and then stays empty. One that is present but does not decode
        // refuses the whole notification, as nothing is shown before the texts are checked.
        std::string icon;
        if (args.contains("icon")) {
            auto given = decode_arg(args, "shell.notify.show", "icon", decode_text);
            if (!given) return fail(given.error());
            icon = *given;
        }
        return answer(shell.notify(*title, *body, icon));
    });
}

}  // namespace

void add_shell_services(CommandTable& table, shell::Shell& shell, AppIdentity identity) {
    add_bus(table, shell);
    add_window_reads(table, shell);
    add_notifications(table, shell);
    // The identity strings are copied into the handlers, which outlive the parameter.
    table.add("shell.app.name", [n = identity.name](const json&) { return json(n); });
    table.add("shell.app.version", [v = identity.version](const json&) { return json(v); });
    table.add("shell.app.identifier", [i = identity.identifier](const json&) { return json(i); });
    table.add("shell.app.supportsMultipleWindows", [](const json&) { return json(true); });
    table.add("shell.process.restart", [&shell](const json&) {
        shell.restart();
        return json(nullptr);
    });
}

}  // namespace velmirano::bridge
