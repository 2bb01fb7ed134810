/*
 * Checks the number-and-phrase text against a table of codes, some with a standard phrase and some
 * without.
 */
#include "core/http_status.hpp"

#include <gtest/gtest.h>

namespace velmirano {
namespace {

TEST(StatusText, NamesRegisteredCodesAndAdmitsUnknownOnes) {
    const std::pair<long, const char*> cases[] = {
        {200, "200 OK"},
        {203, "203 Non-Authoritative Information"},
        {401, "401 Unauthorized"},
        {403, "403 Forbidden"},
        {429, "429 Too Many Requests"},
        {511, "511 Network Authentication Required"},
        {100, "100 Continue"},
        {299, "299 <unknown status code>"},
        {420, "420 <unknown status code>"},
        {999, "999 <unknown status code>"},
        {0, "0 <unknown status code>"},
    };
    // Codes without a phrase, such as 299 or 0, still keep their number in front, so a log line
    // shows what the server sent.
    for (const auto& [code, text] : cases) EXPECT_EQ(status_text(code), text);
}

}  // namespace
}  // namespace velmirano
