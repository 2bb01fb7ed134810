/*
 * Keeps a table of routes and answers requests from it in two steps. Matching compares path
 * segments, picks one route and fills in the request's route and params; dispatching turns that
 * result into a 404, a 405 or a 401, or runs the handler. A Match points into the route table, so
 * routes must not be added between the two steps.
 */
#include "http/router.hpp"

#include "util/zones.hpp"

namespace velmirano::http {
namespace {

// Empty segments are dropped, so "/tasks/7/" and "//tasks/7" both give "tasks" and "7". The views
// point into the given path, which must outlive them.
std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        if (path.front() == '/') {
            path.remove_prefix(1);
            continue;
        }
        auto slash = path.find('/');
        out.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash);
    }
    return out;
}

bool is_capture(const std::string& segment) {
    // A bare "{}" has no name to capture under and counts as literal text.
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

}  // namespace

void Router::add(std::string_view method, std::string_view pattern, Access access, Handler handler,
                 Work work) {
    Route route{std::string(method), std::string(pattern), {}, access, std::move(handler), work};
    for (auto s : split_path(pattern)) route.segments.emplace_back(s);
    routes_.push_back(std::move(route));
}

bool Router::match(const Route& route, const std::vector<std::string_view>& segments,
                   Request* capture) {
    if (route.segments.size() != segments.size()) return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (is_capture(route.segments[i])) continue;
        if (route.segments[i] != segments[i]) return false;
    }
    // Captures are decoded only after the path was split, so "a%2Fb" stays one segment and arrives
    // as "a/b". Literal segments are compared undecoded.
    if (capture) {
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (is_capture(route.segments[i]))
                capture->params[route.segments[i].substr(1, route.segments[i].size() - 2)] =
                    percent_decode(segments[i]);
    }
    return true;
}

Work Router::Match::work() const {
    return route_ ? route_->work : Work::quick;
}

Router::Match Router::match(Request& request) const {
    auto segments = split_path(request.path);
    Match found;
    // The most specific route wins: "/tasks/groups" beats "/tasks/{id}" whatever the table order.
    std::size_t best_literals = 0;
    for (const auto& route : routes_) {
        // Candidates are tested without capturing; only the winner writes params, so no losing
        // route leaves entries behind.
        if (!match(route, segments, nullptr)) continue;
        found.known_path_ = true;
        if (route.method != request.method) {
            // A known path with another method still logs as its pattern.
            if (!found.route_) request.route = route.pattern;
            // Several routes with the same method can fit one path; Allow names each method once,
            // in table order.
            if (found.allowed_.find(route.method) == std::string::npos)
                found.allowed_ += (found.allowed_.empty() ? "" : ", ") + route.method;
            continue;
        }
        std::size_t literals = 0;
        for (const auto& s : route.segments) literals += is_capture(s) ? 0 : 1;
        // The comparison is strict, so on a tie the route added first stays.
        if (!found.route_ || literals > best_literals)
            found.route_ = &route, best_literals = literals;
    }
    if (found.route_) {
        match(*found.route_, segments, &request);
        request.route = found.route_->pattern;
    }
    return found;
}

Response Router::dispatch(Request& request, const Match& found) const {
    const Route* best = found.route_;
    if (!best) {
        if (!found.allowed_.empty()) {
            auto r = error_response(405, "METHOD_NOT_ALLOWED",
                                    "Método não permitido para este endereço.");
            r.headers.emplace_back("Allow", found.allowed_);
            return r;
        }
        return error_response(404, "ROUTE_NOT_FOUND", "Endereço não encontrado.");
    }
    if (best->access == Access::signed_in) {
        constexpr std::string_view bearer = "Bearer ";
        std::string_view header = request.authorization;
        // The scheme is compared exactly, including case and the single space. The check comes
        // before the time zone's, so a caller without a valid token gets 401 whatever zone it
        // sends.
        if (!header.starts_with(bearer)) return unauthorized();
        auto user = verifier_(header.substr(bearer.size()));
        if (!user) return unauthorized();
        request.user_id = std::move(*user);
    }
    // An unknown zone would silently become the server's own, and each name its own cache entry.
    if (!request.time_zone.empty() && !is_known_zone(request.time_zone))
        return bad_request(
            "O cabeçalho X-Time-Zone deve ser um fuso horário IANA válido (por exemplo "
            "\"America/Sao_Paulo\").",
            "INVALID_TIME_ZONE");
    return best->handler(request);
}

}  // namespace velmirano::http
