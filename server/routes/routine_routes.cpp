/*
 * Serves a signed-in user's routines, the links from category names to routines, and the request
 * that completes onboarding. Creating, patching and onboarding share read_routine_input, so the
 * same rules for name and kind hold in the three places. Problems in the input are collected on
 * the JsonBody, and a handler has to check its failure before storing or answering with what was
 * read. Lookups take the user's id along with the record's, so another user's routine is answered
 * like one that does not exist.
 */
#include "app/onboarding.hpp"
#include "domain/routines.hpp"
#include "domain/users.hpp"
#include "http/json_body.hpp"
#include "routes/api.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;

Response list(Api& api, Request& req);
Response create(Api& api, Request& req);
Response update(Api& api, Request& req);
Response remove(Api& api, Request& req);
Response list_mappings(Api& api, Request& req);
Response set_mapping(Api& api, Request& req);
Response remove_mapping(Api& api, Request& req);
Response complete_onboarding(Api& api, Request& req);

}  // namespace

void add_routine_routes(http::Router& router, Api& api) {
    using http::Access;
    // Gives the handlers, which take the Api as an argument, the form the router stores.
    auto bind = [&api](Response (*fn)(Api&, Request&)) { return bind_api(api, fn); };
    router.add("GET", "/user/routines", Access::signed_in, bind(list));
    router.add("POST", "/user/routines", Access::signed_in, bind(create));
    router.add("PATCH", "/user/routines/{id}", Access::signed_in, bind(update));
    router.add("DELETE", "/user/routines/{id}", Access::signed_in, bind(remove));
    router.add("GET", "/user/group-routine-mappings", Access::signed_in, bind(list_mappings));
    router.add("POST", "/user/group-routine-mappings", Access::signed_in, bind(set_mapping));
    router.add("DELETE", "/user/group-routine-mappings/{groupName}", Access::signed_in,
               bind(remove_mapping));
    router.add("POST", "/user/onboarding/complete", Access::signed_in, bind(complete_onboarding));
}

