/*
 * Carries a call from the page's thread to a worker and its outcome back as text. handle queues
 * the work and replies; dispatch does the decoding and routing, and turns exceptions into errors.
 */
#include "bridge/bridge.hpp"

namespace velmirano::bridge {

void Bridge::handle(std::string message, shell::ReplyFn reply) {
    // Shared because both the queued job and the refusal below need the callback. The job also
    // captures `this`, so the bridge must outlive it.
    auto shared_reply = std::make_shared<shell::ReplyFn>(std::move(reply));
    const bool queued = runner_.submit([this, message = std::move(message), shared_reply] {
        auto result = dispatch(message);
        if (!result.ok()) {
            (*shared_reply)(false, result.error());
            return;
        }
        (*shared_reply)(
            true, result.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    });
    if (!queued) (*shared_reply)(false, "the application is shutting down");
}

Expected<nlohmann::json> Bridge::dispatch(std::string_view message) const noexcept {
    try {
        auto call = nlohmann::json::parse(message, nullptr, /*allow_exceptions=*/false);
        if (!call.is_object() || !call.contains("cmd") || !call["cmd"].is_string())
            return fail("invalid bridge message: expected {cmd, args}");
        const std::string name = call["cmd"].get<std::string>();
        nlohmann::json args = call.value("args", nlohmann::json::object());
        // value() supplies its default for a missing key, but an explicit null passes through and
        // is replaced here.
        if (args.is_null()) args = nlohmann::json::object();

        // The permission check covers this prefix alone; other names go straight to the command
        // table.
        if (std::string_view(name).starts_with(kShellPrefix)) {
            if (!permitted_.contains(name)) return fail(refused_error(name));
            return shell_services_.invoke(name, args);
        }
        return commands_.invoke(name, args);
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("unknown error");
    }
}

}  // namespace velmirano::bridge
