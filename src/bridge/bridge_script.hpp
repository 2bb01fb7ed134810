#pragma once
// The page side of the bridge, run at the start of every page in both windows.

#include <string_view>

namespace velmirano::bridge {

/// Defines `window.__VELMIRANO__` with
/// - `invoke(cmd, args) → Promise`: a native command or shell operation; resolves with the JSON
///   result, rejects with the error text;
/// - `listen(name, callback) → unlisten`: `callback({event, payload})` for each bus event;
/// - `dispatch(name, payload)`: called by the host to deliver a bus event;
/// - `windowLabel`: "main" or "task-window".
/// It also turns presses on `data-window-drag` elements into window moves (double press:
/// maximize or restore).
std::string_view bridge_script();

}  // namespace velmirano::bridge
