#pragma once
// The page side of the bridge, run at the start of every page in both windows.

#include <string>
#include <string_view>

namespace velmirano::bridge {

/// Defines `window.__VELMIRANO__` with
/// - `invoke(cmd, args) → Promise`: a native command or shell operation; resolves with the JSON
///   result, rejects with the error text;
/// - `listen(name, callback) → unlisten`: `callback({event, payload})` for each bus event;
/// - `dispatch(name, payload)`: called by the host to deliver a bus event;
/// - `windowLabel`: "main" or "task-window";
/// - `apiBaseUrl`: the backend the host was built for, `api_base_url`.
/// It also turns presses on `data-window-drag` elements into window moves (double press:
/// maximize or restore).
std::string bridge_script(std::string_view api_base_url);

}  // namespace velmirano::bridge
