/*
 * Starts and ends MPI, works out how many processes share the host, and moves byte messages
 * between ranks. Receiving goes through poll(), which probes before it receives, and wait_for()
 * repeats that with sleeps between. Sending goes through an Outbox, which owns each buffer until
 * MPI has done with it, or through the blocking send_now(). Pending sends must be flushed before
 * the MpiSession ends, since waiting on them needs MPI running.
 */
#include "cluster/mpi_channel.h"

#include <mpi.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "cluster/launcher_link.h"
#include "cluster/mpi_defaults.h"

namespace match {

struct Outbox::Pending {
    std::vector<uint8_t> bytes;
    MPI_Request request = MPI_REQUEST_NULL;
};

MpiSession::MpiSession(int& argc, char**& argv) {
    set_mca_defaults();
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    hurry_launcher_link();
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &size_);
    // Open MPI's launcher tells every process; otherwise every process
    // (none told) splits the world by shared memory, a communicator's
    // creation that costs each process tens of milliseconds.
    if (const char* told = std::getenv("OMPI_COMM_WORLD_LOCAL_SIZE")) {
        on_host_ = told_processes_on_host(told, size_);
        return;
    }
    MPI_Comm host = MPI_COMM_NULL;
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, rank_, MPI_INFO_NULL, &host);
    MPI_Comm_size(host, &on_host_);
    MPI_Comm_free(&host);
}

// The whole text must be a number in range: with size 8, "4" gives 4, while "4x", "0" and "12"
// give 1, and threads() then counts this process as alone on the host.
int told_processes_on_host(std::string_view value, int size) {
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || n < 1 || n > size) return 1;
    return n;
}

int MpiSession::threads(int requested) const {
    if (requested > 0) return requested;
    const unsigned hardware = std::thread::hardware_concurrency();
    // With 16 hardware threads and 4 processes each gets 4. The outer max lifts a quotient of 0 to
    // 1, as for 8 threads among 12 processes, or when the hardware count is unknown and reported
    // as 0.
    return std::max(1, static_cast<int>(hardware) / std::max(1, on_host_));
}

MpiSession::~MpiSession() {
    MPI_Finalize();
}

std::string process_name(int rank) {
    char name[MPI_MAX_PROCESSOR_NAME] = {};
    int length = 0;
    MPI_Get_processor_name(name, &length);
    return "host " + std::string(name, static_cast<size_t>(length)) + " (process " +
           std::to_string(rank) + ")";
}

std::optional<Message> poll(std::optional<int> source, std::initializer_list<Tag> tags) {
    // Tags are tried in the order listed, so an earlier one wins when several messages wait.
    for (const Tag tag : tags) {
        int flag = 0;
        MPI_Status status;
        MPI_Iprobe(source ? *source : MPI_ANY_SOURCE, static_cast<int>(tag), MPI_COMM_WORLD, &flag,
                   &status);
        if (flag == 0) continue;
        int count = 0;
        MPI_Get_count(&status, MPI_BYTE, &count);
        Message m;
        m.source = status.MPI_SOURCE;
        m.tag = tag;
        m.bytes.resize(static_cast<size_t>(count));
        // Source and tag are those of the probe, so with one thread receiving, this takes the very
        // message whose size was just measured.
        MPI_Recv(m.bytes.data(), count, MPI_BYTE, status.MPI_SOURCE, static_cast<int>(tag),
                 MPI_COMM_WORLD, MPI_STATUS_IGNORE);
        return m;
    }
    return std::nullopt;
}

Message wait_for(std::optional<int> source, std::initializer_list<Tag> tags) {
    for (;;) {
        if (auto m = poll(source, tags)) return std::move(*m);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

Outbox::Outbox() : pending_(std::make_unique<std::list<Pending>>()) {}

Outbox::~Outbox() {
    flush();
}

void Outbox::send(int rank, Tag tag, std::vector<uint8_t> bytes) {
    // MPI still uses the buffer and the request after send() returns; list nodes stay put while
    // others come and go, so both addresses hold.
    Pending& p = pending_->emplace_back();
    p.bytes = std::move(bytes);
    MPI_Isend(p.bytes.data(), static_cast<int>(p.bytes.size()), MPI_BYTE, rank,
              static_cast<int>(tag), MPI_COMM_WORLD, &p.request);
}

void Outbox::tidy() {
    for (auto it = pending_->begin(); it != pending_->end();) {
        int done = 0;
        MPI_Test(&it->request, &done, MPI_STATUS_IGNORE);
        it = done != 0 ? pending_->erase(it) : std::next(it);
    }
}

void Outbox::flush() {
    for (Pending& p : *pending_) MPI_Wait(&p.request, MPI_STATUS_IGNORE);
    pending_->clear();
}

void send_now(int rank, Tag tag, const std::vector<uint8_t>& bytes) {
    MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, rank, static_cast<int>(tag),
             MPI_COMM_WORLD);
}

void send_to_others(const MpiSession& mpi, Tag tag, const std::vector<uint8_t>& bytes) {
    Outbox outbox;
    // Starts at 1 because the sender is rank 0; each send owns a separate copy of the bytes.
    for (int r = 1; r < mpi.size(); ++r) outbox.send(r, tag, bytes);
    outbox.flush();
}

}  // namespace match
