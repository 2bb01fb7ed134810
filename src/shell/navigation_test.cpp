#include "shell/navigation.hpp"

#include <gtest/gtest.h>

namespace velmirano::shell {
namespace {

TEST(IsAppAddress, AllowsOnlyTheApplicationsOwnPages) {
    const struct {
        const char* origin;
        const char* uri;
        bool allowed;
    } cases[] = {
        {"velmirano://app", "velmirano://app/", true},
        {"velmirano://app", "velmirano://app/task-window", true},
        {"velmirano://app", "velmirano://app/calendar?view=week#today", true},
        {"velmirano://app", "velmirano://app", true},
        {"velmirano://app", "about:blank", true},
        {"velmirano://app", "velmirano://apple/", false},
        {"velmirano://app", "velmirano://app.evil.example/", false},
        {"velmirano://app", "https://accounts.google.com/o/oauth2/auth", false},
        {"velmirano://app", "http://127.0.0.1:8787/user", false},
        {"velmirano://app", "file:///etc/passwd", false},
        {"velmirano://app", "zandrel://callback", false},
        {"velmirano://app", "", false},
        {"http://localhost:5173", "http://localhost:5173/task-window", true},
        {"http://localhost:5173", "http://localhost:51730/", false},
        {"http://localhost:5173", "http://localhost:5173@evil.example/", false},
        {"", "velmirano://app/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_app_address(c.origin, c.uri), c.allowed) << c.origin << " " << c.uri;
}

}  // namespace
}  // namespace velmirano::shell
