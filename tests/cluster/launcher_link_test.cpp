// The connection to the launcher's daemon: its address read from the PMIx
// server URI, and Nagle's algorithm turned off on that connection alone.
#include <gtest/gtest.h>

#if __has_include("cluster/launcher_link.h")
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cluster/launcher_link.h"

namespace match {
namespace {

// A port counts when it is a whole number in range: 0, 65536 and "12ab" each give no address, and
// neither does a URI without a port. The host has to be numeric, so "node7" is refused. The long
// IPv6 form comes back as "::1", so hosts are compared in their shortened spelling.
TEST(LauncherLink, TheServerAddressComesFromItsUri) {
    struct Case {
        const char* uri;
        const char* host;  // nullptr: no address
        uint16_t port;
    };
    const Case cases[] = {
        {"1403781120.0;tcp4://127.0.0.1:58381", "127.0.0.1", 58381},
        {"pmix-server.77;tcp6://[::1]:4000", "::1", 4000},
        {"x;tcp6://[0:0:0:0:0:0:0:1]:4000", "::1", 4000},
        {"tcp4://10.0.0.2:1", "10.0.0.2", 1},
        {"x;tcp4://127.0.0.1:0", nullptr, 0},
        {"x;tcp4://127.0.0.1:65536", nullptr, 0},
        {"x;tcp4://127.0.0.1:12ab", nullptr, 0},
        {"x;tcp4://node7:5000", nullptr, 0},
        {"x;usock:///tmp/pmix", nullptr, 0},
        {"x;tcp4://127.0.0.1", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto got = pmix_server_address(c.uri);
        if (c.host == nullptr) {
            EXPECT_FALSE(got) << c.uri;
            continue;
        }
        ASSERT_TRUE(got) << c.uri;
        EXPECT_EQ(got->host, c.host) << c.uri;
        EXPECT_EQ(got->port, c.port) << c.uri;
    }
}

// A listening socket on the loopback address and a connection to it.
struct Loopback {
    int server = ::socket(AF_INET, SOCK_STREAM, 0);
    int client = ::socket(AF_INET, SOCK_STREAM, 0);
    uint16_t port = 0;
    Loopback() {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        // The port in the zeroed address is 0, which lets the kernel pick a free one. getsockname
        // then writes that port into the same struct, and connect below uses it from there.
        EXPECT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        EXPECT_EQ(::listen(server, 1), 0);
        EXPECT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&at), &length), 0);
        port = ntohs(at.sin_port);
        // No accept is needed: the kernel completes the handshake for a listening socket and keeps
        // the connection in its backlog.
        EXPECT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    }
    ~Loopback() {
        ::close(client);
        ::close(server);
    }
    // The destructor closes both descriptors, so a copy would close them a second time.
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;
};

bool nagle_off(int fd) {
    int on = 0;
    socklen_t length = sizeof on;
    EXPECT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &length), 0);
    return on != 0;
}

TEST(LauncherLink, NagleIsTurnedOffOnTheConnectionToTheServerOnly) {
    const Loopback daemon, other;
    const std::string uri = "1.0;tcp4://127.0.0.1:" + std::to_string(daemon.port);
    ::setenv("PMIX_SERVER_URI41", uri.c_str(), 1);
    // The call is handed no descriptor and learns of the daemon through the environment, so the
    // variable has to be set before it.
    hurry_launcher_link();
    ::unsetenv("PMIX_SERVER_URI41");
    EXPECT_TRUE(nagle_off(daemon.client));
    // Same host but another port: an address match alone must not be enough. The listening socket
    // below has the daemon's port as its own end, not as its peer, and must stay unchanged too.
    EXPECT_FALSE(nagle_off(other.client));
    EXPECT_FALSE(nagle_off(daemon.server));
}

}  // namespace
}  // namespace match
#endif
