#include "core/token_refresh.hpp"

#include <nlohmann/json.hpp>

#include "core/command_args.hpp"
#include "core/http_post.hpp"
#include "core/http_status.hpp"

namespace velmirano {
namespace {

std::string refresh_url(std::string_view base) {
    if (!base.empty() && base.back() == '/') base.remove_suffix(1);
    return std::string(base) + "/user/refresh";
}

}  // namespace

Expected<std::string> parse_refresh_response(std::string_view body) {
    auto doc = parse_json_text(body);
    if (!doc) return fail(doc.error());
    if (!doc->is_object()) return fail(expected_object_reason(*doc));
    return decode_field(*doc, "access_token", decode_text);
}

Expected<std::string> refresh_access_token(CredentialStore& store,
                                           const RefreshSettings& settings) {
    // The lock is held only for this copy, never across the request.
    auto refresh_token = store.refresh_token();
    if (!refresh_token) return fail(refresh_token.error());

    nlohmann::json request = {{"refresh_token", *refresh_token}};
    auto reply = post_json(refresh_url(settings.api_base_url), request.dump(), settings.timeout);
    if (!reply) return fail("Failed to refresh token: " + reply.error());
    if (reply->status < 200 || reply->status > 299)
        return fail("Refresh token failed with status: " + status_text(reply->status));

    auto access_token = parse_refresh_response(reply->body);
    if (!access_token) return fail("Failed to parse refresh response: " + access_token.error());

    // Fails with "No auth data found" if the user signed out while the request was under way.
    if (auto updated = store.update_access_token(*access_token); !updated)
        return fail(updated.error());
    return std::move(*access_token);
}

}  // namespace velmirano
