/*
 * Serves repeating tasks: a series holds the task's fields, a rule, a start day and a time, and
 * yields occurrences as tasks. Changes and deletions also need a target, which read_target takes
 * from the body or the query: one occurrence, it and the following ones, or the whole series.
 * Readers record refusals on the JsonBody, and handlers answer those before opening the write. The
 * app layer does the work, and series_refused translates its errors. Days are counted in the
 * caller's time zone, so the same instant can be a different "today" for two users.
 */
#include "app/series_changes.hpp"
#include "app/user_write.hpp"
#include "http/json_body.hpp"
#include "routes/api.hpp"
#include "routes/refusals.hpp"
#include "routes/task_fields.hpp"
#include "util/zones.hpp"

namespace velmirano::routes {
namespace {

using http::Request;
using http::Response;
using nlohmann::json;

Response create(Api& api, Request& req);
Response list(Api& api, Request& req);
Response get_one(Api& api, Request& req);
Response update(Api& api, Request& req);
Response remove(Api& api, Request& req);

}  // namespace

void add_series_routes(http::Router& router, Api& api) {
    using http::Access;
    auto bind = [&api](Response (*fn)(Api&, Request&)) { return bind_api(api, fn); };
    router.add("POST", "/series", Access::signed_in, bind(create));
    router.add("GET", "/series", Access::signed_in, bind(list));
    router.add("GET", "/series/{id}", Access::signed_in, bind(get_one));
    router.add("PUT", "/series/{id}", Access::signed_in, bind(update));
    router.add("DELETE", "/series/{id}", Access::signed_in, bind(remove));
}

namespace {

Response series_not_found() {
    return http::error_response(404, "SERIES_NOT_FOUND", "Repetição não encontrada.");
}

// A missing occurrence gets the same 404 as a missing series, so clients cannot tell the two apart
// by the code. A category that is not found leaves the switch for the last return.
Response series_refused(app::SeriesError e) {
    switch (e) {
        case app::SeriesError::series_not_found:
        case app::SeriesError::occurrence_not_found:
            return series_not_found();
        case app::SeriesError::rule_needs_series:
            return http::bad_request(
                "A regra só muda para \"Esta e as próximas\" ou para \"Todas\".", "INVALID_SCOPE");
        case app::SeriesError::category_not_found:
            break;
    }
    return category_not_found();
}

// The calendar day where the caller is: at 01:30 UTC on 5 May, a zone three hours behind still
// gives 4 May.
domain::Day today_for(const Request& req) {
    return domain::day_of(now_instant(), *find_zone(req.time_zone));
}

/// Reads the fields of a series; `creating` makes the title, the rule and the start required.
app::SeriesFields read_series_fields(http::JsonBody& in, bool creating) {
    app::SeriesFields f;
    f.task = read_task_changes(in, creating);
    // A status sent by the client is dropped: the reader of task fields is shared, but a series
    // takes no status from here.
    f.task.status.reset();
    auto rule = in.patch_text("rule");
    if (rule.present || creating) {
        // The normalized form is kept, not the client's text. A rule sent as null is refused like
        // an unreadable one, so a patch cannot remove the rule.
        auto normal = rule.value ? domain::normal_rule(*rule.value) : std::nullopt;
        if (!normal)
            in.reject("A regra de repetição não é válida.", "INVALID_RULE");
        else
            f.rule = *normal;
    }
    auto start = in.patch_text("startDate");
    // Absent on a patch leaves the start day alone; null or an unreadable date is refused.
    if (start.present || creating) {
        auto day = start.value ? domain::parse_day(*start.value) : std::nullopt;
        if (!day)
            in.reject("O campo \"startDate\" deve ser uma data no formato AAAA-MM-DD.",
                      "INVALID_DATE");
        else
            f.start_date = *day;
    }
    auto time = in.patch_text("time");
    if (time.present) {
        if (time.value && !is_time_of_day(*time.value))
            in.reject("O campo \"time\" deve ser um horário no formato HH:MM.", "INVALID_TIME");
        // The leading true marks the time as sent. {"time": null} thus clears it, while leaving
        // the field out changes nothing. It is set even after a refusal, so callers must check the
        // failure first.
        f.time = {true, time.value};
    }
    return f;
}

/// The scope and the occurrence's day, from the body or else the query.
struct Target {
    app::SeriesScope scope = app::SeriesScope::all;
    std::optional<domain::Day> day;
};

// Empty only when a refusal was recorded on `in`, so handlers may dereference the result after
// checking the failure.
std::optional<Target> read_target(http::JsonBody& in, const Request& req) {
    auto value = [&](std::string_view key) {
        // The body wins over the query, key by key, and a null in the body falls back to the
        // query. A body with scope "this" can therefore be combined with
        // ?occurrenceDate=2026-05-04.
        auto v = in.has(key) ? in.patch_text(key).value : std::nullopt;
        return v ? *v : req.query_value(key);
    };
    Target t;
    std::string scope = value("scope");
    if (scope == "this")
        t.scope = app::SeriesScope::this_one;
    else if (scope == "following")
        t.scope = app::SeriesScope::following;
    else if (scope != "all") {
        // A request without a scope ends up here too: the default in Target does not stand in for
        // a missing one, so changing or deleting a whole series has to be asked for as "all".
        in.reject("Escolha \"Só esta\", \"Esta e as próximas\" ou \"Todas\".", "INVALID_SCOPE");
        return std::nullopt;
    }
    std::string day = value("occurrenceDate");
    // "this" and "following" need a day to start from. With "all" it may be left out, but one that
    // is sent must still be a valid date.
    if (!day.empty() || t.scope != app::SeriesScope::all) {
        t.day = domain::parse_day(day);
        if (!t.day) {
            in.reject("O campo \"occurrenceDate\" deve ser uma data no formato AAAA-MM-DD.",
                      "INVALID_DATE");
            return std::nullopt;
        }
    }
    return t;
}

// POST /series: the series, and its occurrences from today on.
Response create(Api& api, Request& req) {
    http::JsonBody in(req);
    auto fields = read_series_fields(in, true);
    if (in.failure()) return *in.failure();
    // The zone is handed over by name, along with today's date in that same zone.
    std::string zone = find_zone(req.time_zone)->name();
    auto today = today_for(req);
    auto made = app::write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return app::create_series(s, req.user_id, fields, zone, now_instant(), today);
    });
    if (!made) return series_refused(made.error());
    return http::created(domain::series_json(*made));
}

