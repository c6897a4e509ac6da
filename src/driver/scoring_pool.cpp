/*
 * Shares the fitting of templates between worker threads and the driver. Submitted jobs queue in
 * order, threads claim groups of templates from the oldest open job, and each group is scored with
 * the lock released and its results stored with it held. Whichever thread stores a frame's last
 * score also assembles or ranks it when the pool is set up for that. One mutex guards the queue,
 * the claim marks and the counters. The driver sleeps on its own condition variable and records
 * what it awaits, so that only that result wakes it.
 */
#include "driver/scoring_pool.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "platform/interruption.h"

namespace match {

ScoringPool::ScoringPool(const ScoringVariant& variant, const FrameContext& ctx, int workers)
    : variant_(variant), ctx_(ctx), max_workers_(workers) {
    threads_.reserve(static_cast<size_t>(workers));  // a started thread is never dropped
    spaces_.reserve(static_cast<size_t>(workers));
}

void ScoringPool::submit(std::shared_ptr<FrameJob> job) {
    size_t unclaimed = 0;
    bool wake = false;
    // The arrays are sized before the job is queued, while no other thread can see it, so this
    // needs no lock.
    job->scores.resize(job->plan.fitted.size());
    job->done.assign(job->plan.fitted.size(), 0);
    job->unit.assign(job->plan.fitted.size(), 0);
    job->doubled.assign(job->plan.fitted.size(), 0);
    {
        std::lock_guard lock(m_);
        unclaimed_ += job->plan.fitted.size();
        jobs_.push_back(std::move(job));
        unclaimed = unclaimed_units();
        wake = idle_ > 0;
    }
    start_workers(unclaimed);
    // One sleeper is enough: each thread that claims work wakes the next
    // while work is left (run_one), so the driver pays for one wake a frame.
    if (wake) work_cv_.notify_one();
}

// The condition is tested again after each unit scored, since run_one lets go of the lock and
// another thread may have delivered the result meanwhile. What is awaited is recorded under the
// same lock that the sleep releases, so a thread finishing it cannot slip in between and leave the
// driver asleep.
template <class Done>
void ScoringPool::await(FrameJob& job, size_t awaited, std::unique_lock<std::mutex>& lock,
                        ScoringSpace& ws, Done&& done) {
    while (!done()) {
        if (FrameJob* open = open_job()) {
            run_one(*open, lock, ws);
            continue;
        }
        awaited_ = {&job, awaited};
        done_cv_.wait(lock);
        awaited_ = {};
    }
}

const TemplateScore& ScoringPool::wait(FrameJob& job, size_t k, ScoringSpace& ws) {
    std::unique_lock lock(m_);
    await(job, k, lock, ws, [&] { return job.done[k] != 0; });
    return job.scores[k];
}

FrameRecognition& ScoringPool::assembled(FrameJob& job, ScoringSpace& ws) {
    std::unique_lock lock(m_);
    if (job.plan.fitted.empty()) {  // no fit finishes it: assembled here
        // assemble takes the mutex itself to publish its result, so calling it with the lock held
        // would deadlock.
        lock.unlock();
        assemble(job, ws.tables);
        lock.lock();
    }
    await(job, kAssembly, lock, ws, [&] { return job.assembled; });
    return job.recognition;
}

const ModelRanking& ScoringPool::ranking(FrameJob& job, ScoringSpace& ws) {
    std::unique_lock lock(m_);
    if (job.plan.fitted.empty()) {  // no fit finishes it: ranked here
        lock.unlock();
        rank(job);
        lock.lock();
    }
    await(job, kRanking, lock, ws, [&] { return job.ranked; });
    return job.ranking;
}

void ScoringPool::retire() {
    std::lock_guard lock(m_);
    // A second copy may still be reading the plan, so the job moves to retired_ and lives until
    // that scoring returns.
    if (jobs_.front()->running > 0) retired_.push_back(std::move(jobs_.front()));
    jobs_.pop_front();
    // open_from_ is an index into jobs_, so it moves down with the entries when the front one
    // goes.
    if (open_from_ > 0) --open_from_;
}

// The threads end first: a score still running holds its job by reference.
void ScoringPool::stop() {
    {
        std::lock_guard lock(m_);
        stopping_ = true;
    }
    // The flag was set under the lock, so a worker either sees it before sleeping or gets this
    // wake. The joins run unlocked because workers need the mutex to finish.
    work_cv_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    std::lock_guard lock(m_);
    jobs_.clear();
    retired_.clear();
    open_from_ = 0;
    unclaimed_ = 0;
}

size_t ScoringPool::unclaimed_units() const {
    // Rounded up, so 5 templates count as 3 units.
    return (unclaimed_ + 1) / 2;
}

void ScoringPool::start_workers(size_t unclaimed) {
    // With 4 units per worker, 3 units start no thread, 7 start one and 40 start ten if the
    // maximum allows. Threads already running count towards the number.
    const size_t wanted = std::min(static_cast<size_t>(max_workers_), unclaimed / kUnitsPerWorker);
    while (threads_.size() < wanted) {
        try {
            spaces_.push_back(std::make_unique<ScoringSpace>());
            threads_.push_back(thread_without_stop_signals<std::thread>(
                [this, ws = spaces_.back().get()] { work(*ws); }));
        } catch (const std::system_error&) {
            // Lowering the maximum to the threads that did start keeps later submits from trying
            // again.
            max_workers_ = static_cast<int>(threads_.size());
            return;
        } catch (const std::bad_alloc&) {
            max_workers_ = static_cast<int>(threads_.size());
            return;
        }
    }
}

// Jobs are claimed in the order they came: every job before open_from_ is
// claimed whole, so the search starts there and moves it on.
FrameJob* ScoringPool::open_job() {
    if (stopping_) return nullptr;
    for (; open_from_ < jobs_.size(); ++open_from_) {
        FrameJob& job = *jobs_[open_from_];
        if (job.next < job.plan.fitted.size()) return &job;
    }
    return nullptr;
}

void ScoringPool::run_one(FrameJob& job, std::unique_lock<std::mutex>& lock, ScoringSpace& ws) {
    const size_t k = job.next;
    // The last group of a frame may be shorter than the rest.
    const size_t count = std::min(fit_group_size(ctx_, ws.fit), job.plan.fitted.size() - k);
    job.next += count;
    // The size is stored only at the unit's first index, which is what double_straggler steps by.
    job.unit[k] = static_cast<uint8_t>(count);
    unclaimed_ -= count;
    if (idle_ > 0 && open_job() != nullptr) work_cv_.notify_one();
    score_unit(job, k, count, lock, ws);
}

bool ScoringPool::double_straggler(std::unique_lock<std::mutex>& lock, ScoringSpace& ws) {
    if (stopping_ || jobs_.empty()) return false;
    FrameJob& job = *jobs_.front();
    // Five templates in groups of two give units at 0, 2 and 4 with sizes 2, 2 and 1. Stopping at
    // job.next matters: an unclaimed entry has size 0 and the step would never advance.
    for (size_t k = 0; k < job.next; k += job.unit[k]) {
        if (job.done[k] != 0 || job.doubled[k] != 0) continue;
        // The mark is never cleared, so a unit is scored twice at most.
        job.doubled[k] = 1;
        score_unit(job, k, job.unit[k], lock, ws);
        return true;
    }
    return false;
}

void ScoringPool::score_unit(FrameJob& job, size_t k, size_t count,
                             std::unique_lock<std::mutex>& lock, ScoringSpace& ws) {
    // Counted before the lock is released, so that retire sees the scoring and keeps the job
    // alive.
    ++job.running;
    lock.unlock();
    GroupScores scores = variant_.score(job.plan, ctx_, k, count, ws.fit);
    lock.lock();
    if (--job.running == 0 && !retired_.empty()) {
        // A retired job is let go by its last scoring; its end waits for the lock's release.
        const auto at = std::find_if(retired_.begin(), retired_.end(),
                                     [&](const auto& r) { return r.get() == &job; });
        if (at != retired_.end()) {
            // The reference is moved out so that the job is destroyed with the mutex free. After
            // the reset job may dangle, hence the return without touching it.
            std::shared_ptr<FrameJob> gone = std::move(*at);
            retired_.erase(at);
            lock.unlock();
            gone.reset();
            lock.lock();
            return;
        }
    }
    // The late result is thrown away, not stored again, because another thread may already be
    // reading these scores without the lock.
    if (job.done[k] != 0) return;  // the other copy was first
    for (size_t i = 0; i < count; ++i) {
        job.scores[k + i] = std::move(scores[i]);
        job.done[k + i] = 1;
    }
    job.finished += count;
    if (awaited_.job == &job && awaited_.k >= k && awaited_.k < k + count) done_cv_.notify_one();
    // Only the thread whose unit completes the count gets past this, so a frame is assembled or
    // ranked once.
    if (job.finished < job.plan.fitted.size()) return;
    if (assemble_) {
        lock.unlock();
        assemble(job, ws.tables);
        lock.lock();
    } else if (ranker_ != nullptr) {
        lock.unlock();
        rank(job);
        lock.lock();
    }
}

void ScoringPool::rank(FrameJob& job) {
    // The scores are read without the lock: all are done by now, and a late second copy does not
    // write to them.
    FrameRecognition r = collect_templates(
        job.plan, *ctx_.templates, [&](size_t i) -> const TemplateScore& { return job.scores[i]; },
        NoSteps{});
    if (!r.stop) rank_by_ranker(*ranker_, job.plan.samples, geo_, variant_.candidates, r.outcome);
    std::lock_guard lock(m_);
    job.ranking = {std::move(r.outcome.candidates), std::move(r.outcome.probabilities)};
    job.ranked = true;
    if (awaited_.job == &job && awaited_.k == kRanking) done_cv_.notify_one();
}

void ScoringPool::assemble(FrameJob& job, RankTables& tables) {
    FrameRecognition r = collect_templates(
        job.plan, *ctx_.templates, [&](size_t i) -> const TemplateScore& { return job.scores[i]; },
        NoSteps{});
    if (!r.stop) {
        rank_frame(r.outcome, tables, ctx_.weights, variant_.candidates);
        // The model reads only the templates' outcomes, which the ranking
        // leaves as they are: the same candidates as ranking them first.
        if (ranker_ != nullptr)
            rank_by_ranker(*ranker_, job.plan.samples, geo_, variant_.candidates, r.outcome);
        r.outcome.column = job.column;
        if (form_ != nullptr) job.line = frame_line(r.outcome, *form_);
    }
    // The line was written before the flag is set under the lock, so a driver that finds assembled
    // true also finds the line complete.
    std::lock_guard lock(m_);
    job.recognition = std::move(r);
    job.assembled = true;
    if (awaited_.job == &job && awaited_.k == kAssembly) done_cv_.notify_one();
}

void ScoringPool::work(ScoringSpace& ws) {
    std::unique_lock lock(m_);
    for (;;) {
        FrameJob* job = nullptr;
        ++idle_;
        // The predicate leaves the job it found in job, and the lock stays held until run_one has
        // claimed from it, so no other thread can take that work first.
        work_cv_.wait(lock, [&] { return stopping_ || (job = open_job()) != nullptr; });
        --idle_;
        if (stopping_) return;
        run_one(*job, lock, ws);
        // Nothing left to claim: a copy of a unit the driver waits on.
        while (open_job() == nullptr && double_straggler(lock, ws)) {
        }
    }
}

}  // namespace match
