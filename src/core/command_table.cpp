/*
 * Stores handlers by name and runs them, turning an unknown name or a thrown exception into an
 * error result.
 */
#include "core/command_table.hpp"

namespace velmirano {

void CommandTable::add(std::string name, CommandHandler handler) {
    // Adding a name a second time replaces the earlier handler.
    handlers_.insert_or_assign(std::move(name), std::move(handler));
}

Expected<nlohmann::json> CommandTable::invoke(std::string_view name,
                                              const nlohmann::json& args) const noexcept {
    try {
        auto it = handlers_.find(name);
        if (it == handlers_.end()) return fail("Command " + std::string(name) + " not found");
        return it->second(args);
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        // Catches thrown values that are not `std::exception`.
        return fail("unknown error");
    }
}

}  // namespace velmirano
