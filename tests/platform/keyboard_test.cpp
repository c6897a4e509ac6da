/*
 * Runs a Keyboard in a child process and checks from the parent what it reads and how it leaves
 * the terminal. The child's standard input is a pipe, the null device, closed, or a pseudo
 * terminal on which the parent types. The child reports each step as a line of text, and the
 * parent waits for such a line before it types or sends a signal, which keeps the two in step. A
 * scripted key source plays the window for the tests that read from two places.
 */
#include "platform/keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/child_process.h"

namespace match {
namespace {

using test::Child;
using test::ChildStdin;
using test::next_line;
using test::tell;
using test::wait_end;

// Both sides build their text here, the child for its report and the parent for what it expects,
// so the two cannot drift apart.
std::string key_line(int key) {
    return "key " + std::to_string(key);
}

void pause_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A child whose standard input is a pipe already holding `bytes` and closed.
Child child_on_pipe(const std::string& bytes, const std::function<void(int)>& body) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    // The bytes are written before a reader exists, so they have to fit into the pipe's buffer; a
    // longer text would block here.
    EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The write end is closed before the child starts. If the child inherited it, the pipe would
    // still have a writer and the end of input would not come.
    close(ends[1]);
    Child child = test::start_child({ChildStdin::Kind::fd, ends[0], ""}, body);
    close(ends[0]);
    return child;
}

Child child_on_terminal(const test::PseudoTerminal& pty, const std::function<void(int)>& body) {
    return test::start_child({ChildStdin::Kind::controlling_terminal, -1, pty.path}, body);
}

void type(const test::PseudoTerminal& pty, const std::string& bytes) {
    // Bytes written to the master side arrive at the child as if typed, after the terminal's own
    // input processing.
    ASSERT_EQ(write(pty.master.fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Reads the modes through the parent's own descriptor of the terminal, so it also works after the
// child has ended.
tcflag_t local_modes(const test::PseudoTerminal& pty) {
    termios mode{};
    EXPECT_EQ(tcgetattr(pty.terminal.fd, &mode), 0);
    return mode.c_lflag;
}

// ---- piped and absent standard input ----

struct PipeCase {
    const char* name;
    std::string bytes;
    std::vector<int> keys;  // what getch returns, in order, before the end
};

void PrintTo(const PipeCase& c, std::ostream* out) {
    *out << c.name;
}

class PipedInput : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PipedInput, GivesEachByteThenEndsAndNeverReportsAWaitingKey) {
    const PipeCase& c = GetParam();
    Child child = child_on_pipe(c.bytes, [&](int report) {
        Keyboard kb;
        // Two rounds more than there are keys: for "ab" the child reads four times and gets 'a',
        // 'b' and the end twice.
        for (std::size_t i = 0; i <= c.keys.size() + 1; ++i) {
            tell(report, "kbhit " + std::to_string(kb.kbhit()));
            tell(report, key_line(kb.getch()));
        }
    });
    std::vector<int> expected = c.keys;
    expected.push_back(kEndOfInput);
    expected.push_back(kEndOfInput);  // the end stays the end
    for (int key : expected) {
        // kbhit has to say 0 even while bytes are waiting in the pipe; only getch takes them.
        EXPECT_EQ(next_line(child), "kbhit 0");
        EXPECT_EQ(next_line(child), key_line(key));
    }
    EXPECT_EQ(wait_end(child), "exit 0");
}

// The last case gives its length because a NUL would end the string early. Its first byte has to
// come out as 255 and not as a negative number.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, PipedInput,
    ::testing::Values(PipeCase{"Bytes", "ab", {'a', 'b'}}, PipeCase{"Empty", "", {}},
                      PipeCase{"EscapeIsOneByte", "\x1b", {kEscape}},
                      // no terminal sends these: a pipe's bytes are taken one by one
                      PipeCase{"SequenceBytesStaySeparate", "\x1b[A", {kEscape, '[', 'A'}},
                      PipeCase{"HighAndNulBytes", std::string("\xff\0", 2), {0xff, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Keyboard, EndsAtOnceOnNullDeviceAndOnClosedInput) {
    for (bool closed : {false, true}) {
        test::OwnedFd null_device(open("/dev/null", O_RDONLY));
        // A default ChildStdin stands for closed input, so one round has a descriptor that ends at
        // once and the other has none.
        const ChildStdin input =
            closed ? ChildStdin{} : ChildStdin{ChildStdin::Kind::fd, null_device.fd, ""};
        Child child = test::start_child(input, [](int report) {
            Keyboard kb;
            tell(report, "kbhit " + std::to_string(kb.kbhit()));
            tell(report, key_line(kb.getch()));
        });
        EXPECT_EQ(next_line(child), "kbhit 0") << "closed " << closed;
        EXPECT_EQ(next_line(child), key_line(kEndOfInput)) << "closed " << closed;
        EXPECT_EQ(wait_end(child), "exit 0");
    }
}

// ---- a terminal ----

// In the child: waits (bounded) for kbhit, then reports it twice, to show it
// takes nothing, and the key getch gives. Stops after 'q'.
void report_keys_until_q(Keyboard& kb, int report) {
    for (;;) {
        // The deadline bounds the polling, so a key that kbhit misses shows up as "hit 0" instead
        // of an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!kb.kbhit() && std::chrono::steady_clock::now() < deadline) pause_ms(2);
        const bool first = kb.kbhit();
        const bool second = kb.kbhit();
        const int key = kb.getch();
        // For a typed 'k' this gives "hit 11 key 107": both kbhit calls saw the key, and getch
        // then took it.
        tell(report, "hit " + std::to_string(first) + std::to_string(second) + " " + key_line(key));
        if (key == 'q' || !first) return;
    }
}

struct TypedCase {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

class TypedKeys : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedKeys, EachKeyIsSeenWaitingAndThenReadAsOneCode) {
    const TypedCase& c = GetParam();
    test::PseudoTerminal pty = test::open_pseudo_terminal();
    Child child = child_on_terminal(pty, [](int report) {
        Keyboard kb;
        tell(report, "ready kbhit " + std::to_string(kb.kbhit()));
        report_keys_until_q(kb, report);
    });
    // The parent types only after this line. Bytes sent before the Keyboard has switched the
    // terminal would still go through line editing and echo.
    ASSERT_EQ(next_line(child), "ready kbhit 0");
    type(pty, c.bytes);
    // One line is expected for each key, not for each byte: escape and 'x' typed together give two
    // lines, the three bytes of an arrow key just one.
    for (int key : c.keys) EXPECT_EQ(next_line(child), "hit 11 " + key_line(key));
    type(pty, "q");
    EXPECT_EQ(next_line(child), "hit 11 " + key_line('q'));
    EXPECT_EQ(wait_end(child), "exit 0");
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, TypedKeys,
    ::testing::Values(TypedCase{"Letter", "k", {'k'}}, TypedCase{"Escape", "\x1b", {kEscape}},
                      TypedCase{"Enter", "\r", {'\n'}},  // the terminal still maps CR
                      TypedCase{"CtrlDIsAKeyNotTheEnd", "\x04", {4}},
                      TypedCase{"ArrowKey", "\x1b[A", {kSequenceKey}},
                      TypedCase{"ApplicationArrowKey", "\x1bOB", {kSequenceKey}},
                      TypedCase{"FunctionKeyWithParameters", "\x1b[15;2~", {kSequenceKey}},
                      TypedCase{"ConsoleFunctionKey", "\x1b[[A", {kSequenceKey}},
                      TypedCase{"EscapeThenLetterAtOnce", "\x1bx", {kEscape, 'x'}},
                      TypedCase{"TwoEscapesAtOnce", "\x1b\x1b", {kEscape, kEscape}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Keyboard, TerminalIsRawWithSignalKeysWhileAKeyboardLives) {
    test::PseudoTerminal pty = test::open_pseudo_terminal();
    const tcflag_t before = local_modes(pty);
    // All three flags have to be on at the start, or finding two of them off later would prove
    // nothing about the Keyboard.
    ASSERT_EQ(before & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));
    Child child = child_on_terminal(pty, [](int report) {
        Keyboard kb;
        tell(report, "ready");
        kb.getch();
    });
    ASSERT_EQ(next_line(child), "ready");
    const tcflag_t during = local_modes(pty);
    EXPECT_EQ(during & ICANON, 0u);
    EXPECT_EQ(during & ECHO, 0u);
    // Signal keys stay on, so Ctrl-C still raises a signal instead of arriving as a plain byte.
    EXPECT_NE(during & ISIG, 0u);
    type(pty, "q");
    EXPECT_EQ(wait_end(child), "exit 0");
    // The whole set of local flags is compared, not just the three tested above.
    EXPECT_EQ(local_modes(pty), before);
}

// How the child's run ends, and what the parent does to end it.
enum class Ending { destructor, restore_call, exit_255, quit_at_once, stay_alive };
// The sig values send a signal straight to the child, while the ctrl values type a byte that the
// terminal turns into a signal. Both ways have to lead to the same end.
enum class Action { type_q, sigterm, ctrl_c, sigquit, ctrl_backslash, sigterm_twice };

struct EndCase {
    const char* name;
    Ending ending;
    Action action;
    bool interrupts;  // the action is a stop request getch sees
    std::string end;  // how the child process ends
};

// Only the destructor case returns to the caller; the others leave the process from here, each
// with a different part of the clean-up left out.
void end_child_run(Keyboard& kb, Ending ending) {
    switch (ending) {
        case Ending::destructor:
            return;
        case Ending::restore_call:
            kb.restore();
            _exit(0);  // neither the destructor nor the exit hook runs
        case Ending::exit_255:
            std::exit(255);  // the Keyboard is never destroyed
        case Ending::quit_at_once:
            _exit(0);  // only the signal handler can have restored the terminal
        case Ending::stay_alive:
            // pause returns after a handled signal, so the loop keeps the child alive until a
            // signal really kills it.
            for (;;) pause();
    }
}

void act(const test::PseudoTerminal& pty, Child& child, Action action) {
    switch (action) {
        case Action::type_q:
            return type(pty, "q");
        case Action::sigterm:
        // Only the first of the two signals is sent here. The test sends the second after the
        // child has reported the first, because two pending signals of one kind would merge into
        // one.
        case Action::sigterm_twice:
            kill(child.pid, SIGTERM);
            return;
        case Action::ctrl_c:
            return type(pty, "\x03");
        case Action::sigquit:
            kill(child.pid, SIGQUIT);
            return;
        case Action::ctrl_backslash:
            return type(pty, "\x1c");
    }
}

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class RunEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunEnd, LeavesTheTerminalAsItFoundIt) {
    const EndCase& c = GetParam();
    test::PseudoTerminal pty = test::open_pseudo_terminal();
    const tcflag_t before = local_modes(pty);
    Child child = child_on_terminal(pty, [&](int report) {
        {
            Keyboard kb;
            tell(report, "waiting");
            // A stop request has to wake this blocked call and make it return kInterrupted; the
            // child then reports the flag and kbhit as they stand after it.
            const int key = kb.getch();
            tell(report, key_line(key) + " interrupted " + std::to_string(Keyboard::interrupted()) +
                             " kbhit " + std::to_string(kb.kbhit()));
            end_child_run(kb, c.ending);
        }
        _exit(0);  // skips the exit hook: the destructor alone restored
    });
    ASSERT_EQ(next_line(child), "waiting");
    // The terminal has to be in raw mode at this point, or finding the old modes at the end would
    // not show that anything was restored.
    ASSERT_EQ(local_modes(pty) & ICANON, 0u);
    pause_ms(50);  // let the child block in getch
    act(pty, child, c.action);
    const int key = c.interrupts ? kInterrupted : 'q';
    const std::string flag = c.interrupts ? "1" : "0";
    // After a stop kbhit also says 1, so a caller that polls before reading goes on to getch and
    // learns of it. After a plain 'q' both are 0.
    EXPECT_EQ(next_line(child), key_line(key) + " interrupted " + flag + " kbhit " + flag);
    if (c.action == Action::sigterm_twice) kill(child.pid, SIGTERM);
    // The second SIGTERM has to end the process by the signal itself, even though the first was
    // caught. The terminal checks below hold for that case as well.
    EXPECT_EQ(wait_end(child), c.end);
    const tcflag_t after = local_modes(pty);
    EXPECT_EQ(after, before);
    EXPECT_NE(after & ICANON, 0u);
    EXPECT_NE(after & ECHO, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, RunEnd,
    ::testing::Values(EndCase{"Destructor", Ending::destructor, Action::type_q, false, "exit 0"},
                      EndCase{"RestoreCall", Ending::restore_call, Action::type_q, false, "exit 0"},
                      EndCase{"Exit255", Ending::exit_255, Action::type_q, false, "exit 255"},
                      EndCase{"Sigterm", Ending::quit_at_once, Action::sigterm, true, "exit 0"},
                      EndCase{"CtrlC", Ending::quit_at_once, Action::ctrl_c, true, "exit 0"},
                      EndCase{"SecondSigtermEndsTheProcess", Ending::stay_alive,
                              Action::sigterm_twice, true, "signal " + std::to_string(SIGTERM)},
                      EndCase{"Sigquit", Ending::quit_at_once, Action::sigquit, true, "exit 0"},
                      EndCase{"CtrlBackslash", Ending::quit_at_once, Action::ctrl_backslash, true,
                              "exit 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The child sees the key through kbhit but ends without taking it. The inner scope makes the
// Keyboard's destructor run before _exit, which would skip it.
TEST(Keyboard, KeysLeftUnreadDoNotReachTheShell) {
    test::PseudoTerminal pty = test::open_pseudo_terminal();
    Child child = child_on_terminal(pty, [](int report) {
        {
            Keyboard kb;
            tell(report, "ready");
            while (!kb.kbhit()) pause_ms(2);
            tell(report, "hit");
        }
        _exit(0);
    });
    ASSERT_EQ(next_line(child), "ready");
    type(pty, "k");
    EXPECT_EQ(next_line(child), "hit");
    EXPECT_EQ(wait_end(child), "exit 0");
    pollfd watched{pty.terminal.fd, POLLIN, 0};
    // With a timeout of 0, poll returns at once with the number of ready descriptors, so 0 means
    // that the 'k' is gone.
    EXPECT_EQ(poll(&watched, 1, 0), 0);
}

// ---- a second source of keys ----

// Keys that become available one by one after a number of empty waits; an
// empty, closed source gives Escape, as a closed window does.
struct ScriptedSource : KeySource {
    std::deque<int> keys;
    int empty_waits_first = 0;
    bool closed_when_empty = true;
    int waits = 0;

    // Readiness counts calls of take_key, not time, so asking key_waiting over and over does not
    // bring a key nearer.
    bool ready() const { return waits >= empty_waits_first; }
    bool key_waiting() override { return ready() && !keys.empty(); }
    int take_key(int timeout_ms) override {
        // The call is counted before the check: with empty_waits_first at 5, four calls give -1
        // and the fifth gives the first key.
        ++waits;
        if (ready() && !keys.empty()) {
            const int key = keys.front();
            keys.pop_front();
            return key;
        }
        if (ready() && closed_when_empty) return kEscape;
        // Sleeping for the full timeout imitates a quiet window and keeps the caller's loop from
        // spinning.
        pause_ms(timeout_ms);
        return -1;
    }
};

TEST(Keyboard, SourceKeysFollowThePipedOnesAndOutlastTheirEnd) {
    Child child = child_on_pipe("x", [](int report) {
        ScriptedSource source;
        source.keys = {'a'};
        source.empty_waits_first = 5;
        // The Keyboard is declared after the source and so destroyed before it; the pointer it is
        // given stays valid for its whole life.
        Keyboard kb;
        kb.set_source(&source);
        // This is 0 for two reasons: the 'x' in the pipe is not reported, and the source has not
        // yet had its five waits.
        tell(report, "kbhit " + std::to_string(kb.kbhit()));
        for (int i = 0; i < 3; ++i) tell(report, key_line(kb.getch()));
    });
    EXPECT_EQ(next_line(child), "kbhit 0");
    EXPECT_EQ(next_line(child), key_line('x'));
    EXPECT_EQ(next_line(child), key_line('a'));
    // The pipe has ended by now, but with a source set getch gives the source's Escape and not
    // kEndOfInput.
    EXPECT_EQ(next_line(child), key_line(kEscape));
    EXPECT_EQ(wait_end(child), "exit 0");
}

TEST(Keyboard, AWaitingSourceKeyIsAHitWhateverStandardInputIs) {
    for (bool closed : {false, true}) {
        test::OwnedFd null_device(open("/dev/null", O_RDONLY));
        const ChildStdin input =
            closed ? ChildStdin{} : ChildStdin{ChildStdin::Kind::fd, null_device.fd, ""};
        Child child = test::start_child(input, [](int report) {
            ScriptedSource source;
            source.keys = {'w'};
            Keyboard kb;
            kb.set_source(&source);
            tell(report, "kbhit " + std::to_string(kb.kbhit()) + std::to_string(kb.kbhit()));
            tell(report, key_line(kb.getch()));
            // The source is empty now. Its take_key would give Escape, but key_waiting looks only
            // at the queue, so there is no hit.
            tell(report, "kbhit " + std::to_string(kb.kbhit()));
        });
        EXPECT_EQ(next_line(child), "kbhit 11");
        EXPECT_EQ(next_line(child), key_line('w'));
        EXPECT_EQ(next_line(child), "kbhit 0");
        EXPECT_EQ(wait_end(child), "exit 0");
    }
}

TEST(Keyboard, WaitsOnTerminalAndSourceTogetherUntilAStop) {
    test::PseudoTerminal pty = test::open_pseudo_terminal();
    Child child = child_on_terminal(pty, [](int report) {
        ScriptedSource source;
        source.keys = {'s'};
        // With so many waits needed, the 's' stays hidden while the typed keys are read, so the
        // source must not hold up the terminal.
        source.empty_waits_first = 1000000;  // the window stays quiet
        source.closed_when_empty = false;
        Keyboard kb;
        kb.set_source(&source);
        tell(report, "ready kbhit " + std::to_string(kb.kbhit()));
        report_keys_until_q(kb, report);
        tell(report, "waiting");
        tell(report, key_line(kb.getch()));
        // The source now has its 's' ready, yet the next getch still has to return kInterrupted: a
        // stop outranks waiting keys and is not used up by being read once.
        source.empty_waits_first = 0;
        tell(report, "after stop " + key_line(kb.getch()));
    });
    ASSERT_EQ(next_line(child), "ready kbhit 0");
    type(pty, "t");
    EXPECT_EQ(next_line(child), "hit 11 " + key_line('t'));
    type(pty, "q");
    EXPECT_EQ(next_line(child), "hit 11 " + key_line('q'));
    EXPECT_EQ(next_line(child), "waiting");
    // Gives the child time to block in getch, so that the signal arrives during the wait on both
    // inputs.
    pause_ms(50);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(next_line(child), key_line(kInterrupted));
    EXPECT_EQ(next_line(child), "after stop " + key_line(kInterrupted));
    EXPECT_EQ(wait_end(child), "exit 0");
}

}  // namespace
}  // namespace match
