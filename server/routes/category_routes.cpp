/*
 * Serves the signed-in user's categories. Reads go through the list cache; writes first turn the
 * body into a set of fields, then hand it to the app layer and translate its refusal into an
 * answer. Changing and deleting also pass on the If-Match header, so a client working from an old
 * copy is told so instead of overwriting newer data. Created and changed records go back with
 * their ETag, which the client can send with its next write.
 */
#include "app/category_changes.hpp"
#include "app/user_write.hpp"
#include "domain/categories.hpp"
#include "http/json_body.hpp"
#include "routes/cached_list.hpp"
#include "routes/refusals.hpp"
#include "util/text.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

Response list(Api& api, Request& req);
Response create(Api& api, Request& req);
Response update(Api& api, Request& req);
Response remove(Api& api, Request& req);

}  // namespace

void add_category_routes(http::Router& router, Api& api) {
    using http::Access;
    auto bind = [&api](Response (*fn)(Api&, Request&)) { return bind_api(api, fn); };
    router.add("GET", "/categories", Access::signed_in, bind(list));
    router.add("POST", "/categories", Access::signed_in, bind(create));
    router.add("PATCH", "/categories/{id}", Access::signed_in, bind(update));
    router.add("DELETE", "/categories/{id}", Access::signed_in, bind(remove));
}

namespace {

Response category_changed() {
    return changed_elsewhere("Esta categoria mudou em outro dispositivo.");
}

// A taken name is the one case that leaves the switch, and the last line answers it.
Response category_refused(app::CategoryError e) {
    switch (e) {
        case app::CategoryError::category_not_found:
            return category_not_found();
        case app::CategoryError::stale:
            return category_changed();
        case app::CategoryError::name_taken:
            break;
    }
    return http::conflict("CATEGORY_NAME_TAKEN", "Já existe uma categoria com esse nome.");
}

/// Reads the writable fields; `creating` makes the name required.
app::CategoryFields read_category_input(http::JsonBody& in, bool creating) {
    // Problems are recorded on `in` rather than returned, so a caller must check `in.failure()`
    // before using the result.
    app::CategoryFields c;
    auto name = in.patch_name("name");
    // A PATCH without a name leaves it unset, but a name sent as null or blank is refused there
    // too.
    if (name.present || creating) {
        if (!name.value || trim(*name.value).empty())
            in.reject("Informe o nome da categoria.", "INVALID_NAME");
        else
            c.name = trim(*name.value);
    }
    auto color = in.patch_text("color");
    // Presence is kept apart from the value: `{"color": null}` gives present without a value,
    // while a body without the key gives not present. The palette check below applies only to an
    // actual value.
    c.color = {color.present, color.value};
    if (c.color.value && !domain::is_palette_color(*c.color.value))
        in.reject(
            "A cor deve ser uma da paleta: blue, green, purple, orange, pink, indigo, teal, red, "
            "yellow ou cyan.",
            "INVALID_COLOR");
    c.is_default = in.optional_bool("isDefault");
    return c;
}

// GET /categories, in creation order.
Response list(Api& api, Request& req) {
    // The variant is empty because this route reads no query values. Only the body text is kept;
    // `cached_list` builds the status and headers itself.
    return cached_list(api, req, "", [&](storage::Session& s) {
        json out = json::array();
        for (const auto& c : domain::list_categories(s, req.user_id))
            out.push_back(domain::category_json(c));
        return http::json_response(200, out).body;
    });
}

// POST /categories
Response create(Api& api, Request& req) {
    http::JsonBody in(req);
    auto input = read_category_input(in, true);
    if (in.failure()) return *in.failure();
    auto made = app::create_category(api.db, req.user_id, input, now_instant());
    if (!made) return category_refused(made.error());
    return http::record(201, domain::category_json(*made), domain::category_etag(*made));
}

// PATCH /categories/{id}: name, colour or default flag.
Response update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto input = read_category_input(in, false);
    if (in.failure()) return *in.failure();
    // A body with none of the known fields ends here, before any write.
    if (input.empty()) return http::bad_request("Nenhuma alteração foi informada.", "NO_CHANGES");
    auto changed = app::change_category(api.db, req.user_id, req.param("id"), input, now_instant(),
                                        req.header("if-match"));
    if (!changed) return category_refused(changed.error());
    return http::record(200, domain::category_json(*changed), domain::category_etag(*changed));
}

// DELETE /categories/{id}: its tasks keep their group text and lose the link.
Response remove(Api& api, Request& req) {
    // Tells `delete_one` the category's current ETag, or nothing when the user has no such
    // category.
    auto etag_of = [](storage::Session& s, const std::string& user_id, const std::string& id) {
        auto category = domain::find_category(s, user_id, id);
        return category ? std::optional(domain::category_etag(*category)) : std::nullopt;
    };
    auto refused = app::delete_one(api.db, req.user_id, req.param("id"), req.header("if-match"),
                                   etag_of, domain::delete_category);
    // The result is the reason for refusing, so here an empty one means success, the reverse of
    // the calls above.
    if (!refused) return http::no_content();
    return *refused == app::DeleteError::stale ? category_changed() : category_not_found();
}

}  // namespace

}  // namespace velmirano::routes
