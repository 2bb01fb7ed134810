// Feeds request bodies to the body reader and the shared field readers, as a handler would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "http/json_body.hpp"

using namespace velmirano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    http::Request request;
    request.body.assign(reinterpret_cast<const char*>(data), size);
    http::JsonBody in(request);
    in.patch_name("title");
    in.required_name("name");
    in.optional_text("comment");
    in.patch_time_of_day("startTime");
    in.optional_bool("skipped");
    in.patch_integer("estimate");
    http::read_instant(in, "startDate", false);
    http::read_ids(in, "ids");
    // Elements of a list are read as bodies of their own, as the batch routes do.
    auto items = in.array("tasks");
    for (std::size_t i = 0; i < items.size(); ++i) {
        http::JsonBody item(items[i], "tasks[" + std::to_string(i) + "].");
        item.patch_name("title");
        item.patch_integer("estimate");
        (void)item.raw().dump();
    }
    if (in.failure() && in.failure()->status < 400) __builtin_trap();
    (void)in.raw().dump();
    return 0;
}
