/*
 * Checks that paths of quite different shapes, the empty one included, get an identical reply.
 */
#include "app/zandrel_scheme.hpp"

#include <gtest/gtest.h>

namespace velmirano::app {
namespace {

TEST(ZandrelScheme, AnswersEveryPathWithTheSameBareReply) {
    for (const char* path : {"/", "", "/auth/callback", "/?code=abc&state=1", "/%00/../x"}) {
        const auto r = zandrel_response(path);
        EXPECT_EQ(r.status, 200) << path;
        EXPECT_EQ(r.content_type, "") << path;  // no headers at all
        EXPECT_EQ(r.body, "App opened. You can close this tab.") << path;
        // The reply is 35 ASCII characters, with no newline or terminator counted.
        EXPECT_EQ(r.body.size(), 35u);
    }
}

}  // namespace
}  // namespace velmirano::app
