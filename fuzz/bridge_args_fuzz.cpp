// Feeds a page's call arguments to the host's decoders, as the native commands use them.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/auth_data.hpp"
#include "core/command_args.hpp"
#include "core/task_data.hpp"

using namespace velmirano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto args = nlohmann::json::parse(text, nullptr, false);
    if (!args.is_discarded()) {
        (void)decode_arg(args, "open_task_window", "taskData", decode_task_data);
        (void)decode_arg(args, "store_auth_data", "user", decode_user_data);
        (void)decode_arg(args, "store_auth_data", "token", decode_text);
        (void)decode_arg(args, "resize_task_window", "width", decode_number);
        (void)decode_arg(args, "resize_task_window", "height", decode_int32);
    }
    // The credential file is read back through the same kind of decoding.
    if (auto stored = parse_auth_data(text)) (void)serialize_auth_data(*stored);
    return 0;
}
