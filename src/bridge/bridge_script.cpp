/*
 * Holds the JavaScript that pages run and fills in the backend address. Calls leave the page as
 * JSON text and their replies are parsed from JSON text, matching what Bridge::handle reads and
 * writes. Bus events take a separate path: dispatch hands them to callbacks registered through
 * listen.
 */
#include "bridge/bridge_script.hpp"

#include <nlohmann/json.hpp>

namespace velmirano::bridge {

namespace {

// A second run in the same page returns early, which keeps existing listeners. invoke adds the
// window label just to `shell.window.` and `shell.update.` calls that lack one. dispatch loops
// over a copy of the callbacks, so one may unlisten during delivery, and a throwing callback does
// not stop the rest. An unlisten removes the map entry only if it still holds the same set, so a
// stale one cannot drop newer listeners.
constexpr std::string_view kScript = R"JS((() => {
  "use strict";
  if (window.__VELMIRANO__) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.velmirano;
  // The focus window is the one that loads the task page; every other page is the main window.
  const windowLabel = location.pathname.startsWith("/task-window") ? "task-window" : "main";
  const apiBaseUrl = @API_BASE_URL@;
  const listeners = new Map();

  function invoke(cmd, args) {
    if (!channel) return Promise.reject("the native bridge is not available");
    let payload = args === undefined || args === null ? {} : args;
    // Window operations act on, and update progress goes back to, the calling window.
    const labelled = String(cmd).startsWith("shell.window.") || String(cmd).startsWith("shell.update.");
    if (labelled && payload.label === undefined)
      payload = Object.assign({}, payload, { label: windowLabel });
    let message;
    try {
      message = JSON.stringify({ cmd: String(cmd), args: payload });
    } catch (e) {
      return Promise.reject(String((e && e.message) || e));
    }
    return channel.postMessage(message).then(
      (reply) => (typeof reply === "string" ? JSON.parse(reply) : null),
      (error) => Promise.reject(error instanceof Error ? error.message : String(error)),
    );
  }

  function dispatch(name, payload) {
    const set = listeners.get(name);
    if (!set) return;
    for (const callback of Array.from(set)) {
      try {
        callback({ event: name, payload });
      } catch (e) {
        console.error(e);
      }
    }
  }

  function listen(name, callback) {
    let set = listeners.get(name);
    if (!set) listeners.set(name, (set = new Set()));
    set.add(callback);
    return () => {
      set.delete(callback);
      if (set.size === 0 && listeners.get(name) === set) listeners.delete(name);
    };
  }

  // The nearest of a drag region and a control wins, so buttons inside a title strip still click.
  const pressable = "[data-window-drag], a, button, input, select, textarea, [contenteditable]";
  window.addEventListener(
    "mousedown",
    (event) => {
      if (event.button !== 0 || !(event.target instanceof Element)) return;
      const hit = event.target.closest(pressable);
      if (!hit || !hit.hasAttribute("data-window-drag")) return;
      if (hit.getAttribute("data-window-drag") === "false") return;
      if (event.detail === 1) invoke("shell.window.startDrag").catch(() => {});
      else if (event.detail === 2) invoke("shell.window.toggleMaximize").catch(() => {});
      else return;
      event.preventDefault();
    },
    true,
  );

  Object.defineProperty(window, "__VELMIRANO__", {
    value: Object.freeze({ invoke, dispatch, listen, windowLabel, apiBaseUrl }),
    writable: false,
    configurable: false,
  });
})();
)JS";

// Must match the marker in the script exactly. If it were absent, find would return npos and
// replace would throw std::out_of_range.
constexpr std::string_view kPlaceholder = "@API_BASE_URL@";

}  // namespace

// The dump escapes quotes, backslashes and non-ASCII characters, and replaces invalid UTF-8
// instead of throwing.
std::string bridge_script(std::string_view api_base_url) {
    std::string script(kScript);
    // A JSON string is a JavaScript string literal, whatever the address holds.
    const auto literal = nlohmann::json(std::string(api_base_url))
                             .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    script.replace(script.find(kPlaceholder), kPlaceholder.size(), literal);
    return script;
}

}  // namespace velmirano::bridge
