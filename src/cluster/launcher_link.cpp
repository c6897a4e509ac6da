/*
 * Finds this process's TCP sockets to the PMIx server and sets TCP_NODELAY on them. The server's
 * address comes from the environment as a URI, is parsed and brought to a canonical numeric form,
 * and is then compared with the peer of each descriptor listed under /proc/self/fd. The link must
 * already be connected when this runs, since only open descriptors are examined.
 */
#include "cluster/launcher_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace match {
namespace {

// The server's URI as the PMIx client looks for it, newest version first.
std::optional<std::string> server_uri() {
    for (const char* name : {"PMIX_SERVER_URI41", "PMIX_SERVER_URI4", "PMIX_SERVER_URI3",
                             "PMIX_SERVER_URI21", "PMIX_SERVER_URI2"}) {
        // The first variable that is set decides; a later one is not tried even if this value
        // fails to parse.
        if (const char* value = std::getenv(name)) return std::string(value);
    }
    return std::nullopt;
}

// Whether fd is a TCP connection to the address.
bool connected_to(int fd, const ServerAddress& to) {
    int type = 0;
    socklen_t length = sizeof type;
    // getsockopt fails on a descriptor that is no socket, which drops files and pipes here; Unix
    // stream sockets pass and are dropped by the family check below.
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) {
        return false;
    }
    sockaddr_storage peer{};
    length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return false;
    char host[INET6_ADDRSTRLEN] = {};
    uint16_t port = 0;
    if (peer.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(peer);
        ::inet_ntop(AF_INET, &in.sin_addr, host, sizeof host);
        port = ntohs(in.sin_port);
    } else if (peer.ss_family == AF_INET6) {
        const auto& in = reinterpret_cast<const sockaddr_in6&>(peer);
        ::inet_ntop(AF_INET6, &in.sin6_addr, host, sizeof host);
        port = ntohs(in.sin6_port);
    } else {
        return false;
    }
    return port == to.port && host == to.host;
}

// The numeric form inet_ntop gives, so that addresses compare as text.
std::optional<std::string> canonical_host(const std::string& host) {
    unsigned char bytes[sizeof(in6_addr)] = {};
    char text[INET6_ADDRSTRLEN] = {};
    // One address can be spelled several ways: 0:0:0:0:0:0:0:1 parses as IPv6 and comes back as
    // ::1.
    for (const int family : {AF_INET, AF_INET6}) {
        if (::inet_pton(family, host.c_str(), bytes) == 1 &&
            ::inet_ntop(family, bytes, text, sizeof text) != nullptr) {
            return std::string(text);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ServerAddress> pmix_server_address(const std::string& uri) {
    const size_t scheme = uri.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    const size_t from =
        uri.rfind(';', scheme) == std::string::npos ? 0 : uri.rfind(';', scheme) + 1;
    const std::string kind = uri.substr(from, scheme - from);
    if (kind != "tcp4" && kind != "tcp6" && kind != "tcp") return std::nullopt;
    const std::string rest = uri.substr(scheme + 3);
    // The last colon, because an IPv6 host has its own: "[::1]:5000" splits at 5, and the brackets
    // come off before inet_pton sees the host.
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    std::string host = rest.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const std::string port_text = rest.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] =
        std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    if (error != std::errc() || end != port_text.data() + port_text.size() || port == 0 ||
        port > 65535) {
        return std::nullopt;
    }
    const auto canonical = canonical_host(host);
    if (!canonical) return std::nullopt;
    return ServerAddress{*canonical, static_cast<uint16_t>(port)};
}

void hurry_launcher_link() {
    const auto uri = server_uri();
    const auto server = uri ? pmix_server_address(*uri) : std::nullopt;
    if (!server) return;
    std::error_code failed;
    std::vector<int> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", failed)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec == std::errc()) {
            fds.push_back(fd);
        }
    }
    const int on = 1;
    // The listing's own descriptor is among those collected but is closed by now, so getsockopt
    // rejects it.
    for (const int fd : fds) {
        if (connected_to(fd, *server)) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
}

}  // namespace match
