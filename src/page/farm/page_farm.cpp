/*
 * Deals a run's pages out in chunks and hands the readings back in run order. The factory from
 * PageFarm::maker builds the Dealer, which sends the setup, waits for a hello from each other
 * process and only then starts its own reading thread. After that each read() deals, gathers and
 * returns one page, while results that come early wait in arrived_. release() has to follow,
 * because the other processes sit in run_page_worker until a message ends them. The mutex guards
 * only the queues between the reading thread and the dealer; the dealer's counters are touched by
 * its caller alone.
 */
#include "page/farm/page_farm.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cluster/run_setup.h"
#include "image/pdf_pages.h"
#include "page/farm/page_costs.h"
#include "page/farm/page_images.h"
#include "page/farm/page_wire.h"
#include "page/farm/shared_files.h"
#include "page/session/page_session.h"
#include "platform/interruption.h"
#include "platform/standard_descriptors.h"

namespace match {
namespace {

// With two, a process that finishes a chunk finds the next one already dealt and need not idle
// until the first process deals again.
constexpr int kChunksAhead = 2;  // per process
// Pages dealt and not yet taken by the run, per thread of the run: they
// wait, read, for the pages before them.
constexpr size_t kWindowPerThread = 4;
// How long the first process waits for its own pages before it polls the
// others again; its own wake it at once.
constexpr std::chrono::microseconds kIdleWait{1000};

// A page as it came back.
struct Outcome {
    PageEnd end = PageEnd::read;
    std::string message;
    std::optional<PageReading> reading;
};

// Turns a failure into a value, since an exception can cross neither to another thread nor to
// another process by itself; Dealer::read throws it again when the run reaches that page.
Outcome read_one(ReadingSession& session, const ImageInput& input, int index) {
    Outcome o;
    try {
        o.reading = session.read(input, index);
    } catch (const WordListError& e) {
        // Kept apart from other failures so that Dealer::read can throw the same type again.
        o.end = PageEnd::word_list;
        o.message = e.what();
    } catch (const std::exception& e) {
        o.end = PageEnd::refused;
        o.message = e.what();
    }
    return o;
}

// Grey images are the bulk of a page's message, so they travel only when a PDF is to be drawn,
// asked for by its own setting or among the output formats.
bool wants_grey(const RunSettings& s) {
    return !s.pdf.empty() ||
           (!s.out_dir.empty() &&
            std::find(s.out_formats.begin(), s.out_formats.end(), "pdf") != s.out_formats.end());
}

// The first process's own share: a thread that reads the chunks dealt to
// it with the run's session. It never calls MPI.
class LocalReader {
  public:
    // Both arguments are kept by reference and used from the thread, so they have to outlive this
    // object.
    LocalReader(ReadingSession& session, const std::vector<ImageInput>& inputs)
        : session_(session),
          inputs_(inputs),
          thread_(thread_without_stop_signals<std::thread>([this] { work(); })) {}
    // Drops the chunks not yet begun, lets the page in hand finish and joins. The join may
    // therefore take as long as one page.
    ~LocalReader() {
        {
            const std::lock_guard<std::mutex> held(m_);
            stopping_ = true;
            todo_.clear();
        }
        cv_.notify_all();
        thread_.join();
    }
    LocalReader(const LocalReader&) = delete;
    LocalReader& operator=(const LocalReader&) = delete;

    void give(PageChunk chunk) {
        {
            const std::lock_guard<std::mutex> held(m_);
            todo_.push_back(std::move(chunk));
        }
        // One condition variable serves both directions, the thread waiting for chunks and take()
        // waiting for pages, so all waiters are woken and each checks its own queue.
        cv_.notify_all();
    }

    // A page read, with whether it was its chunk's last; waits at most `wait`.
    std::optional<std::pair<DealtPage, Outcome>> take(std::chrono::microseconds wait, bool& last) {
        std::unique_lock<std::mutex> held(m_);
        cv_.wait_for(held, wait, [&] { return !done_.empty(); });
        if (done_.empty()) return std::nullopt;
        auto d = std::move(done_.front());
        done_.pop_front();
        last = d.last;
        return std::make_pair(d.page, std::move(d.outcome));
    }

  private:
    struct Done {
        DealtPage page;
        Outcome outcome;
        bool last = false;
    };

    void work() {
        for (;;) {
            PageChunk chunk;
            {
                std::unique_lock<std::mutex> held(m_);
                cv_.wait(held, [&] { return stopping_ || !todo_.empty(); });
                if (stopping_) return;
                chunk = std::move(todo_.front());
                todo_.pop_front();
            }
            for (size_t i = 0; i < chunk.pages.size(); ++i) {
                const DealtPage& p = chunk.pages[i];
                Outcome o = read_one(session_, inputs_[p.input], p.index);
                {
                    const std::lock_guard<std::mutex> held(m_);
                    done_.push_back({p, std::move(o), i + 1 == chunk.pages.size()});
                    // Looked at after each page and not just between chunks, so stopping does not
                    // have to wait for the rest of a chunk.
                    if (stopping_) return;
                }
                cv_.notify_all();
            }
        }
    }

