#pragma once
// The checks a request's head must pass before its body is read: how long the body is must be
// plain to every server on the way, or a body could be read as another request.

#include <boost/beast/http/fields.hpp>
#include <optional>

#include "http/response.hpp"

namespace velmirano::http {

/// The answer to a head whose framing or host is unsound (400; the connection must then close),
/// or to an expectation the server cannot meet (417); nothing when the head is sound.
std::optional<Response> refuse_head(const boost::beast::http::fields& head, unsigned version);

/// True when the client waits for "100 Continue" before it sends the body.
bool expects_continue(const boost::beast::http::fields& head, unsigned version);

}  // namespace velmirano::http
