/*
 * Checks how Url::Parse splits an address and which addresses Application::OpenURL lets through.
 * In a headless run an accepted address is only recorded in openedUrls; with headless off it goes
 * to the xdg-open program found on PATH. The last test puts its own script there and reads back
 * the arguments it received.
 */
#include "engine/io/url.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/native/url_opener.h"
#include "test_world.h"

namespace {
using engine::Url;

TEST(UrlTest, ParsesSchemeHostAndTheDecodedLastSegment) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        // A std::string, unlike its neighbours, because one expected value begins with a NUL byte.
        std::string last;
    };
    // The scheme is lowercased, while the host keeps its case and loses user info and port. The
    // segment is cut from the path before decoding: a%2Fb is one segment that decodes to "a/b",
    // and the slash in the query plays no part. A decoded segment can therefore contain a slash or
    // NUL, which Files::SafeJoin refuses as a file name.
    const Case cases[] = {
        {"https://cdn.example.com/videos/My%20Clip.mp4?token=a/b#t=3", "https", "cdn.example.com",
         "My Clip.mp4"},
        {"HTTP://Example.com", "http", "Example.com", ""},
        {"http://example.com/dir/", "http", "example.com", ""},
        {"http://example.com/a%2Fb", "http", "example.com", "a/b"},
        {"http://example.com/%00x", "http", "example.com", std::string("\0x", 2)},
        {"http://user:pw@[::1]:8080/f%C3%BC.txt", "http", "[::1]", "fü.txt"},
        {"market://details?id=com.zelvikgames.skyrunner", "market", "details", ""},
        {"itms-apps://itunes.example.com/app/id123", "itms-apps", "itunes.example.com", "id123"},
    };
    for (const Case& c : cases) {
        auto parts = Url::Parse(c.url);
        ASSERT_TRUE(parts) << c.url;
        EXPECT_EQ(parts->scheme, c.scheme) << c.url;
        EXPECT_EQ(parts->host, c.host) << c.url;
        EXPECT_EQ(parts->lastSegment, c.last) << c.url;
    }
    // Missing scheme, empty host and a space in the host each make the parse fail.
    for (const char* bad : {"", "no scheme", "example.com/x", "http://", "http://a b/"})
        EXPECT_FALSE(Url::Parse(bad).has_value()) << bad;
}

using UrlOpenerTest = WorldTest;

TEST_F(UrlOpenerTest, OnlyWebAndStoreSchemesOpen) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"market://details?id=x", true},
        {"itms-apps://itunes.example.com/app/id1", true},
        {"HTTPS://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/x", false},
        {"intent://x#Intent;end", false},
        {"mailto:a@example.com", false},
        {"-https://example.com", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        // Without this, "refused" from an earlier address would still be found for an allowed one.
        log.Clear();
        EXPECT_EQ(engine::Application::OpenURL(url), allowed) << url;
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "refused"), !allowed) << url;
    }
    // Addresses are recorded in call order with their original spelling, so HTTPS stays in
    // capitals although the scheme matched regardless of case.
    EXPECT_EQ(world().app().openedUrls,
              (std::vector<std::string>{
                  "https://example.com/privacy", "http://example.com", "market://details?id=x",
                  "itms-apps://itunes.example.com/app/id1", "HTTPS://example.com"}));
}

TEST_F(UrlOpenerTest, WindowedRunsHandTheUrlToXdgOpenAsOneArgument) {
    // A stand-in xdg-open early on PATH writes its arguments, one per line.
    const auto bin = dataDir / "bin";
    std::filesystem::create_directories(bin);
    const auto out = dataDir / "args.txt";
    {
        // The inner scope closes the script before it is started; Linux refuses to execute a file
        // that is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // Writes the argument count first, then the arguments. The output gets its final name by
        // mv, so once args.txt exists it is complete.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > " << out.string() << ".part && mv "
               << out.string() << ".part " << out.string() << "\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer from getenv, which is null
    // when PATH is unset.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    world().app().headless = false;

    // Quotes, backticks, a semicolon and $( ) would be split or expanded by a shell; arriving
    // unchanged as one argument shows that none interpreted them.
    const std::string url = "https://example.com/?q=$(touch%20x);a'b`c`&d=\"e\"";
    // The result is kept so that PATH is restored before ASSERT_TRUE can leave the test early.
    const bool opened = engine::Application::OpenURL(url);
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(opened);
    // The script runs on its own after OpenURL returns, so the test polls for its output, for at
    // most 500 x 10 ms = 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_TRUE(world().app().openedUrls.empty());
    EXPECT_FALSE(std::filesystem::exists(dataDir / "x"));
}

}  // namespace
