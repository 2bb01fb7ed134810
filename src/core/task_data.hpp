#pragma once
// The record a page passes to `open_task_window`: validated by the host, not used by it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "core/expected.hpp"

namespace velmirano {

struct TaskData {
    std::string title;
    std::int32_t time_remaining = 0;
    std::int32_t progress = 0;
    std::string event_type;
};

/// Value decoder for `decode_arg`: every field required, integers whole and within 32 bits,
/// other keys ignored. The failure is the reason, e.g. "missing field `progress`".
Expected<TaskData> decode_task_data(const nlohmann::json& value);

}  // namespace velmirano