    ReadingSession& session_;
    const std::vector<ImageInput>& inputs_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<PageChunk> todo_;
    std::deque<Done> done_;
    bool stopping_ = false;
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace

// The first process's side of the run. pages_ and costs_ run in parallel, and next_ never passes
// dealt_: the pages between them are dealt and either still out or waiting in arrived_.
struct PageFarm::Dealer {
    struct Slot {
        int threads = 1;
        int out = 0;  // chunks dealt and not yet back
    };

    Dealer(const MpiSession& mpi, const RunSettings& s) : mpi_(mpi), settings_(s) {}

    // The order matters: no page is dealt before each process has answered that it can take part,
    // and the reading thread starts last, once inputs_ has its final contents.
    void start(ReadingSession& session, std::span<const ImageInput> inputs,
               std::vector<PageToRead> pages) {
        inputs_.assign(inputs.begin(), inputs.end());
        for (const ImageInput& in : inputs_)
            if (in.bytes)
                throw std::invalid_argument(
                    "standard input cannot be read across processes: each reads every page from "
                    "its file; name the file");
        pages_ = std::move(pages);
        share_setup();
        greet();
        // An input's header is opened once however many pages it has, and not at all when none of
        // its pages is in the run.
        std::vector<uint64_t> input_cost(inputs_.size(), 0);
        for (size_t i = 0; i < inputs_.size(); ++i)
            if (std::any_of(pages_.begin(), pages_.end(),
                            [&](const PageToRead& p) { return p.input == i; }))
                input_cost[i] = page_cost(inputs_[i], is_pdf(inputs_[i]));
        for (const PageToRead& p : pages_) costs_.push_back(input_cost[p.input]);
        for (const Slot& slot : slots_) all_threads_ += slot.threads;
        // For 8 threads in all the window is 4 * 8 = 32 pages, which bounds how many readings pile
        // up behind one slow page.
        window_ = kWindowPerThread * static_cast<size_t>(all_threads_);
        local_.emplace(session, inputs_);
    }

    // Has to be called in exactly the order of pages_, as the window and the dealing count from
    // next_; another page is a logic error.
    PageReading read(const ImageInput& input, int index) {
        if (next_ >= pages_.size() || inputs_[pages_[next_].input].name != input.name ||
            pages_[next_].index != index)
            throw std::logic_error("the run asked for a page out of the order dealt");
        const int number = pages_[next_].number;
        for (;;) {
            deal();
            if (arrived_.contains(number)) break;
            gather(kIdleWait);
        }
        Outcome o = std::move(arrived_.at(number));
        arrived_.erase(number);
        ++next_;
        // Taking a page moves the window on, so more is dealt before returning and the processes
        // have work while the run writes this page.
        deal();
        // Failures surface here and not on arrival: if page 7 is refused while page 5 is still
        // being read, the run gets page 5 and page 6 first, as in a serial run.
        if (o.end == PageEnd::word_list) throw WordListError(o.message);
        if (o.end == PageEnd::refused) throw std::runtime_error(o.message);
        return std::move(*o.reading);
    }

    // Joins the reading thread. A second call does nothing, so FarmReader's destructor and drain()
    // may both make it.
    void stop_local() { local_.reset(); }

    // Every chunk out comes back before the other processes are let go.
    void drain() {
        stop_local();
        // Slot 0 is left out, its chunks having gone with the reading thread. The pages that come
        // back here are thrown away; just the count of chunks matters. When greet() failed nothing
        // was dealt, and the loop passes straight through.
        for (size_t r = 1; r < slots_.size(); ++r) {
            while (slots_[r].out > 0) {
                const Message m = wait_for(static_cast<int>(r), {Tag::results});
                PageBack b;
                if (!decode_page_back(m.bytes, b) || b.last) --slots_[r].out;
            }
        }
        outbox_.flush();
    }

    // Whether the setup has gone to the other processes.
    bool shared() const { return shared_; }

  private:
    void share_setup() {
        FarmSetup setup;
        setup.go = true;
        for (const ImageInput& in : inputs_) setup.inputs.push_back(in.name);
        setup.files = shared_files(inputs_, settings_.reading);
        setup.grey = wants_grey(settings_);
        setup.origin = process_name(0);
        const std::vector<uint8_t> bytes = encode_farm_setup(setup);
        for (int r = 1; r < mpi_.size(); ++r) outbox_.send(r, Tag::setup, bytes);
        // release() goes by this: before it the others still wait for a setup, after it for a
        // chunk or an end.
        shared_ = true;
    }

