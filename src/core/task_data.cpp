/*
 * Turns a JSON object into a task record by decoding its fields one after another, stopping at the
 * first that fails and passing on its reason.
 */
#include "core/task_data.hpp"

#include "core/command_args.hpp"

namespace velmirano {

Expected<TaskData> decode_task_data(const nlohmann::json& value) {
    // Field lookup needs an object, so arrays, numbers and null are turned away first with their
    // own reason.
    if (!value.is_object()) return fail(expected_object_reason(value));
    auto title = decode_field(value, "title", decode_text);
    if (!title) return fail(title.error());
    auto time_remaining = decode_field(value, "time_remaining", decode_int32);
    if (!time_remaining) return fail(time_remaining.error());
    auto progress = decode_field(value, "progress", decode_int32);
    if (!progress) return fail(progress.error());
    auto event_type = decode_field(value, "event_type", decode_text);
    if (!event_type) return fail(event_type.error());
    return TaskData{std::move(*title), *time_remaining, *progress, std::move(*event_type)};
}

}  // namespace velmirano