// GET /series
Response list(Api& api, Request& req) {
    json out = json::array();
    api.db.read([&](storage::Session& s) {
        for (const auto& series : domain::list_series(s, req.user_id))
            out.push_back(domain::series_json(series));
    });
    return http::ok(out);
}

// GET /series/{id}
Response get_one(Api& api, Request& req) {
    std::optional<domain::Series> series;
    api.db.read([&](storage::Session& s) {
        series = domain::find_series(s, req.user_id, req.param("id"));
    });
    if (!series) return series_not_found();
    return http::ok(domain::series_json(*series));
}

// PUT /series/{id}: a change of one occurrence, of it and the following, or of all.
Response update(Api& api, Request& req) {
    http::JsonBody in(req);
    auto target = read_target(in, req);
    // Read even if the target was refused; the single check below covers both readers and protects
    // the later use of `target`.
    auto fields = read_series_fields(in, false);
    if (in.failure()) return *in.failure();
    // A scope and a day alone change nothing, so they are refused before the write begins.
    if (fields.empty()) return http::bad_request("Nenhuma alteração foi informada.", "NO_CHANGES");
    auto today = today_for(req);
    auto edit = app::write_for_user(api.db, req.user_id, [&](storage::Session& s) {
        return app::change_series(s, req.user_id, req.param("id"), target->scope, target->day,
                                  fields, now_instant(), today);
    });
    if (!edit) return series_refused(edit.error());
    // The answer carries the tasks returned by the change next to the series, so the client can
    // refresh both from one response.
    json tasks = json::array();
    for (const auto& t : edit->tasks) tasks.push_back(domain::task_json(t, true));
    return http::ok({{"series", domain::series_json(edit->series)}, {"tasks", tasks}});
}

// DELETE /series/{id}?scope=…&occurrenceDate=…
Response remove(Api& api, Request& req) {
    // The scope usually travels in the query; a body, when sent, may carry it too.
    std::optional<http::JsonBody> in;
    // The optional lets one of two constructors be chosen at run time. Without a body, an empty
    // object stands in, so read_target finds no keys there and turns to the query.
    if (req.body.empty())
        in.emplace(json::object(), "");
    else
        in.emplace(req);
    auto target = read_target(*in, req);
    if (in->failure()) return *in->failure();
    auto refused = app::write_for_user(
        api.db, req.user_id, [&](storage::Session& s) -> app::Result<bool, app::SeriesError> {
            // remove_series returns an error or nothing, whereas write_for_user is given a Result
            // here, so the error is wrapped with fail. The true on success carries no information.
            if (auto e = app::remove_series(s, req.user_id, req.param("id"), target->scope,
                                            target->day, now_instant()))
                return app::fail(*e);
            return true;
        });
    if (!refused) return series_refused(refused.error());
    return http::no_content();
}

}  // namespace

}  // namespace velmirano::routes