namespace {

Response routine_not_found() {
    return http::not_found("Rotina não encontrada.");
}

/// Reads the writable fields of a routine into `r`; `creating` makes name and kind required.
void read_routine_input(http::JsonBody& in, domain::Routine& r, bool creating) {
    // The four fields are read before any is applied, so a wrongly typed one leaves `r` untouched.
    // The checks further down can still refuse after the name has been set, so on failure the
    // caller must discard `r`.
    auto name = in.patch_name("name");
    auto start = in.patch_time_of_day("startTime");
    auto end = in.patch_time_of_day("endTime");
    auto kind = in.patch_text("kind");
    if (in.failure()) return;
    // On a patch, an absent name is left alone, but a name sent as null or blanks is refused. On
    // creation, absence is refused too.
    if (name.present || creating) {
        if (!name.value || trim(*name.value).empty())
            return in.reject("Informe o nome da rotina.", "INVALID_NAME");
        r.name = trim(*name.value);
    }
    if (kind.present || creating) {
        if (!kind.value || !domain::is_routine_kind(*kind.value))
            return in.reject("O tipo da rotina deve ser \"preference\" ou \"blocked\".",
                             "INVALID_KIND");
        r.kind = *kind.value;
    }
    // Present without a value clears the time, while an absent field keeps the stored one. Sending
    // {"endTime": null} therefore removes the end and leaves the start as it was.
    if (start.present) r.start_time = start.value;
    if (end.present) r.end_time = end.value;
}

Response list(Api& api, Request& req) {
    auto out = nlohmann::json::array();
    api.db.read([&](storage::Session& s) {
        for (const auto& r : domain::list_routines(s, req.user_id))
            out.push_back(domain::routine_json(r));
    });
    return http::ok(out);
}

Response create(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string now = format_instant(now_instant());
    // Name and kind start empty and must be filled by read_routine_input; the two times may stay
    // unset. Both stamps get the same instant, so a new routine has equal creation and update
    // times.
    domain::Routine r{new_uuid(), req.user_id, {}, std::nullopt, std::nullopt, {}, now, now};
    read_routine_input(in, r, true);
    if (in.failure()) return *in.failure();
    api.db.write([&](storage::Session& s) { domain::insert_routine(s, r); });
    return http::created(domain::routine_json(r));
}

Response update(Api& api, Request& req) {
    http::JsonBody in(req);
    if (in.failure()) return *in.failure();
    // Declared outside the transaction because the answer is built after it ends.
    std::optional<domain::Routine> routine;
    std::optional<Response> problem;
    api.db.write([&](storage::Session& s) {
        // Finding and updating share one write transaction, so the patch is applied to the row as
        // it stands there and fields not sent keep their current values.
        routine = domain::find_routine(s, req.user_id, req.param("id"));
        if (!routine) return;
        read_routine_input(in, *routine, false);
        // Leaves before update_routine, so a refused patch stores nothing even though the copy in
        // memory may be partly changed.
        if (in.failure()) return;
        routine->updated_at = format_instant(now_instant());
        domain::update_routine(s, *routine);
    });
    // A missing routine is told first: in that case the fields were not examined, and `in` holds
    // no failure from them.
    if (!routine) return routine_not_found();
    if (in.failure()) return *in.failure();
    return http::ok(domain::routine_json(*routine));
}

Response remove(Api& api, Request& req) {
    bool removed = false;
    api.db.write([&](storage::Session& s) {
        removed = domain::delete_routine(s, req.user_id, req.param("id"));
    });
    return removed ? http::no_content() : routine_not_found();
}

Response list_mappings(Api& api, Request& req) {
    nlohmann::json out;
    api.db.read([&](storage::Session& s) { out = domain::list_mappings_json(s, req.user_id); });
    return http::ok(out);
}

Response set_mapping(Api& api, Request& req) {
    http::JsonBody in(req);
    std::string group = trim(in.required_name("groupName"));
    std::string routine_id = in.required_text("routineId");
    if (in.failure()) return *in.failure();
    // Checked after trimming, so a name made of spaces is refused instead of becoming a mapping
    // with an empty key.
    if (group.empty())
        return http::bad_request("Informe o nome da categoria.", "INVALID_GROUP_NAME");
    std::optional<std::pair<nlohmann::json, bool>> result;
    api.db.write([&](storage::Session& s) {
        // The routine is looked up under the user's id before the mapping is written, so a mapping
        // cannot point to someone else's routine. When it is not found, `result` stays empty and
        // becomes the 404.
        auto routine = domain::find_routine(s, req.user_id, routine_id);
        if (routine)
            result = domain::set_mapping(s, *routine, group, format_instant(now_instant()));
    });
    if (!result) return routine_not_found();
    // The flag beside the JSON picks the status: 201 when it is true, 200 otherwise.
    return http::json_response(result->second ? 201 : 200, result->first);
}

Response remove_mapping(Api& api, Request& req) {
    bool removed = false;
    api.db.write([&](storage::Session& s) {
        removed = domain::delete_mapping(s, req.user_id, req.param("groupName"));
    });
    return removed ? http::no_content() : http::not_found("Vínculo não encontrado.");
}

// POST /user/onboarding/complete: day window, blocked routines and the completion stamp, together.
Response complete_onboarding(Api& api, Request& req) {
    http::JsonBody in(req);
    auto day_start = in.patch_time_of_day("dayStartTime");
    auto day_end = in.patch_time_of_day("dayEndTime");
    auto inputs = in.array("routines");
    // Read for its type alone; the value is not passed to the use case.
    in.optional_bool("skipped");
    if (in.failure()) return *in.failure();

    auto now = now_instant();
    std::string stamp = format_instant(now);
    app::OnboardingInput input{day_start.value, day_end.value, {}};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // A copy, because the default kind is written into it. The default has to be in the JSON:
        // read_routine_input runs with `creating` set and refuses an absent kind, whatever `r`
        // already holds. Items that are not objects are passed on unchanged.
        nlohmann::json raw = inputs[i];
        if (raw.is_object() && !raw.contains("kind")) raw["kind"] = "blocked";
        // The prefix carries the item's position, counted from zero: the second routine gets
        // "routines[1].".
        http::JsonBody item(raw, "routines[" + std::to_string(i) + "].");
        domain::Routine r{new_uuid(),   req.user_id, {},    std::nullopt,
                          std::nullopt, "blocked",   stamp, stamp};
        read_routine_input(item, r, true);
        // One bad routine ends the request here, before the use case has written anything.
        if (item.failure()) return *item.failure();
        input.routines.push_back(std::move(r));
    }

    auto user = app::complete_onboarding(api.db, req.user_id, input, now);
    if (!user) return http::not_found("Usuário não encontrado.");
    return http::ok(domain::profile_json(*user));
}

}  // namespace

}  // namespace velmirano::routes
