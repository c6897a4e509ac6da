/*
 * Runs a worker's side of the exchange with rank 0: one setup in, one hello out, then chunks in
 * and results out until the end message brings the exit status. The frames file is compared by
 * size and then by digest before any chunk is scored. A worker that finds a problem still says
 * hello and stays in the loop, because rank 0 waits for an answer from each process before it ends
 * the run.
 */
#include "cluster/farm_worker.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cluster/chunk_scoring.h"
#include "cluster/frames_digest.h"
#include "cluster/mpi_channel.h"
#include "cluster/run_setup.h"
#include "driver/options.h"
#include "driver/run_inputs.h"
#include "state/messages.h"

namespace match {
namespace {

// Why this process cannot read the frames the first one reads; none when it can.
std::optional<RunStop> frames_file_problem(const RunSetup& setup, std::FILE* file,
                                           const std::string& here) {
    if (file == nullptr) return failure(msg::cannot_open_frames_on(setup.image_path, here));
    struct stat st {};
    if (::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) != setup.image_bytes) {
        // st starts zeroed, so a failed fstat is reported as not a regular file too.
        const std::string size_here = S_ISREG(st.st_mode) ? std::to_string(st.st_size) + " bytes"
                                                          : std::string("not a regular file");
        return failure(msg::frames_differ_in_size(setup.image_path, setup.image_bytes, setup.origin,
                                                  size_here, here));
    }
    // Reading the whole file is left until the cheap size check has passed.
    const std::optional<uint64_t> digest = frames_file_digest(::fileno(file));
    if (!digest) {
        return failure(
            msg::cannot_read_frames(setup.image_path + " on " + here, std::strerror(errno)));
    }
    if (*digest != setup.image_digest) {
        return failure(msg::frames_differ_in_content(setup.image_path, setup.origin, here));
    }
    return std::nullopt;
}

}  // namespace

template <class Variant>
int run_worker(const Options& options, const MpiSession& mpi) {
    const int rank = mpi.rank();
    const Message first = wait_for(0, {Tag::setup});
    RunSetup setup;
    if (!decode_setup(first.bytes, setup)) return 255;
    if (!setup.go) return setup.status;

    const std::string here = process_name(rank);
    const File file(std::fopen(setup.image_path.c_str(), "rb"));
    WorkerHello hello;
    hello.threads = mpi.threads(options.threads);
    if (setup.program != Variant::kProgram) {
        hello.error = msg::programs_differ(here, Variant::kProgram, setup.origin, setup.program);
    } else if (auto problem = frames_file_problem(setup, file.get(), here)) {
        hello.error = problem->message;
    }
    // Sent with or without an error; rank 0 collects the hellos in rank order and would block on a
    // missing one.
    send_now(0, Tag::hello, encode_hello(hello));

    std::optional<ChunkScorer<Variant>> scorer;
    // The scorer reads through file's descriptor; file is declared earlier and so outlives it.
    // After an error there is no scorer, and the loop below normally sees only the end message.
    if (hello.error.empty()) scorer.emplace(setup, ::fileno(file.get()), hello.threads, here);
    // Results go without waiting for the first process to take them, so the
    // next chunk, already here, starts at once.
    Outbox outbox;
    for (;;) {
        Message m = wait_for(0, {Tag::chunk, Tag::end});
        // Rank 0 sends the end only after receiving the results of every chunk dealt here, so no
        // results are still on their way.
        if (m.tag == Tag::end) return decode_status(m.bytes);
        Chunk chunk;
        if (!scorer || !decode_chunk(m.bytes, chunk)) return 255;
        outbox.send(0, Tag::results, encode_results(scorer->score(chunk)));
        outbox.tidy();
    }
}

template int run_worker<SingleScale>(const Options&, const MpiSession&);
template int run_worker<PerAxis>(const Options&, const MpiSession&);

}  // namespace match