    // Every process answers with its threads or why it cannot take part;
    // the first such reason, by process, ends the run.
    void greet() {
        slots_.assign(static_cast<size_t>(mpi_.size()), Slot{});
        slots_[0].threads = std::max(1, settings_.reading.threads);
        std::string error;
        // Hellos are taken from all processes even after one reports an error, so none is left
        // unread when the run ends.
        for (int r = 1; r < mpi_.size(); ++r) {
            WorkerHello hello;
            if (!decode_hello(wait_for(r, {Tag::hello}).bytes, hello))
                hello = {1, "process " + std::to_string(r) + " answered with no readable hello"};
            slots_[static_cast<size_t>(r)].threads = hello.threads;
            if (error.empty()) error = hello.error;
        }
        if (!error.empty()) throw std::runtime_error(error);
    }

    // Ties go to the lowest number: with 1, 0 and 0 chunks out, slot 1 is chosen.
    size_t idlest_slot() const {
        size_t best = 0;
        for (size_t s = 1; s < slots_.size(); ++s)
            if (slots_[s].out < slots_[best].out) best = s;
        return best;
    }

    // Deals in run order until the window is full or each process has its chunks. The window is
    // tested before a chunk and not within it, so a chunk may overrun it: with a window of 32 and
    // 31 pages pending, a chunk of 5 makes 36.
    void deal() {
        while (dealt_ < pages_.size() && dealt_ - next_ < window_) {
            const size_t slot = idlest_slot();
            // If the idlest process has its fill, so has every other.
            if (slots_[slot].out >= kChunksAhead) return;
            const size_t n =
                chunk_pages(std::span(costs_).subspan(dealt_), slots_[slot].threads, all_threads_);
            PageChunk chunk{seq_++, {}};
            for (size_t i = dealt_; i < dealt_ + n; ++i)
                chunk.pages.push_back(
                    {static_cast<uint32_t>(pages_[i].input), pages_[i].index, pages_[i].number});
            dealt_ += n;
            ++slots_[slot].out;
            if (slot == 0)
                local_->give(std::move(chunk));
            else
                outbox_.send(static_cast<int>(slot), Tag::chunk, encode_page_chunk(chunk));
        }
    }

    // Takes every page that has come, waiting up to `wait` for this
    // process's own when none has.
    void gather(std::chrono::microseconds wait) {
        // Once a page has come from another process the local queue is only glanced at, without
        // waiting, so read() can go on at once.
        bool any = false;
        while (auto m = poll(std::nullopt, {Tag::results})) {
            PageBack b;
            if (!decode_page_back(m->bytes, b))
                throw std::runtime_error("process " + std::to_string(m->source) +
                                         " sent a page that cannot be read back");
            if (b.last) --slots_[static_cast<size_t>(m->source)].out;
            Outcome o{b.end, std::move(b.message), std::nullopt};
            // Only what the wire carries is filled in; the grey image stays null when none was
            // sent.
            if (b.end == PageEnd::read) {
                o.reading.emplace();
                o.reading->page = std::move(b.page);
                o.reading->ink.skew_degrees = b.turn.skew_degrees;
                o.reading->ink.turn_degrees = b.turn.turn_degrees;
                o.reading->ink.mirrored = b.turn.mirrored;
                o.reading->ink.grey = grey_pix(b.grey);
            }
            arrived_.emplace(b.number, std::move(o));
            any = true;
        }
        outbox_.tidy();
        bool last = false;
        // At most one local page is taken per call; read() calls again while the page it needs is
        // missing. The short wait also bounds how long messages from the others lie unpolled.
        if (auto got = local_->take(any ? std::chrono::microseconds(0) : wait, last)) {
            if (last) --slots_[0].out;
            arrived_.emplace(got->first.number, std::move(got->second));
        }
    }

    const MpiSession& mpi_;
    RunSettings settings_;
    bool shared_ = false;
    std::vector<ImageInput> inputs_;
    std::vector<PageToRead> pages_;
    std::vector<uint64_t> costs_;
    // Indexed by process number, 0 being this one.
    std::vector<Slot> slots_;
    int all_threads_ = 0;
    size_t window_ = 1;
    size_t next_ = 0, dealt_ = 0;  // into pages_: the next page the run takes, the next dealt
    uint64_t seq_ = 0;
    std::map<int, Outcome> arrived_;  // by the run's page number
    // Declared after inputs_, to which its thread holds a reference, so it is destroyed first.
    std::optional<LocalReader> local_;
    Outbox outbox_;
};

namespace {

class FarmReader : public PageReader {
  public:
    explicit FarmReader(std::shared_ptr<PageFarm::Dealer> dealer) : dealer_(std::move(dealer)) {}
    // The dealer itself lives on in PageFarm, which still needs its counts to drain the other
    // processes.
    ~FarmReader() override { dealer_->stop_local(); }  // before the session goes
    FarmReader(const FarmReader&) = delete;
    FarmReader& operator=(const FarmReader&) = delete;
    PageReading read(const ImageInput& input, int index) override {
        return dealer_->read(input, index);
    }

