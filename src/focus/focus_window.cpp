#include "focus/focus_window.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "core/command_args.hpp"
#include "core/task_data.hpp"

namespace velmirano::focus {
namespace {

constexpr int kMinWidth = 280;
constexpr int kMaxWidth = 9999;

// Sizes arrive as JSON numbers; the window system takes whole logical pixels. Values beyond
// `int` are pinned to its range so the conversion is defined; the platform rejects what it must.
int to_pixels(double value) {
    const double rounded = std::round(value);
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

Expected<nlohmann::json> answer(const Expected<void>& done) {
    if (!done) return fail(done.error());
    return nlohmann::json(nullptr);
}

}  // namespace

Expected<void> open_task_window(shell::WindowOps& windows) {
    if (!windows.exists(kTaskWindowLabel)) return fail("Task window not found in configuration");
    if (auto shown = windows.show(kTaskWindowLabel); !shown)
        return fail("Failed to show task window: " + shown.error());
    if (auto focused = windows.focus(kTaskWindowLabel); !focused)
        return fail("Failed to focus task window: " + focused.error());
    return {};
}

Expected<void> close_task_window(shell::WindowOps& windows) {
    if (!windows.exists(kTaskWindowLabel)) return fail("Task window not found in configuration");
    if (auto hidden = windows.hide(kTaskWindowLabel); !hidden)
        return fail("Failed to hide task window: " + hidden.error());
    return {};
}

Expected<void> resize_task_window(shell::WindowOps& windows, double width, double height) {
    if (!windows.exists(kTaskWindowLabel)) return {};
    const shell::Size size{to_pixels(width), to_pixels(height)};
    // The old limits would clamp the new size, so they go first; failing to drop them is not
    // worth failing the resize for.
    (void)windows.set_min_size(kTaskWindowLabel, std::nullopt);
    (void)windows.set_max_size(kTaskWindowLabel, std::nullopt);
    if (auto resized = windows.set_inner_size(kTaskWindowLabel, size); !resized)
        return fail("Failed to resize task window: " + resized.error());
    // Equal minimum and maximum heights hold the height while the width stays free.
    (void)windows.set_min_size(kTaskWindowLabel, shell::Size{kMinWidth, size.height});
    (void)windows.set_max_size(kTaskWindowLabel, shell::Size{kMaxWidth, size.height});
    return {};
}

bool is_task_window_open(shell::WindowOps& windows) {
    if (!windows.exists(kTaskWindowLabel)) return false;
    auto visible = windows.is_visible(kTaskWindowLabel);
    return visible.ok() && *visible;
}

void attach_close_guard(shell::WindowOps& windows) {
    if (!windows.exists(kTaskWindowLabel)) return;
    windows.guard_close(kTaskWindowLabel, [&windows] {
        if (windows.exists(kTaskWindowLabel)) (void)windows.hide(kTaskWindowLabel);
    });
}

void register_stays_on_top_command(CommandTable& table, bool stays_on_top) {
    table.add("task_window_stays_on_top",
              [stays_on_top](const nlohmann::json&) -> Expected<nlohmann::json> {
                  return nlohmann::json(stays_on_top);
              });
}

void register_focus_commands(CommandTable& table, shell::WindowOps& windows) {
    table.add("open_task_window",
              [&windows](const nlohmann::json& args) -> Expected<nlohmann::json> {
                  // The record is checked so a malformed call fails early; its values are not
                  // needed here, since the page learns the task through the shared storage and the
                  // event bus.
                  auto task = decode_arg(args, "open_task_window", "taskData", decode_task_data);
                  if (!task) return fail(task.error());
                  return answer(open_task_window(windows));
              });
    table.add("close_task_window",
              [&windows](const nlohmann::json&) { return answer(close_task_window(windows)); });
    table.add("resize_task_window",
              [&windows](const nlohmann::json& args) -> Expected<nlohmann::json> {
                  auto width = decode_arg(args, "resize_task_window", "width", decode_number);
                  if (!width) return fail(width.error());
                  auto height = decode_arg(args, "resize_task_window", "height", decode_number);
                  if (!height) return fail(height.error());
                  return answer(resize_task_window(windows, *width, *height));
              });
    table.add("is_task_window_open", [&windows](const nlohmann::json&) {
        return nlohmann::json(is_task_window_open(windows));
    });
}

}  // namespace velmirano::focus
