#pragma once
// The focus window's life cycle: created hidden at start-up, then only shown, hidden and resized
// by the four window commands; a close request hides it instead of closing it.

#include <string_view>

#include "core/command_table.hpp"
#include "core/expected.hpp"
#include "shell/window_ops.hpp"

namespace velmirano::focus {

inline constexpr std::string_view kTaskWindowLabel = "task-window";

/// Shows and focuses the focus window; it keeps its size and position.
Expected<void> open_task_window(shell::WindowOps& windows);

Expected<void> close_task_window(shell::WindowOps& windows);

/// Sets the inner size to `width` × `height` and then holds the height: afterwards the user can
/// only change the width (280 to 9999). A missing window is not an error.
Expected<void> resize_task_window(shell::WindowOps& windows, double width, double height);

/// Never fails: a missing window or an unreadable state counts as closed.
bool is_task_window_open(shell::WindowOps& windows);

/// Turns every close request on the focus window into hiding it.
void attach_close_guard(shell::WindowOps& windows);

/// Adds `task_window_stays_on_top`: whether the window system keeps the focus window above the
/// others in this session, so the window can say so when it cannot.
void register_stays_on_top_command(CommandTable& table, bool stays_on_top);

/// Adds `open_task_window`, `close_task_window`, `resize_task_window` and
/// `is_task_window_open` to `table`, decoding their arguments. `windows` must outlive `table`.
void register_focus_commands(CommandTable& table, shell::WindowOps& windows);

}  // namespace velmirano::focus
