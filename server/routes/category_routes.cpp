#include "domain/categories.hpp"
#include "http/json_body.hpp"
#include "routes/cached_list.hpp"
#include "routes/planner_routes.hpp"
#include "routes/planner_write.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

Response category_not_found() {
    return http::not_found("Categoria não encontrada.");
}

Response name_taken() {
    return http::conflict("CATEGORY_NAME_TAKEN", "Já existe uma categoria com esse nome.");
}

struct CategoryInput {
    std::optional<std::string> name;
    http::Patch<std::string> color;
    std::optional<bool> is_default;
    bool empty() const { return !name && !color.present && !is_default; }
};

/// Reads the writable fields; `creating` makes the name required.
CategoryInput read_category_input(http::JsonBody& in, bool creating) {
    CategoryInput c;
    auto name = in.patch_name("name");
    if (name.present || creating) {
        if (!name.value || trim(*name.value).empty())
            in.reject("Informe o nome da categoria.", "INVALID_NAME");
        else
            c.name = trim(*name.value);
    }
    c.color = in.patch_text("color");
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
    std::string now = format_instant(now_instant());
    domain::Category c{
        new_uuid(), req.user_id, *input.name, input.color.value, input.is_default.value_or(false),
        now,        now};
    try {
        auto refused = write_for_user(
            api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
                if (domain::find_category_by_name(s, req.user_id, c.name)) return name_taken();
                if (c.is_default) domain::clear_other_defaults(s, req.user_id, c.id, now);
                domain::insert_category(s, c);
                return std::nullopt;
            });
        if (refused) return *refused;
    } catch (const storage::UniqueViolation&) {
        return name_taken();
    }
    return http::created(domain::category_json(c));
}

// PATCH /categories/{id}: name, colour or default flag. A new name goes to the category's tasks
// too; making one category the default makes the others not.
Response update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto input = read_category_input(in, false);
    if (in.failure()) return *in.failure();
    if (input.empty()) return http::bad_request("Nenhuma alteração foi informada.", "NO_CHANGES");
    std::string now = format_instant(now_instant());
    domain::Category c;
    try {
        auto refused = write_for_user(
            api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
                auto found = domain::find_category(s, req.user_id, req.param("id"));
                if (!found) return category_not_found();
                c = *found;
                std::string old_name = c.name;
                if (input.name) {
                    auto holder = domain::find_category_by_name(s, req.user_id, *input.name);
                    if (holder && holder->id != c.id) return name_taken();
                    c.name = *input.name;
                }
                if (input.color.present) c.color = input.color.value;
                if (input.is_default) {
                    c.is_default = *input.is_default;
                    if (c.is_default) domain::clear_other_defaults(s, req.user_id, c.id, now);
                }
                c.updated_at = now;
                domain::save_category(s, c, old_name);
                return std::nullopt;
            });
        if (refused) return *refused;
    } catch (const storage::UniqueViolation&) {
        return name_taken();
    }
    return http::ok(domain::category_json(c));
}

// DELETE /categories/{id}: its tasks keep their group text and lose the link.
Response remove(Api& api, Request& req) {
    auto refused =
        write_for_user(api.db, req.user_id, [&](storage::Session& s) -> std::optional<Response> {
            if (!domain::delete_category(s, req.user_id, req.param("id")))
                return category_not_found();
            return std::nullopt;
        });
    return refused ? *refused : http::no_content();
}

}  // namespace

void add_category_routes(http::Router& router, Api& api) {
    using http::Access;
    auto bind = [&api](Response (*fn)(Api&, Request&)) { return bind_api(api, fn); };
    router.add("GET", "/categories", Access::signed_in, bind(list));
    router.add("POST", "/categories", Access::signed_in, bind(create));
    router.add("PATCH", "/categories/{id}", Access::signed_in, bind(update));
    router.add("DELETE", "/categories/{id}", Access::signed_in, bind(remove));
}

}  // namespace velmirano::routes
