// Threads that score the templates of the frames in flight. The driver
// submits each frame's plan; any thread may score any fitted template, since
// the plan gives its start state. The driver takes the scores in template
// order and, while the one it needs is not done, scores unclaimed ones
// itself, oldest first; with no worker threads that is plain serial order.
// With a learned ranking, whoever scores a frame's last template ranks the
// frame too, so the model runs beside the fits rather than after them.
#pragma once

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/interruption.h"
#include "recognition/frame_assembly.h"
#include "recognition/frame_plan.h"
#include "recognition/frame_ranker.h"
#include "recognition/template_scoring.h"
#include "state/frame_record.h"
#include "state/lcg.h"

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
    size_t next = 0;                    // first unclaimed, under the pool's lock
    size_t finished = 0;                // scores done, under the pool's lock
    bool ranked = false;                // ranking holds the model's order, under the lock
    ModelRanking ranking;
};

template <class Variant>
class ScoringPool {
  public:
    // Workers are started as submitted work calls for them (see submit), up
    // to `workers`: a short run pays for no threads it cannot keep busy.
    ScoringPool(const FrameContext& ctx, int workers) : ctx_(ctx), max_workers_(workers) {
        threads_.reserve(static_cast<size_t>(workers));  // a started thread is never dropped
        spaces_.reserve(static_cast<size_t>(workers));
    }
    ~ScoringPool() { stop(); }

    // Frames submitted from now on are ranked by the model too.
    void rank_with(const FrameRanker* ranker, const FrameGeometry& geo) {
        ranker_ = ranker;
        geo_ = geo;
    }
    ScoringPool(const ScoringPool&) = delete;
    ScoringPool& operator=(const ScoringPool&) = delete;

    void submit(std::shared_ptr<FrameJob> job) {
        size_t unclaimed = 0;
        job->scores.resize(job->plan.fitted.size());
        job->done.assign(job->plan.fitted.size(), 0);
        {
            std::lock_guard lock(m_);
            jobs_.push_back(std::move(job));
            unclaimed = unclaimed_units();
        }
        start_workers(unclaimed);
        work_cv_.notify_all();
    }

    // Score k of the job. Meanwhile the caller scores unclaimed templates,
    // the oldest first, as the workers do; with no workers that is exactly
    // the serial order.
    const TemplateScore& wait(FrameJob& job, size_t k, FitWorkspace& ws) {
        std::unique_lock lock(m_);
        while (job.done[k] == 0) {
            if (std::shared_ptr<FrameJob> open = open_job()) {
                run_one(*open, lock, ws);
                continue;
            }
            awaited_ = {&job, k};
            done_cv_.wait(lock);
            awaited_ = {};
        }
        return job.scores[k];
    }

    // The model's ranking of a job whose scores the caller has all taken.
    const ModelRanking& ranking(FrameJob& job) {
        std::unique_lock lock(m_);
        if (job.plan.fitted.empty()) {  // no fit finishes it: ranked here
            lock.unlock();
            rank(job);
            lock.lock();
        }
        while (!job.ranked) {
            awaited_ = {&job, kRanking};
            done_cv_.wait(lock);
            awaited_ = {};
        }
        return job.ranking;
    }

    // The driver is done with the oldest job.
    void retire() {
        std::lock_guard lock(m_);
        jobs_.pop_front();
    }

