#include "platform/linux/gio_url_opener.hpp"

#include <gtest/gtest.h>

namespace velmirano {
namespace {

// Only an address that no application handles can be tried without launching anything.
TEST(GioUrlOpener, UnhandledAddressFailsWithGiosDescription) {
    auto opened = open_url_with_gio("x-velmirano-test-unhandled:1");
    ASSERT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().empty());
}

}  // namespace
}  // namespace velmirano
