// Threads that score the templates of the frames in flight. The driver
// submits each frame's plan; any thread may score any fitted template, since
// the plan gives its start state. The driver takes the scores in template
// order and, while the one it needs is not done, scores unclaimed ones
// itself, oldest first; with no worker threads that is plain serial order.
// With a learned ranking, whoever scores a frame's last template ranks the
// frame too, so the model runs beside the fits rather than after them. In a
// run that shows nothing between templates, that thread assembles and ranks
// the whole frame and formats its report line, so the driver only writes it:
// with many threads its serial work per frame is what bounds the run. A
// worker that finds nothing left to claim scores a second copy of a unit of
// the oldest frame (the one the driver shows next) still under way: when
// the thread that claimed it is kept off the processor, the copy lets the
// driver go on. Both copies give the same bits; the first to finish counts.
// The variant reaches the pool only as a ScoringVariant: its scoring call
// and its candidate count.
#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "driver/run_report.h"
#include "recognition/frame_assembly.h"
#include "recognition/frame_plan.h"
#include "recognition/frame_ranker.h"
#include "recognition/template_scoring.h"
#include "state/frame_record.h"
#include "state/lcg.h"
#include "state/rank_tables.h"

namespace match {

// Threads that score: the requested count, 0 meaning the hardware's.
inline int scoring_threads(int requested) {
    if (requested > 0) return requested;
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : static_cast<int>(hardware);
}

// A frame whose templates are being scored.
struct FrameJob {
    FramePlan plan;
    std::vector<TemplateScore> scores;  // one per fitted template, valid once done
    std::vector<uint8_t> done;          // under the pool's lock
    // The size of the unit claimed at each start, and whether a second copy
    // of it is under way; under the lock.
    std::vector<uint8_t> unit, doubled;
    int running = 0;      // scorings under way, under the lock
    size_t next = 0;      // first unclaimed, under the pool's lock
    size_t finished = 0;  // scores done, under the pool's lock
    bool ranked = false;  // ranking holds the model's order, under the lock
    ModelRanking ranking;
    int32_t column = 0;      // its place among the frames shown
    bool assembled = false;  // recognition (and line) hold the frame, under the lock
    FrameRecognition recognition;
    std::string line;  // its report line, when the pool formats them
};

// What a scoring thread keeps from one unit to the next.
struct ScoringSpace {
    FitWorkspace fit;
    RankTables tables;  // for the frames it assembles
};

// What the pool needs of a program's variant, as values.
struct ScoringVariant {
    GroupScores (*score)(const FramePlan& plan, const FrameContext& ctx, size_t k, size_t n,
                         FitWorkspace& ws);
    int candidates;
};

template <class Variant>
ScoringVariant scoring_variant() {
    return {&score_fitted<Variant>, Variant::kCandidates};
}

class ScoringPool {
  public:
    // Workers are started as submitted work calls for them (see submit), up
    // to `workers`: a short run pays for no threads it cannot keep busy.
    ScoringPool(const ScoringVariant& variant, const FrameContext& ctx, int workers);
    ~ScoringPool() { stop(); }

    // Frames submitted from now on are ranked by the model too.
    void rank_with(const FrameRanker* ranker, const FrameGeometry& geo) {
        ranker_ = ranker;
        geo_ = geo;
    }
    // Before the first submit: frames are assembled and ranked where their
    // last template is scored, and their report line formatted in `form`
    // (none: no line). Only for runs that draw nothing and read no keys
    // while a frame is assembled.
    void assemble_frames(const ReportForm* form) {
        assemble_ = true;
        form_ = form;
    }
    bool assembles() const { return assemble_; }
    ScoringPool(const ScoringPool&) = delete;
    ScoringPool& operator=(const ScoringPool&) = delete;

    void submit(std::shared_ptr<FrameJob> job);

