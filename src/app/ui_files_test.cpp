/*
 * Tests lookup, content types and decompression against small tables that are compressed in
 * memory, then against the table built into the executable. Table owns the strings its entries
 * point to, and ui_build fills one with a typical set of files. The last test is skipped when no
 * UI is embedded.
 */
#include "app/ui_files.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace velmirano::app {
namespace {

// Builds a table the way the build does: each file Brotli-compressed.
class Table {
  public:
    void add(std::string path, const std::string& content) {
        // The buffer starts at the worst-case size. `size` goes in as its capacity and comes back
        // as the number of bytes written, to which the string is then cut.
        std::string packed(BrotliEncoderMaxCompressedSize(content.size()) + 16, '\0');
        size_t size = packed.size();
        BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                              reinterpret_cast<const uint8_t*>(content.data()), &size,
                              reinterpret_cast<uint8_t*>(packed.data()));
        packed.resize(size);
        add_raw(std::move(path), std::move(packed));
    }
    // Stores bytes unchanged, which lets a test plant data that is not Brotli. The strings go into
    // the deques first, because the entry must view the stored copies and not the parameters,
    // which end with the call.
    void add_raw(std::string path, std::string bytes) {
        paths_.push_back(std::move(path));
        data_.push_back(std::move(bytes));
        files_.push_back({paths_.back(),
                          reinterpret_cast<const unsigned char*>(data_.back().data()),
                          data_.back().size()});
    }
    std::span<const EmbeddedFile> files() const { return files_; }

  private:
    // A vector would move its strings when it grows, and a short string keeps its characters
    // inside the object, so earlier entries would be left pointing at old storage. A deque leaves
    // its elements in place on push_back.
    std::deque<std::string> paths_, data_;  // stable addresses
    std::vector<EmbeddedFile> files_;
};

// Returning by value keeps the entries valid: a moved deque hands over its elements where they
// are.
Table ui_build() {
    Table t;
    t.add("/index.html", "<!doctype html><div id=root></div>");
    t.add("/about.html", "<p>about</p>");
    t.add("/assets/index-3f2a.css", "body{color:#f3f4f6}");
    t.add("/assets/index-9c1d.js", "console.log(1)");
    t.add("/favicon.svg", "<svg/>");
    return t;
}

// The missing script "/assets/gone-1234.js" also gets the index page, since the fallback does not
// look at extensions.
TEST(FindUiFile, TriesTheExactPathThenHtmlThenTheIndexPage) {
    const Table t = ui_build();
    const struct {
        const char* request;
        const char* served;
    } cases[] = {
        {"/", "/index.html"},
        {"/task-window", "/index.html"},
        {"/calendar", "/index.html"},
        {"/about", "/about.html"},
        {"/about.html", "/about.html"},
        {"/assets/index-3f2a.css", "/assets/index-3f2a.css"},
        {"/assets/gone-1234.js", "/index.html"},
        {"/index.html", "/index.html"},
    };
    for (const auto& c : cases) {
        const EmbeddedFile* file = find_ui_file(t.files(), c.request);
        ASSERT_NE(file, nullptr) << c.request;
        EXPECT_EQ(file->path, c.served) << c.request;
    }
}

// With no index page the last fallback misses too, which gives a null pointer from the lookup and
// an error from serving. An exact path still works.
TEST(FindUiFile, FindsNothingWithoutAnIndexPage) {
    Table t;
    t.add("/assets/app.js", "1");
    EXPECT_EQ(find_ui_file(t.files(), "/"), nullptr);
    EXPECT_FALSE(serve_ui_file(t.files(), "/task-window"));
    EXPECT_NE(find_ui_file(t.files(), "/assets/app.js"), nullptr);
}

TEST(ServeUiFile, DecompressesTheFileAndNamesItsType) {
    const Table t = ui_build();
    auto css = serve_ui_file(t.files(), "/assets/index-3f2a.css");
    ASSERT_TRUE(css) << css.error();
    EXPECT_EQ(css->status, 200);
    EXPECT_EQ(css->content_type, "text/css");
    EXPECT_EQ(css->body, "body{color:#f3f4f6}");

    // The request has no extension, so "text/html" shows that the type came from the file served.
    auto page = serve_ui_file(t.files(), "/task-window");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->content_type, "text/html");
    EXPECT_EQ(page->body, "<!doctype html><div id=root></div>");
}

// "/" falls back to the planted index entry, so the lookup succeeds and the failure comes from the
// decoder.
TEST(ServeUiFile, FailsOnCorruptData) {
    Table t;
    t.add_raw("/index.html", "definitely not brotli");
    EXPECT_FALSE(serve_ui_file(t.files(), "/"));
}

// The text is 538,890 bytes: 300,000 for "line " and the newlines, 238,890 for the digits. With
// 65,536-byte chunks that takes at least nine passes, so lost or repeated output between passes
// would show.
TEST(Decompress, HandlesFilesLargerThanOneChunk) {
    std::string big;
    for (int i = 0; i < 50000; ++i) big += "line " + std::to_string(i) + "\n";
    Table t;
    t.add("/index.html", big);
    auto body = decompress(t.files()[0]);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, big);
}

// Covers the capital-letter extension, ".woff" beside ".woff2", and the default for both an
// unknown extension and none.
TEST(MimeTypeFor, NamesTheTypesOfTheUiBuild) {
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-Dz4c.js", "text/javascript"},
        {"/assets/index-B4E9.css", "text/css"},
        {"/favicon.svg", "image/svg+xml"},
        {"/assets/marcellus-latin-400-normal-86dS.woff2", "font/woff2"},
        {"/assets/marcellus-latin-400-normal-AvMY.woff", "font/woff"},
        {"/icon.PNG", "image/png"},
        {"/data.bin", "application/octet-stream"},
        {"/noextension", "application/octet-stream"},
    };
    for (const auto& c : cases) EXPECT_EQ(mime_type_for(c.path), c.type) << c.path;
}

// The table the build generated from ui/dist: it must serve the index page for the routes and
// every asset with a type a browser accepts for it.
TEST(EmbeddedUi, ServesTheBuiltUi) {
    auto files = embedded_ui_files();
    if (files.empty()) GTEST_SKIP() << "development build: no embedded UI";
    auto index = serve_ui_file(files, "/");
    ASSERT_TRUE(index) << index.error();
    EXPECT_EQ(index->content_type, "text/html");
    EXPECT_NE(index->body.find("<div id=\"root\">"), std::string::npos);
    // Each path is in the table, so the exact match applies and every listed file gets
    // decompressed. A build that brings in a new extension fails here until mime_type_for has a
    // row for it.
    for (const auto& file : files) {
        auto served = serve_ui_file(files, file.path);
        ASSERT_TRUE(served) << file.path;
        EXPECT_NE(served->content_type, "application/octet-stream") << file.path;
    }
}

}  // namespace
}  // namespace velmirano::app
