#include "core/credential_store.hpp"

#include <cstdio>

#include "core/auth_file.hpp"

namespace velmirano {
namespace {

constexpr const char* kNoAuthData = "No auth data found";

// What memory says before the file is consulted.
struct MemoryView {
    std::optional<AuthData> data;
    bool answer_from_memory = false;
    std::uint64_t version = 0;
};

}  // namespace

void warn_to_stderr(const std::string& line) {
    std::string out = line + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);  // one write keeps concurrent lines whole
}

CredentialStore::CredentialStore(std::filesystem::path file, WarningSink warn)
    : file_(std::move(file)), warn_(std::move(warn)) {}

Expected<std::optional<AuthData>> CredentialStore::get() {
    auto memory = state_.with([&](AuthState::Slot& slot) {
        // With a file step still pending, the file is older than memory (a clear is under
        // way), so memory answers even when empty.
        bool pending = slot.version != settled_version_.load();
        return MemoryView{slot.data, slot.data.has_value() || pending, slot.version};
    });
    // A broken lock hides memory; the file still answers.
    if (memory && memory->answer_from_memory) return std::move(memory->data);

    auto loaded = load_auth_data_from_file(file_);
    if (!loaded) {
        warn_("Warning: Failed to load auth data from file: " + loaded.error());
        return std::optional<AuthData>{};
    }
    if (!loaded->has_value()) return std::optional<AuthData>{};
    if (!memory) return fail(kLockBroken);

    return state_.with([&](AuthState::Slot& slot) {
        // Cache only if nothing changed while the file was read; otherwise the newer memory
        // wins (a store or a clear must not be undone by an older file).
        if (slot.version != memory->version) return slot.data;
        slot.data = **loaded;
        return slot.data;
    });
}

Expected<bool> CredentialStore::is_authenticated() {
    auto data = get();
    if (!data) return fail(data.error());
    return data->has_value();
}

Expected<void> CredentialStore::store(std::string token, std::string refresh_token, UserData user) {
    AuthData data{std::move(token), std::move(refresh_token), std::move(user)};
    auto version = state_.with([&](AuthState::Slot& slot) {
        slot.data = data;
        return ++slot.version;
    });
    if (!version) return fail(version.error());
    persist(*version, data);
    return {};
}

Expected<void> CredentialStore::clear() {
    auto version = state_.with([](AuthState::Slot& slot) {
        slot.data.reset();
        return ++slot.version;
    });
    if (!version) return fail(version.error());
    persist(*version, std::nullopt);
    return {};
}

Expected<void> CredentialStore::update_access_token(std::string token) {
    // One lock hold for read and replace, so a clear or store in between cannot be undone.
    auto change = state_.with(
        [&](AuthState::Slot& slot) -> std::optional<std::pair<std::uint64_t, AuthData>> {
            if (!slot.data) return std::nullopt;
            slot.data = AuthData{std::move(token), slot.data->refresh_token, slot.data->user};
            return std::pair{++slot.version, *slot.data};
        });
    if (!change) return fail(change.error());
    if (!change->has_value()) return fail(kNoAuthData);
    persist((*change)->first, (*change)->second);
    return {};
}

Expected<std::string> CredentialStore::refresh_token() {
    auto token = state_.with([](AuthState::Slot& slot) -> std::optional<std::string> {
        if (!slot.data) return std::nullopt;
        return slot.data->refresh_token;
    });
    if (!token) return fail(token.error());
    if (!token->has_value()) return fail(kNoAuthData);
    return std::move(**token);
}

void CredentialStore::persist(std::uint64_t version, const std::optional<AuthData>& data) {
    std::string warning;
    {
        std::lock_guard lock(file_mutex_);
        if (version <= persisted_version_) return;  // a newer change already reached the file
        persisted_version_ = version;
        if (data) {
            if (auto saved = save_auth_data_to_file(file_, *data); !saved)
                warning = "Warning: Failed to save auth data to file: " + saved.error();
        } else if (auto cleared = clear_auth_data_file(file_); !cleared) {
            warning = "Warning: Failed to clear auth data file: " + cleared.error();
        }
        settled_version_.store(version);
    }
    if (!warning.empty()) warn_(warning);
}

}  // namespace velmirano
