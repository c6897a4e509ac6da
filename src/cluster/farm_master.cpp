#include "cluster/farm_master.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cluster/chunk_scoring.h"
#include "cluster/chunk_sizing.h"
#include "cluster/frame_pass.h"
#include "cluster/frames_digest.h"
#include "cluster/local_worker.h"
#include "cluster/mpi_channel.h"
#include "cluster/ordered_output.h"
#include "cluster/run_setup.h"
#include "display/results_table.h"
#include "driver/options.h"
#include "driver/run_inputs.h"
#include "driver/run_report.h"
#include "driver/run_session.h"
#include "driver/run_stop.h"
#include "driver/run_text.h"
#include "driver/screen_output.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "state/messages.h"

namespace match {
namespace {

constexpr int kChunksAhead = 2;  // per process
// Chunks per process dealt and not yet written. A chunk waits to be written
// until every chunk before it is back; at two chunks ahead each, a window of
// four per process ran dry behind one slow chunk (every process idle until
// it came), eight does not.
constexpr uint64_t kWindowPerProcess = 8;
// How long the first process waits for its own results before it polls the
// others again; its own wake it at once.
constexpr std::chrono::microseconds kIdleWait{1000};

template <class Variant>
class FarmMaster {
  public:
    FarmMaster(const Options& options, std::vector<const char*> args, const MpiSession& mpi)
        : session_(options, std::move(args), !options.batch),  // batch leaves the terminal alone
          mpi_(mpi) {}

    int execute() {
        const int status = finish(run_to_end([this] {
            start();
            farm();
        }));
        release(status);
        return status;
    }

  private:
    // One process of the farm; slot r is process r, slot 0 this one.
    struct Slot {
        int threads = 1;
        int out = 0;  // chunks dealt and not yet back
    };

    void start() {
        session_.start_screen(DisplayBackend::none, Variant::kProgram);
        session_.open(Variant::kCandidates, Variant::kProgram, Variant::kWaitEveryFrame);
        if (Variant::kWaitEveryFrame) show_separator(graphics_);
        share_setup();
        greet();
        library_ = std::make_unique<TemplateLibrary>(in_.records);
        output_ = std::make_unique<OrderedOutput<Variant>>(options_, *library_, report_,
                                                           characters_, graphics_, screen_);
        scorer_ = std::make_unique<ChunkScorer<Variant>>(setup_, ::fileno(in_.img_file.get()),
                                                         slots_[0].threads, process_name(0));
        local_ = std::make_unique<LocalWorker>(
            [&scorer = *scorer_](const Chunk& chunk, std::span<const FramePlan> plans) {
                return scorer.score(chunk, plans);
            });
    }