    // Unclaimed work is dropped; running scores finish; the threads end.
    void stop() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
            jobs_.clear();
        }
        work_cv_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

  private:
    // Claimable units (pairs of fitted templates) not yet claimed; under the lock.
    size_t unclaimed_units() const {
        size_t templates = 0;
        for (const auto& job : jobs_) templates += job->plan.fitted.size() - job->next;
        return (templates + 1) / 2;
    }

    // Enough workers for `unclaimed` units, kUnitsPerWorker each, at most
    // the maximum. Only the driver calls this, so threads_ needs no lock.
    // Starts fewer when the system will not give more threads or memory:
    // the scores never depend on their number, and the driver scores too.
    void start_workers(size_t unclaimed) {
        const size_t wanted =
            std::min(static_cast<size_t>(max_workers_), unclaimed / kUnitsPerWorker);
        while (threads_.size() < wanted) {
            try {
                spaces_.push_back(std::make_unique<FitWorkspace>());
                threads_.push_back(thread_without_stop_signals<std::thread>(
                    [this, ws = spaces_.back().get()] { work(*ws); }));
            } catch (const std::system_error&) {
                max_workers_ = static_cast<int>(threads_.size());
                return;
            } catch (const std::bad_alloc&) {
                max_workers_ = static_cast<int>(threads_.size());
                return;
            }
        }
    }

    void compute(FrameJob& job, size_t k, FitWorkspace& ws) {
        const FramePlan& plan = job.plan;
        job.scores[k] =
            score_template<Variant>(plan.samples, ctx_, plan.fitted[k], plan.start_of(k), ws);
    }

    // Templates k and k + 1, fitted side by side.
    void compute_pair(FrameJob& job, size_t k, FitWorkspace& ws) {
        const FramePlan& plan = job.plan;
        const auto scores =
            score_template_pair<Variant>(plan.samples, ctx_, {plan.fitted[k], plan.fitted[k + 1]},
                                         {plan.start_of(k), plan.start_of(k + 1)}, ws);
        job.scores[k] = scores[0];
        job.scores[k + 1] = scores[1];
    }

    // The oldest job with an unclaimed template; null when there is none.
    std::shared_ptr<FrameJob> open_job() const {
        for (const auto& job : jobs_)
            if (job->next < job->plan.fitted.size()) return job;
        return nullptr;
    }

    // Claims the job's next template (the next two, when the fit runs
    // pairs), scores it unlocked, marks it done.
    void run_one(FrameJob& job, std::unique_lock<std::mutex>& lock, FitWorkspace& ws) {
        const size_t k = job.next;
        const size_t count = fits_in_pairs(ctx_, ws) && k + 1 < job.plan.fitted.size() ? 2 : 1;
        job.next += count;
        lock.unlock();
        if (count == 2)
            compute_pair(job, k, ws);
        else
            compute(job, k, ws);
        lock.lock();
        for (size_t i = k; i < k + count; ++i) job.done[i] = 1;
        job.finished += count;
        if (awaited_.job == &job && awaited_.k >= k && awaited_.k < k + count)
            done_cv_.notify_one();
        if (ranker_ != nullptr && job.finished == job.plan.fitted.size()) {
            lock.unlock();
            rank(job);
            lock.lock();
        }
    }

    // The frame's outcome assembled from its scores and ranked by the model;
    // a frame that stops is never ranked (the driver stops there).
    void rank(FrameJob& job) {
        FrameRecognition r = collect_templates(
            job.plan, *ctx_.templates,
            [&](size_t i) -> const TemplateScore& { return job.scores[i]; }, NoSteps{});
        if (!r.stop)
            rank_by_ranker(*ranker_, job.plan.samples, geo_, Variant::kCandidates, r.outcome);
        std::lock_guard lock(m_);
        job.ranking = {std::move(r.outcome.candidates), std::move(r.outcome.probabilities)};
        job.ranked = true;
        if (awaited_.job == &job && awaited_.k == kRanking) done_cv_.notify_one();
    }

    void work(FitWorkspace& ws) {
        std::unique_lock lock(m_);
        for (;;) {
            std::shared_ptr<FrameJob> job;
            work_cv_.wait(lock, [&] { return stopping_ || (job = open_job()) != nullptr; });
            if (stopping_) return;
            run_one(*job, lock, ws);
        }
    }

    static constexpr size_t kRanking = static_cast<size_t>(-1);  // awaited: the ranking
    // Units a started worker should find waiting: starting a thread, its
    // stack and workspace costs about what a few fits do.
    static constexpr size_t kUnitsPerWorker = 4;
    const FrameContext& ctx_;
    int max_workers_;
    const FrameRanker* ranker_ = nullptr;
    FrameGeometry geo_;
    std::mutex m_;
    std::condition_variable work_cv_, done_cv_;
    std::deque<std::shared_ptr<FrameJob>> jobs_;
    struct Awaited {
        const FrameJob* job = nullptr;
        size_t k = 0;
    } awaited_;  // the score the driver sleeps for; only its end wakes it
    bool stopping_ = false;
    std::vector<std::unique_ptr<FitWorkspace>> spaces_;
    std::vector<std::thread> threads_;
};

}  // namespace match
