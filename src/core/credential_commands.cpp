/*
 * Adds the credential commands and `open_url` to the command table. Each handler decodes the
 * arguments it needs, calls the store or a helper, and turns the outcome into a JSON answer or an
 * error text. The credential handlers share one store by reference, so it must outlive the table;
 * the refresh settings and the opener are moved into the handlers that use them.
 */
#include "core/credential_commands.hpp"

#include "core/command_args.hpp"

namespace velmirano {
namespace {

using nlohmann::json;

// Success without a value becomes JSON null, because a command has to answer some JSON value.
Expected<json> answer(const Expected<void>& done) {
    if (!done) return fail(done.error());
    return json(nullptr);
}

}  // namespace

void register_credential_commands(CommandTable& table, CredentialStore& store,
                                  RefreshSettings refresh, UrlOpener opener) {
    // The store is called only after all three arguments have decoded, so a bad `user` changes
    // nothing. The first bad argument decides the error.
    table.add("store_auth_data", [&store](const json& args) -> Expected<json> {
        constexpr const char* kName = "store_auth_data";
        auto token = decode_arg(args, kName, "token", decode_text);
        if (!token) return fail(token.error());
        auto refresh_token = decode_arg(args, kName, "refreshToken", decode_text);
        if (!refresh_token) return fail(refresh_token.error());
        auto user = decode_arg(args, kName, "user", decode_user_data);
        if (!user) return fail(user.error());
        return answer(store.store(std::move(*token), std::move(*refresh_token), std::move(*user)));
    });

    table.add("get_auth_data", [&store](const json&) -> Expected<json> {
        auto data = store.get();
        if (!data) return fail(data.error());
        // Having no credentials is not a failure: the page gets null, while a failing store
        // rejects the call.
        return *data ? auth_data_to_json(**data) : json(nullptr);
    });

    table.add("is_authenticated", [&store](const json&) -> Expected<json> {
        auto authenticated = store.is_authenticated();
        if (!authenticated) return fail(authenticated.error());
        return json(*authenticated);
    });

    table.add("clear_auth_data", [&store](const json&) { return answer(store.clear()); });

    table.add("update_access_token", [&store](const json& args) -> Expected<json> {
        auto token = decode_arg(args, "update_access_token", "token", decode_text);
        if (!token) return fail(token.error());
        return answer(store.update_access_token(std::move(*token)));
    });

    table.add("refresh_access_token",
              [&store, refresh = std::move(refresh)](const json&) -> Expected<json> {
                  // The new token goes back to the page as a JSON string.
                  auto token = refresh_access_token(store, refresh);
                  if (!token) return fail(token.error());
                  return json(*token);
              });

    table.add("open_url", [opener = std::move(opener)](const json& args) -> Expected<json> {
        auto url = decode_arg(args, "open_url", "url", decode_text);
        if (!url) return fail(url.error());
        return answer(open_url(*url, opener));
    });
}

}  // namespace velmirano
