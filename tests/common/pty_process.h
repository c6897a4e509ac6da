// Runs a built program on a pseudo-terminal for the end-to-end tests, so its
// standard input and output are a terminal as at a user's prompt: the test
// can read the terminal's mode while the program runs and after it ends,
// send it signals, and collect what it printed.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace match::testing {

class PtyProcess {
  public:
    // Starts argv[0] with the given arguments in folder cwd (empty: ours).
    PtyProcess(const std::vector<std::string>& argv, const std::string& cwd = {});
    ~PtyProcess();  // kills the program if it still runs
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Types bytes on the terminal, as keys pressed.
    void type(const std::string& bytes);
    // The terminal's local modes (ICANON, ECHO, ...) as they are now.
    tcflag_t local_modes() const;
    // Waits for the end, collecting the output; kills the program if it has
    // not ended within limit_s (a safety net, so a hang fails the test).
    // Returns the exit status, or 128 + the signal that ended it.
    int wait(int limit_s = 120);
    // Waits until the program is stopped (as by Ctrl-Z), collecting the
    // output; false when it was not within limit_s.
    bool wait_stopped(int limit_s = 20);
    // Input typed on the terminal that no one has read yet (whole lines, as a
    // line-by-line terminal hands them out); reading it takes it.
    std::string unread_input();
    // What the program printed, line ends as the program wrote them.
    const std::string& output() const { return out_; }
    // Polls until the file holds at least `lines` complete lines, at most
    // limit_s, collecting the output meanwhile so the program never blocks
    // on a full terminal; false when it never did.
    bool wait_for_lines(const std::string& path, size_t lines, int limit_s = 120);

  private:
    void drain(int timeout_ms);

    pid_t pid_ = -1;
    int master_ = -1;
    int terminal_ = -1;  // our own handle on the program's terminal
    int status_ = -1;
    std::string out_;
};

}  // namespace match::testing