    // Score k of the job. Meanwhile the caller scores unclaimed templates,
    // the oldest first, as the workers do; with no workers that is exactly
    // the serial order.
    const TemplateScore& wait(FrameJob& job, size_t k, ScoringSpace& ws);

    // The assembled frame (assemble_frames), the caller scoring meanwhile
    // as in wait.
    FrameRecognition& assembled(FrameJob& job, ScoringSpace& ws);

    // The model's ranking of a job whose scores the caller has all taken,
    // the caller scoring meanwhile.
    const ModelRanking& ranking(FrameJob& job, ScoringSpace& ws);

    // The driver is done with the oldest job.
    void retire();

    // Unclaimed work is dropped; running scores finish; the threads end.
    void stop();

  private:
    // Claimable units (pairs of fitted templates) not yet claimed; under the lock.
    size_t unclaimed_units() const;
    // Enough workers for `unclaimed` units, kUnitsPerWorker each, at most
    // the maximum. Only the driver calls this, so threads_ needs no lock.
    // Starts fewer when the system will not give more threads or memory:
    // the scores never depend on their number, and the driver scores too.
    void start_workers(size_t unclaimed);
    // The claimed unit at k of the job scored unlocked (a second copy when
    // doubling it), then, unless the other copy was first, its scores given
    // and marked done, and the frame assembled or ranked after its last.
    void score_unit(FrameJob& job, size_t k, size_t n, std::unique_lock<std::mutex>& lock,
                    ScoringSpace& ws);
    // A unit of the oldest job claimed, not done and not doubled: marked
    // doubled and scored again. False when there is none. Under the lock.
    bool double_straggler(std::unique_lock<std::mutex>& lock, ScoringSpace& ws);
    // Awaits `awaited` of the job until done() holds, scoring meanwhile.
    template <class Done>
    void await(FrameJob& job, size_t awaited, std::unique_lock<std::mutex>& lock, ScoringSpace& ws,
               Done&& done);
    // The oldest job with an unclaimed template; null when there is none or
    // the pool stops. Under the lock.
    FrameJob* open_job();
    // Claims the job's next template (the next group, when the fit runs
    // groups), scores it unlocked, marks it done.
    void run_one(FrameJob& job, std::unique_lock<std::mutex>& lock, ScoringSpace& ws);
    // The frame's outcome assembled from its scores and ranked by the model;
    // a frame that stops is never ranked (the driver stops there).
    void rank(FrameJob& job);
    // The frame assembled, ranked and its line formatted (assemble_frames).
    void assemble(FrameJob& job, RankTables& tables);
    void work(ScoringSpace& ws);

    static constexpr size_t kRanking = static_cast<size_t>(-1);   // awaited: the ranking
    static constexpr size_t kAssembly = static_cast<size_t>(-2);  // awaited: the assembly
    // Units a started worker should find waiting: starting a thread, its
    // stack and workspace costs about what a few fits do.
    static constexpr size_t kUnitsPerWorker = 4;
    ScoringVariant variant_;
    const FrameContext& ctx_;
    int max_workers_;
    const FrameRanker* ranker_ = nullptr;
    FrameGeometry geo_;
    bool assemble_ = false;
    const ReportForm* form_ = nullptr;
    std::mutex m_;
    std::condition_variable work_cv_, done_cv_;
    std::deque<std::shared_ptr<FrameJob>> jobs_;
    // Retired jobs whose losing copy of a doubled unit is still running.
    std::vector<std::shared_ptr<FrameJob>> retired_;
    size_t open_from_ = 0;  // jobs before it are claimed whole
    size_t unclaimed_ = 0;  // fitted templates not yet claimed, over all jobs
    struct Awaited {
        const FrameJob* job = nullptr;
        size_t k = 0;
    } awaited_;  // the score the driver sleeps for; only its end wakes it
    bool stopping_ = false;
    int idle_ = 0;  // workers asleep for want of work
    std::vector<std::unique_ptr<ScoringSpace>> spaces_;
    std::vector<std::thread> threads_;
};

}  // namespace match
