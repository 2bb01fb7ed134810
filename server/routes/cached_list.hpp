#pragma once
// The lists the UI fetches most, answered from memory while the user's data is unchanged.

#include <functional>
#include <string>

#include "routes/api.hpp"

namespace velmirano::routes {

/// Renders the list body in a read transaction.
using RenderList = std::function<std::string(storage::Session&)>;

/// Answers GET `req` with the body `render` makes, reusing the one kept for the same user, route,
/// `variant` (the query values the route reads) and time zone while the user's data version is
/// the same. The version is read in the same transaction as the data, so a kept body always
/// matches the version it is filed under, and a write on any server sharing the database makes
/// the next read render afresh. The answer carries an ETag and `Cache-Control: private, no-cache`;
/// a matching If-None-Match is answered 304 without a body.
http::Response cached_list(Api& api, const http::Request& req, const std::string& variant,
                           const RenderList& render);

}  // namespace velmirano::routes
