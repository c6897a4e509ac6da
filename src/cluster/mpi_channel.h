// The messages between the processes of a cluster run, over MPI: byte
// buffers by tag, sent without blocking the sender and received by polling,
// so that no process spins a core while it waits. Only the thread that
// started MPI calls these.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace match {

enum class Tag : int { hello = 1, chunk = 2, results = 3, end = 4, setup = 5 };

// MPI for the life of the object: started for threads that leave MPI to the
// main thread, ended on destruction.
class MpiSession {
  public:
    MpiSession(int& argc, char**& argv);
    ~MpiSession();
    MpiSession(const MpiSession&) = delete;
    MpiSession& operator=(const MpiSession&) = delete;

    int rank() const { return rank_; }
    int size() const { return size_; }
    // Processes of the run on this host, this one included.
    int on_this_host() const { return on_host_; }

    // Scoring threads of this process: the requested count, or by default
    // the host's hardware threads shared among the run's processes on it.
    int threads(int requested) const;

  private:
    int rank_ = 0, size_ = 1, on_host_ = 1;
};

// The run's processes on this host as Open MPI's launcher tells each process
// (the value of OMPI_COMM_WORLD_LOCAL_SIZE); 1 when the value is no count
// from 1 to the run's size.
int told_processes_on_host(std::string_view value, int size);

// "host NAME (process R)" for messages about this process.
std::string process_name(int rank);

struct Message {
    int source = 0;
    Tag tag = Tag::hello;
    std::vector<uint8_t> bytes;
};

// A waiting message from source (any when absent) with one of the tags, if any.
std::optional<Message> poll(std::optional<int> source, std::initializer_list<Tag> tags);
// Waits for such a message, sleeping between polls.
Message wait_for(std::optional<int> source, std::initializer_list<Tag> tags);

// Sends that return at once; the buffers live here until they have gone.
class Outbox {
  public:
    Outbox();
    ~Outbox();  // waits for every send
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    void send(int rank, Tag tag, std::vector<uint8_t> bytes);
    void tidy();   // forgets the sends that have completed
    void flush();  // waits for every send

  private:
    struct Pending;
    std::unique_ptr<std::list<Pending>> pending_;
};

// Sends and waits until the message has gone.
void send_now(int rank, Tag tag, const std::vector<uint8_t>& bytes);

// The first process's bytes to every other process of the run, which each
// take with wait_for: a process waiting for them sleeps between polls, where
// in a collective it would spin a core. Returns once all have gone.
void send_to_others(const MpiSession& mpi, Tag tag, const std::vector<uint8_t>& bytes);

}  // namespace match