  private:
    std::shared_ptr<PageFarm::Dealer> dealer_;
};

}  // namespace

PageFarm::PageFarm(const MpiSession& mpi) : mpi_(mpi) {}

// Reached without release() when the run ended by an exception, say; the others are then told to
// end with status 1 instead of waiting on.
PageFarm::~PageFarm() {
    if (!released_) release(1);
}

PageReaderMaker PageFarm::maker(const RunSettings& s) {
    for (const std::string& p : s.pages)
        if (p == "-")
            throw std::invalid_argument(
                "standard input (-) cannot be read across processes: each reads every page "
                "from its file; name the file");
    if (!s.debug_image.empty())
        throw std::invalid_argument(
            "--debug-image is not available in readpage-mpi; run readpage for the debug images");
    // The factory captures this, so the PageFarm has to outlive it.
    return [this, s](ReadingSession& session, std::span<const ImageInput> inputs,
                     std::vector<PageToRead> pages) -> std::unique_ptr<PageReader> {
        // Stored before start(), which may throw: release() can then still see whether the setup
        // went out.
        dealer_ = std::make_shared<Dealer>(mpi_, s);
        dealer_->start(session, inputs, std::move(pages));
        return std::make_unique<FarmReader>(dealer_);
    };
}

void PageFarm::release(int status) {
    // Set first, so the destructor does not start a second release if this one throws.
    released_ = true;
    if (!dealer_ || !dealer_->shared()) {
        FarmSetup no{false, status, {}, {}, false, {}};
        send_to_others(mpi_, Tag::setup, encode_farm_setup(no));
        return;
    }
    dealer_->drain();
    for (int r = 1; r < mpi_.size(); ++r) send_now(r, Tag::end, encode_status(status));
}

// Answers the first process in a fixed order: one setup in, one hello out, then chunks until the
// end message, whose status it returns. A message that cannot be decoded ends it with 255.
int run_page_worker(const MpiSession& mpi, const RunSettings& s) {
    quiet_library_messages();
    FarmSetup setup;
    if (!decode_farm_setup(wait_for(0, {Tag::setup}).bytes, setup)) return 255;
    if (!setup.go) return setup.status;
    const std::string here = process_name(mpi.rank());
    std::vector<ImageInput> inputs;
    for (const std::string& name : setup.inputs) inputs.push_back(file_input(name));
    WorkerHello hello;
    hello.threads = std::max(1, s.reading.threads);
    hello.error = shared_files_problem(setup.files, inputs, s.reading, setup.origin, here);
    std::optional<ReadingSession> session;
    // The session is opened only if the files agree, and a failure to open it becomes the hello's
    // error.
    if (hello.error.empty()) {
        try {
            session.emplace(s.reading);
        } catch (const std::exception& e) {
            hello.error = here + ": " + e.what();
        }
    }
    // Sent with or without an error. After an error the process still enters the loop below, where
    // the first process's end message brings the exit status.
    send_now(0, Tag::hello, encode_hello(hello));
    // Pages go back without waiting for the first process to take them.
    Outbox outbox;
    for (;;) {
        const Message m = wait_for(0, {Tag::chunk, Tag::end});
        if (m.tag == Tag::end) return decode_status(m.bytes);
        PageChunk chunk;
        if (!session || !decode_page_chunk(m.bytes, chunk)) return 255;
        for (size_t i = 0; i < chunk.pages.size(); ++i) {
            const DealtPage& p = chunk.pages[i];
            if (p.input >= inputs.size()) return 255;
            Outcome o = read_one(*session, inputs[p.input], p.index);
            // A page that failed is sent back too, with its reason, so the chunk's last flag
            // arrives whatever happened and the dealer's count of chunks out comes down.
            PageBack b{chunk.seq, i + 1 == chunk.pages.size(), p.number, o.end, o.message, {}, {},
                       {}};
            if (o.reading) {
                b.page = std::move(o.reading->page);
                const InkPage& ink = o.reading->ink;
                b.turn = {ink.skew_degrees, ink.turn_degrees, ink.mirrored};
                if (setup.grey) b.grey = grey_image(o.reading->ink.grey.get());
            }
            outbox.send(0, Tag::results, encode_page_back(b));
            outbox.tidy();
        }
    }
}

}  // namespace match
