// One instance per folder: a second listener is told the first holds the
// socket, a sender's message reaches the holder's main queue when it fits
// and is accepted, and a socket file a dead run left behind is taken over.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LocalHandoffSocket.h"
#include "tests/support/TestSupport.h"

namespace {

// Members are destroyed in reverse order, so the socket goes before the vector its handler writes
// to. Keep received declared first.
struct Holder {
    std::vector<std::string> received;
    std::unique_ptr<LocalHandoffSocket> socket;
};

std::unique_ptr<Holder> hold(const std::filesystem::path& path)
{
    // The handler keeps a raw pointer to the holder, so it lives on the heap, where its address
    // stays the same when the unique_ptr is returned.
    auto holder = std::make_unique<Holder>();
    auto* h = holder.get();
    // The arguments after the path are the longest message allowed, the test a message must pass,
    // and the handler for accepted ones. On failure socket stays null, which callers assert on
    // before going further.
    auto listened = LocalHandoffSocket::listen(path, 16,
        [](const std::string& m) { return m.starts_with("app://"); },
        [h](const std::string& m) { h->received.push_back(m); });
    EXPECT_TRUE(listened) << (listened ? "" : listened.error().message());
    if (listened)
        holder->socket = std::move(*listened);
    return holder;
}

} // namespace

TEST(LocalHandoffSocketTest, MessagesReachTheHolderWhenTheyFitAndAreAccepted)
{
    testsupport::TempDir dir;
    // The Instance folder does not exist yet; listening has to create it.
    auto path = dir / "Instance" / "app.sock";
    auto holder = hold(path);
    ASSERT_TRUE(holder->socket);
    struct Case {
        std::string message;
        int code;
    };
    const Case cases[] = {
        { "app://x?id=1", 0 },
        { "app://exactly-16", 0 },
        { "app://seventeen-1", LocalHandoffSocket::kRefused },
        { "web://x", LocalHandoffSocket::kRefused },
        { "app://a\nb", LocalHandoffSocket::kRefused },
        { "", LocalHandoffSocket::kRefused },
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        auto sent = LocalHandoffSocket::send(path, c.message);
        EXPECT_EQ(sent ? 0 : sent.error().code(), c.code) << c.message;
        if (c.code == 0)
            expected.push_back(c.message);
    }
    // Delivery goes through the main queue, so nothing arrives until the run loop turns.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return holder->received.size() >= expected.size(); }, 10));
    // Drains what is still queued, so that a refused message delivered by mistake would show up in
    // the comparison.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(holder->received, expected);
}

TEST(LocalHandoffSocketTest, OnlyOneHoldsTheFolderAndItIsTheOwnersOnly)
{
    testsupport::TempDir dir;
    auto path = dir / "Instance" / "app.sock";
    auto first = hold(path);
    ASSERT_TRUE(first->socket);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Only the owner may read or write the socket, and below only the owner may enter its folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(path.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The first holder is still alive, so this call must report that and leave its socket in
    // place.
    auto second = LocalHandoffSocket::listen(path, 16, nullptr, nullptr);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().code(), LocalHandoffSocket::kHeldElsewhere);

    // Once the holder is gone, nobody answers and the file is gone too.
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    auto sent = LocalHandoffSocket::send(path, "app://x");
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error().code(), LocalHandoffSocket::kNoListener);
}

TEST(LocalHandoffSocketTest, ASocketFileLeftByADeadRunIsTakenOver)
{
    testsupport::TempDir dir;
    auto path = dir / "Instance" / "app.sock";
    std::filesystem::create_directories(path.parent_path());
    // Bound and closed without unlinking: what a crash leaves.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the array holds keeps the final zero from the initialiser, so the
    // path is always terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // Closing a Unix socket does not remove its file, so the file's existence alone cannot mean
    // that somebody holds the folder.
    ASSERT_TRUE(std::filesystem::exists(path));

    auto holder = hold(path);
    ASSERT_TRUE(holder->socket);
    // A successful listen is not enough: a message has to get through to show that the new socket
    // really replaced the dead one.
    ASSERT_TRUE(LocalHandoffSocket::send(path, "app://taken"));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !holder->received.empty(); }, 10));
    EXPECT_EQ(holder->received.front(), "app://taken");
}

TEST(LocalHandoffSocketTest, APathTooLongForASocketIsAnError)
{
    // A Linux socket address has room for 108 bytes of path, and this one is 134: 5 for "/tmp/",
    // 120 for the folder and 9 for "/app.sock". It must come back as an error, not be cut short to
    // some other path.
    auto listened = LocalHandoffSocket::listen(std::filesystem::path("/tmp") / std::string(120, 'x') / "app.sock", 16,
        nullptr, nullptr);
    ASSERT_FALSE(listened);
    EXPECT_EQ(listened.error().code(), LocalHandoffSocket::kFailed);
    EXPECT_FALSE(LocalHandoffSocket::send(std::string(200, 'y'), "app://x"));
}