    // Every process reads the frames by offset: the file must be a regular one.
    uint64_t frames_file_size() const {
        struct stat st {};
        if (::fstat(::fileno(in_.img_file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
            throw failure(msg::frames_not_regular(in_.image_path));
        }
        return static_cast<uint64_t>(st.st_size);
    }

    void share_setup() {
        setup_.go = true;
        setup_.program = Variant::kProgram;
        setup_.records = in_.records;
        setup_.SearchFactor = in_.SearchFactor;
        setup_.geo = in_.geo;
        setup_.weights = options_.weights;
        setup_.path = options_.path;
        setup_.image_path = in_.image_path;
        setup_.image_bytes = frames_file_size();
        const auto digest = frames_file_digest(::fileno(in_.img_file.get()));
        if (!digest) throw failure(msg::cannot_read_frames(in_.image_path, std::strerror(errno)));
        setup_.image_digest = *digest;
        setup_.origin = process_name(0);
        if (session_.ranker) {
            setup_.ranked = true;
            setup_.model = session_.ranker->model;
            setup_.character_of = session_.ranker->character_of;
            setup_.set = session_.ranker->set;
        }
        const std::vector<uint8_t> bytes = encode_setup(setup_);
        for (int r = 1; r < mpi_.size(); ++r) outbox_.send(r, Tag::setup, bytes);
        shared_ = true;
    }

    // Every process answers with its threads or why it cannot take part;
    // the first such reason, by process, ends the run.
    void greet() {
        slots_.assign(static_cast<size_t>(mpi_.size()), Slot{});
        slots_[0].threads = mpi_.threads(options_.threads);
        std::string error;
        for (int r = 1; r < mpi_.size(); ++r) {
            WorkerHello hello;
            if (!decode_hello(wait_for(r, {Tag::hello}).bytes, hello)) {
                hello = {1, msg::unreadable_answer(r)};
            }
            slots_[static_cast<size_t>(r)].threads = hello.threads;
            if (error.empty()) error = hello.error;
        }
        if (!error.empty()) throw failure(error);
    }

    void farm() {
        FramePass<Variant> pass(in_.img_file.get(), in_.image_path, in_.geo, library_->records(),
                                options_.path, in_.seed);
        const int64_t total = static_cast<int64_t>(setup_.image_bytes / in_.geo.frame_bytes());
        int all_threads = 0;
        for (const Slot& s : slots_) all_threads += s.threads;
        const uint64_t window = kWindowPerProcess * slots_.size();
        for (;;) {
            while (!pass.over() && dealt_ - written_ < window) {
                const size_t slot = idlest_slot();
                if (slots_[slot].out >= kChunksAhead) break;
                const ChunkLimits limits =
                    chunk_limits(total - pass.frames_read(), slots_[slot].threads, all_threads);
                DealtChunk dealt = pass.next(dealt_, limits, slot == 0 || output_->draws());
                if (dealt.chunk.frames.empty()) break;
                deal(slot, std::move(dealt));
            }
            gather(kIdleWait);
            write_ready();
            if (pass.over() && written_ == dealt_) {
                if (pass.stop()) throw *pass.stop();
                return;
            }
            if (Keyboard::interrupted()) throw RunStop{255, RunEnd::abort, {}};
        }
    }

    size_t idlest_slot() const {
        size_t best = 0;
        for (size_t s = 1; s < slots_.size(); ++s)
            if (slots_[s].out < slots_[best].out) best = s;
        return best;
    }

    // The plans go with a chunk of this process's own, and wait for the
    // results when the screen draws them.
    void deal(size_t slot, DealtChunk dealt) {
        ++dealt_;
        ++slots_[slot].out;
        auto plans = std::make_shared<const std::vector<FramePlan>>(std::move(dealt.plans));
        if (output_->draws()) plans_.emplace(dealt.chunk.seq, plans);
        if (slot == 0) {
            local_->give(std::move(dealt.chunk), std::move(plans));
        } else {
            outbox_.send(static_cast<int>(slot), Tag::chunk, encode_chunk(dealt.chunk));
        }
    }

    // Takes every result that has come, waiting up to `wait` for this
    // process's own when none has.
    void gather(std::chrono::microseconds wait) {
        bool any = false;
        while (auto m = poll(std::nullopt, {Tag::results})) {
            --slots_[static_cast<size_t>(m->source)].out;
            ChunkResults r;
            if (!decode_results(m->bytes, r)) {
                throw failure(msg::unreadable_results(m->source));
            }
            arrived_.emplace(r.seq, std::move(r));
            any = true;
        }
        outbox_.tidy();
        if (auto r = local_->take(any ? std::chrono::microseconds(0) : wait)) {
            --slots_[0].out;
            arrived_.emplace(r->seq, std::move(*r));
        }
    }

    void write_ready() {
        for (auto it = arrived_.find(written_); it != arrived_.end();
             it = arrived_.find(written_)) {
            ChunkResults r = std::move(it->second);
            arrived_.erase(it);
            std::shared_ptr<const std::vector<FramePlan>> plans;
            if (const auto p = plans_.find(written_); p != plans_.end()) {
                plans = std::move(p->second);
                plans_.erase(p);
            }
            ++written_;
            if (plans && plans->size() != r.frames.size()) {
                throw failure(msg::results_do_not_match(r.seq));
            }
            for (size_t e = 0; e < r.frames.size(); ++e)
                output_->write(r.frames[e], plans ? &(*plans)[e] : nullptr);
        }
    }

    int finish(const RunStop& stop) {
        const int64_t shown = output_ ? output_->frames_shown() : 0;
        return session_.close(stop, shown, Variant::kWaitEveryFrame);
    }

    // Every other process ends with our status: before the setup by a setup
    // that says so; after it once its chunks are back.
    void release(int status) {
        if (!shared_) {
            RunSetup none;
            none.status = status;
            send_to_others(mpi_, Tag::setup, encode_setup(none));
            return;
        }
        local_.reset();
        for (size_t s = 1; s < slots_.size(); ++s) {
            while (slots_[s].out > 0) {
                wait_for(static_cast<int>(s), {Tag::results});
                --slots_[s].out;
            }
        }
        for (int r = 1; r < mpi_.size(); ++r) outbox_.send(r, Tag::end, encode_status(status));
        outbox_.flush();
    }

    RunSession session_;
    const Options& options_ = session_.options;
    Graphics& graphics_ = session_.graphics;
    ScreenOutput& screen_ = session_.screen;
    RunInputs& in_ = session_.in;
    RunReport& report_ = session_.report;
    RunCharacters& characters_ = session_.characters;
    const MpiSession& mpi_;
    RunSetup setup_;
    bool shared_ = false;
    std::vector<Slot> slots_;
    std::unique_ptr<TemplateLibrary> library_;
    std::unique_ptr<OrderedOutput<Variant>> output_;
    std::unique_ptr<ChunkScorer<Variant>> scorer_;
    std::unique_ptr<LocalWorker> local_;
    Outbox outbox_;
    uint64_t dealt_ = 0, written_ = 0;
    std::map<uint64_t, ChunkResults> arrived_;
    std::map<uint64_t, std::shared_ptr<const std::vector<FramePlan>>> plans_;  // by chunk, to draw
};

}  // namespace

template <class Variant>
int run_master(const Options& options, std::vector<const char*> args, const MpiSession& mpi) {
    return FarmMaster<Variant>(options, std::move(args), mpi).execute();
}

template int run_master<SingleScale>(const Options&, std::vector<const char*>, const MpiSession&);
template int run_master<PerAxis>(const Options&, std::vector<const char*>, const MpiSession&);

}  // namespace match
