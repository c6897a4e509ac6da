// This process's connection to the launcher's daemon on its machine (the
// PMIx server that mpirun or the batch system runs), over which MPI_Init and
// MPI_Finalize exchange a few small requests. The PMIx client leaves Nagle's
// algorithm on for it, so a request written behind one not yet acknowledged
// waits out the daemon's delayed acknowledgement, about 40 ms, in every
// process's MPI_Finalize. Turning Nagle off changes no byte and no order of
// what goes over it, only when it leaves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace match {

struct ServerAddress {
    std::string host;  // numeric, IPv4 or IPv6
    uint16_t port = 0;
};

// The TCP address in a PMIx server URI ("id;tcp4://127.0.0.1:5000",
// "id;tcp6://[::1]:5000"); none when it names no such address.
std::optional<ServerAddress> pmix_server_address(const std::string& uri);

// Turns Nagle's algorithm off on every TCP connection of this process to
// the server that PMIX_SERVER_URI* names, after MPI_Init. Does nothing when
// none is named or none is connected.
void hurry_launcher_link();

}  // namespace match
