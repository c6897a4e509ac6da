// readpage-mpi under mpirun (three processes on this machine, as the frame
// cluster's tests run) against readpage: the same text, tables, hOCR, ALTO,
// report and PDF byte for byte, and the same output folder, over pages of
// every kind (a page that cannot be read, one without text, a file of two
// pages); a process that reads another page file or word list ends the run
// before any output, naming its host and the file; a run killed at random
// moments leaves only whole files, which --resume completes.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cluster/cluster_runs.h"
#include "common/process_runner.h"
#include "common/readpage_runs.h"
#include "page/demo_pages.h"

namespace match {
namespace {

namespace fs = std::filesystem;
using testing::make_temp_dir;
using testing::program_path;
using testing::read_file;
using testing::write_file;

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in: it
// has to expand in the test body itself to end the test. Each test calls it first, before it makes
// folders or pages.
#define SKIP_WITHOUT_MPIRUN()                                                          \
    do {                                                                               \
        if (testing::mpirun_path().empty()) GTEST_SKIP() << "mpirun is not installed"; \
    } while (0)

// File name to whole contents, for the entries directly in dir. The map sorts by name, so two
// folders compare equal whatever order the directory lists them in, and one comparison covers both
// missing or extra files and differing bytes. A dir that does not exist makes directory_iterator
// throw.
std::map<std::string, std::string> folder_files(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = read_file(e.path().string());
    return files;
}

// readpage-mpi on `processes` processes with args, in dir, its standard
// error kept apart; `prefix` goes between mpirun's options and the program.
test::ProgramRun run_mpi(const std::string& dir, int processes,
                         const std::vector<std::string>& args,
                         const std::vector<std::string>& prefix = {}) {
    // The command is one line for /bin/sh, since the redirection below needs a shell; the words
    // from mpirun's options and from prefix are therefore quoted one by one.
    std::string cmd;
    for (const std::string& a : testing::mpirun_prefix(processes))
        cmd.append(test::shell_word(a)).append(" ");
    for (const std::string& a : prefix) cmd.append(test::shell_word(a)).append(" ");
    cmd += test::command_line("readpage-mpi", args);
    // The file for standard error lies in dir itself, not in an output folder below it, so it
    // takes no part in the folder comparisons.
    cmd += " 2> " + test::shell_word(dir + "/.err");
    const auto r = testing::run_process({"/bin/sh", "-c", cmd}, {}, dir);
    test::ProgramRun out{r.status, r.out, read_file(dir + "/.err")};
    fs::remove(dir + "/.err");
    return out;
}

// Pages of every kind, in one folder.
std::vector<std::string> mixed_pages(const std::string& d) {
    const int tops[] = {50, 200, 130, 290, 210};
    std::vector<std::string> names;
    // Each page differs from the others in both numbers: p0 gets 50 and 84, p4 gets 210 and 92.
    // Outputs put together in the wrong order would therefore show.
    for (int i = 0; i < 5; ++i) {
        const std::string name = std::string("p").append(std::to_string(i)).append(".png");
        test::band_page(d, name, tops[i], 84 + 2 * i);
        names.push_back(name);
    }
    write_file(d + "/bad.png", "not an image");
    test::band_page(d, "blank.png", 0, 40);  // no text found
    // Uses p1.png from the loop above. Mode "w" starts the TIFF and "a" appends to it, so two.tif
    // holds the same image as two pages.
    PIX* pix = pixRead((d + "/p1.png").c_str());
    pixWriteTiff((d + "/two.tif").c_str(), pix, IFF_TIFF_ZIP, "w");
    pixWriteTiff((d + "/two.tif").c_str(), pix, IFF_TIFF_ZIP, "a");
    pixDestroy(&pix);
    // The demo page upside down and mirrored: read set upright, as the
    // report says.
    PIX* demo = pixRead(test::kDemoPage.c_str());
    // Two quarter turns make the half turn. Both calls return new images and leave demo as it was
    // (the nullptr asks pixFlipLR for a new one), hence three images to destroy.
    PIX* turned = pixRotateOrth(demo, 2);
    PIX* mirrored = pixFlipLR(nullptr, demo);
    pixWrite((d + "/turned.png").c_str(), turned, IFF_PNG);
    pixWrite((d + "/mirrored.png").c_str(), mirrored, IFF_PNG);
    pixDestroy(&demo);
    pixDestroy(&turned);
    pixDestroy(&mirrored);
    // The order becomes p0, p1, bad, two, blank, p2, p3, p4, then turned, mirrored and the demo
    // page: eleven names. The unreadable file stands in the middle, so the tests also show that
    // the pages after it are still read and stay in order.
    names.insert(names.begin() + 2, {"bad.png", "two.tif", "blank.png"});
    names.insert(names.end(), {"turned.png", "mirrored.png"});
    names.push_back(test::kDemoPage);
    return names;
}

TEST(ReadpageMpi, WritesEveryOutputAsReadpageDoes) {
    SKIP_WITHOUT_MPIRUN();
    const std::string d = make_temp_dir();
    const std::vector<std::string> pages = mixed_pages(d);
    const std::vector<std::string> tables{"--tsv",       "--hocr",   "--alto",
                                          "--tsv-words", "--report", "--pdf"};
    auto args_for = [&](const std::string& tag) {
        std::vector<std::string> args{"--threads", "1"};
        // The option's own text ends the file name, as in "s--tsv" and "m--tsv", so the serial and
        // the cluster run write side by side and neither overwrites the other's files.
        for (const std::string& t : tables) args.insert(args.end(), {t, d + "/" + tag + t});
        args.insert(args.end(), pages.begin(), pages.end());
        return args;
    };
    const auto serial = test::run_readpage(d, args_for("s"));
    const auto cluster = run_mpi(d, 3, args_for("m"));
    EXPECT_EQ(serial.status, 1) << serial.err;  // the page that cannot be read
    EXPECT_EQ(cluster.status, serial.status) << cluster.err;
    EXPECT_EQ(cluster.out, serial.out);
    // Eleven names and eleven form feeds: bad.png gives no page, and the second page of two.tif
    // makes up for it.
    EXPECT_EQ(test::count_of(serial.out, "\f"), pages.size());  // two.tif is two pages
    // The files are compared inside EXPECT_TRUE, not with EXPECT_EQ, so that a difference prints
    // the option's name and not two whole PDFs.
    for (const std::string& t : tables)
        EXPECT_TRUE(read_file(d + "/m" + t) == read_file(d + "/s" + t)) << t << " differs";
    EXPECT_NE(cluster.err.find("bad.png"), std::string::npos) << cluster.err;
}

TEST(ReadpageMpi, TheTextAloneAndOneProcessToo) {
    SKIP_WITHOUT_MPIRUN();
    const std::string d = make_temp_dir();
    const std::vector<std::string> pages = mixed_pages(d);
    std::vector<std::string> args{"--threads", "2", "--no-context"};
    args.insert(args.end(), pages.begin(), pages.end());
    const auto serial = test::run_readpage(d, args);
    // One process has no other to share the pages with, and four is a count the other page tests
    // do not use without a host file; both must give the text of the single serial run above.
    for (const int n : {1, 4}) {
        const auto cluster = run_mpi(d, n, args);
        EXPECT_EQ(cluster.status, serial.status) << cluster.err;
        EXPECT_EQ(cluster.out, serial.out) << n << " processes";
    }
}

TEST(ReadpageMpi, WritesTheOutputFolderAsReadpageDoesAndResumes) {
    SKIP_WITHOUT_MPIRUN();
    const std::string d = make_temp_dir();
    const std::vector<std::string> pages = mixed_pages(d);
    std::vector<std::string> args{"--threads", "1", "--out-formats", "txt,tsv,alto,pdf,report"};
    args.insert(args.end(), pages.begin(), pages.end());
    auto in = [&](const std::string& dir) {
        std::vector<std::string> a{"--out-dir", d + "/" + dir};
        a.insert(a.end(), args.begin(), args.end());
        return a;
    };
    // Status 1 is expected even though the folder is written: bad.png is among the pages.
    EXPECT_EQ(test::run_readpage(d, in("s")).status, 1);
    const auto cluster = run_mpi(d, 3, in("m"));
    EXPECT_EQ(cluster.status, 1) << cluster.err;
    const auto want = folder_files(d + "/s");
    EXPECT_EQ(folder_files(d + "/m"), want);
    // Two pages are made incomplete in different ways: the second page of two.tif loses its PDF,
    // and p3 keeps its outputs but has a manifest cut down to its first line. The resumed run must
    // count exactly these two as read, and the folder must end up as it was before.
    fs::remove(d + "/m/two-0002.pdf");
    write_file(d + "/m/p3.manifest", "readpage page manifest 1\n");
    std::vector<std::string> again = in("m");
    again.push_back("--resume");
    const auto resumed = run_mpi(d, 3, again);
    EXPECT_NE(resumed.err.find("2 read and written to " + d + "/m"), std::string::npos)
        << resumed.err;
    EXPECT_EQ(folder_files(d + "/m"), want);
}

// Two of the processes in d/A, the third in d/B: the same relative paths,
// and in B the file `differs` is not A's.
struct Hosts {
    std::string d = make_temp_dir();
    std::vector<std::string> prefix;
    Hosts() {
        fs::create_directories(d + "/A");
        fs::create_directories(d + "/B");
        // Both folders get identical files, so a Hosts just built stands for machines that agree;
        // a test that wants a difference changes B afterwards.
        for (const std::string dir : {"/A", "/B"}) {
            test::band_page(d + dir, "p.png", 50);
            test::band_page(d + dir, "q.png", 200);
            write_file(d + dir + "/words.txt", "made\nblack\nwhite\n");
        }
    }
    // The run, the third process in B.
    test::ProgramRun run(const std::vector<std::string>& args) {
        // The colon in mpirun's command line parts two groups of processes, each with its own
        // working directory. Ranks are given in the order of the groups, so 0 and 1 run in A and
        // rank 2 in B, which is the "(process 2)" the differing file test looks for.
        std::string cmd;
        for (const std::string& a : testing::mpirun_prefix(2)) cmd += test::shell_word(a) + " ";
        cmd += "--wdir " + test::shell_word(d + "/A") + " " +
               test::command_line("readpage-mpi", args) + " : -n 1 --wdir " +
               test::shell_word(d + "/B") + " " + test::command_line("readpage-mpi", args) +
               " 2> " + test::shell_word(d + "/err");
        const auto r = testing::run_process({"/bin/sh", "-c", cmd}, {}, d + "/A");
        return {r.status, r.out, read_file(d + "/err")};
    }
};

// One file changed in B. With same_size the length stays as it was, so comparing sizes would not
// be enough to notice the change.
struct DifferCase {
    const char* file;
    const char* what;  // how the message names it
    bool same_size;
};

class DifferingFile : public ::testing::TestWithParam<DifferCase> {};

TEST_P(DifferingFile, EndsTheRunBeforeAnyOutputNamingTheHostAndTheFile) {
    SKIP_WITHOUT_MPIRUN();
    const DifferCase& c = GetParam();
    Hosts h;
    std::string bytes = read_file(h.d + "/B/" + c.file);
    // Flipping one bit of the middle byte keeps the length: words.txt has 17 bytes, so byte 8, the
    // c of "black", becomes C. The other way adds a newline at the end and makes the file one byte
    // longer.
    if (c.same_size)
        bytes[bytes.size() / 2] ^= 0x20;
    else
        bytes += "\n";
    write_file(h.d + "/B/" + c.file, bytes);
    const auto run =
        h.run({"--threads", "1", "--lexicon", "words.txt", "--tsv", "t.tsv", "p.png", "q.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The text stops before the host's name, which depends on the machine; the process number is
    // looked for on its own.
    const std::string line =
        std::string("readpage-mpi: the ") + c.what + " " + c.file + " differs on host ";
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("(process 2)"), std::string::npos) << run.err;
    // The table's path is relative and the first process works in A, so that is where the table
    // would appear.
    EXPECT_FALSE(fs::exists(h.d + "/A/t.tsv"));
}

INSTANTIATE_TEST_SUITE_P(ReadpageMpi, DifferingFile,
                         ::testing::Values(DifferCase{"q.png", "page", true},
                                           DifferCase{"p.png", "page", false},
                                           DifferCase{"words.txt", "word list", true},
                                           DifferCase{"words.txt", "word list", false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ReadpageMpi, TheSameFilesEverywhereReadAsOneHost) {
    SKIP_WITHOUT_MPIRUN();
    Hosts h;
    const std::vector<std::string> args{"--threads", "1",     "--lexicon",
                                        "words.txt", "p.png", "q.png"};
    const auto run = h.run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, test::run_readpage(h.d + "/A", args).out);
}

TEST(ReadpageMpi, AHostFileNamingThisMachineTwiceGivesTheSameOutputs) {
    SKIP_WITHOUT_MPIRUN();
    const std::string d = make_temp_dir();
    const std::vector<std::string> pages = mixed_pages(d);
    write_file(d + "/hosts", "localhost\nlocalhost\n127.0.0.1\n127.0.0.1\n");
    std::vector<std::string> args{"--threads", "1", "--no-context", "--tsv", d + "/t.tsv"};
    args.insert(args.end(), pages.begin(), pages.end());
    const auto serial = test::run_readpage(d, args);
    // Both runs write to the same t.tsv, so the serial table has to be read before the cluster run
    // replaces it.
    const std::string serial_tsv = read_file(d + "/t.tsv");
    const auto cluster = run_mpi(d, 4, args, {"--hostfile", d + "/hosts"});
    EXPECT_EQ(cluster.status, serial.status) << cluster.err;
    EXPECT_EQ(cluster.out, serial.out);
    EXPECT_TRUE(read_file(d + "/t.tsv") == serial_tsv);
}

// Arguments that must be refused, and a part of the message expected on standard error.
struct RefusedCase {
    std::vector<std::string> args;
    const char* message;
};

class RefusedInMpi : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedInMpi, IsOneLineAndEveryProcessEnds) {
    SKIP_WITHOUT_MPIRUN();
    const std::string d = make_temp_dir();
    test::band_page(d, "p.png", 50);
    const auto run = run_mpi(d, 3, GetParam().args);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // All three processes get the same bad arguments, so a count of three would mean that each had
    // reported them.
    EXPECT_EQ(test::count_of(run.err, GetParam().message), 1u) << run.err;  // the first process's
}

// The third case gives p.png both as the table to write and as the page to read.
INSTANTIATE_TEST_SUITE_P(
    ReadpageMpi, RefusedInMpi,
    ::testing::Values(RefusedCase{{"-"}, "standard input (-) cannot be read across processes"},
                      RefusedCase{{"--debug-image", "d.png", "p.png"},
                                  "--debug-image is not available in readpage-mpi"},
                      RefusedCase{{"--tsv", "p.png", "p.png"}, "names the input"},
                      RefusedCase{{"--threads", "x", "p.png"}, "--threads"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The processes of readpage-mpi whose command line names `marker`.
std::vector<pid_t> readpage_processes(const std::string& marker) {
    std::vector<pid_t> found;
    // With an error code, a /proc that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        // Process folders in /proc are named by their number; entries such as "self" or "meminfo"
        // are passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string cmd = read_file(e.path().string() + "/cmdline");
        // The arguments in cmdline are separated by NUL bytes, so the part before the first is the
        // program. Testing that part alone keeps mpirun out of the list, although its own command
        // line holds both "readpage-mpi" and the marker.
        const std::string program = cmd.substr(0, cmd.find('\0'));
        if (program.ends_with("readpage-mpi") && cmd.find(marker) != std::string::npos)
            found.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return found;
}

// A killed run's processes all gone: those that outlive it a moment are
// waited for, then killed as a lost machine's would be.
void wait_until_gone(const std::string& marker) {
    // At most 1000 waits of 5 ms, about five seconds, ending as soon as no process is left. The
    // second loop below is needed because SIGKILL does not take effect before kill returns.
    for (int i = 0; i < 1000 && !readpage_processes(marker).empty(); ++i) usleep(5000);
    for (const pid_t p : readpage_processes(marker)) kill(p, SIGKILL);
    for (int i = 0; i < 1000 && !readpage_processes(marker).empty(); ++i) usleep(5000);
}

TEST(ReadpageMpi, AKilledRunLeavesWholeFilesAndResumesToAnUnbrokenRunsFiles) {
    SKIP_WITHOUT_MPIRUN();
    const std::string d = make_temp_dir();
    std::vector<std::string> args{"--threads", "1", "--no-context", "--out-formats",
                                  "txt,hocr,pdf"};
    const int tops[] = {50, 130, 200, 210, 290};
    // Twenty different pages, p10 to p29: i % 5 picks the top and i / 5 the last number, so i = 7
    // gives 200 and 86.
    for (int i = 0; i < 20; ++i)
        args.push_back(
            test::band_page(d, std::string("p").append(std::to_string(10 + i)).append(".png"),
                            tops[i % 5], 84 + i / 5 * 2));
    std::vector<std::string> ref{"--out-dir", d + "/ref"};
    ref.insert(ref.end(), args.begin(), args.end());
    // The unbroken run is timed as well as kept for reference: its length is the upper bound for
    // the random moments of the kills.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run_mpi(d, 3, ref).status, 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    const auto reference = folder_files(d + "/ref");
    // Four files a page: the three formats and the manifest.
    ASSERT_EQ(reference.size(), 20u * 4);
    std::vector<std::string> argv = testing::mpirun_prefix(3);
    argv.insert(argv.end(), {program_path("readpage-mpi"), "--out-dir", d + "/out"});
    argv.insert(argv.end(), args.begin(), args.end());
    std::random_device seeds;
    const unsigned seed = seeds();
    // Every failure below prints the seed, with which the same moments can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    for (int trial = 0; trial < 3; ++trial) {
        // Each trial starts without a folder, so whatever is found after the kill comes from this
        // run.
        fs::remove_all(d + "/out");
        const pid_t pid = fork();
        if (pid == 0) {
            // execv replaces the child itself, with no shell between, so pid is the launcher's own
            // and can be signalled and waited for. The array points into argv's strings and must
            // end with a null pointer.
            std::vector<char*> a;
            for (std::string& s : argv) a.push_back(s.data());
            a.push_back(nullptr);
            freopen("/dev/null", "w", stderr);
            execv(a[0], a.data());
            // Reached if execv fails. _exit leaves without running the exit handlers or flushing
            // the buffers copied from the test process.
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        // Any one process of the run killed (mpirun while none has started).
        const std::vector<pid_t> running = readpage_processes(d + "/out");
        // The size is tested first because size() - 1 would wrap round on an empty list. A
        // launcher that has already finished has not been waited for yet, so pid still belongs to
        // it and the signal does no harm.
        kill(running.empty()
                 ? pid
                 : running[std::uniform_int_distribution<size_t>(0, running.size() - 1)(random)],
             SIGKILL);
        // The launcher ends the run once it sees a process gone; one that
        // has not within a minute is killed as a lost machine's would be.
        int status = 0;
        // 12000 waits of 5 ms make the minute. Once waitpid has collected the launcher its pid is
        // gone, so kill(pid, 0) fails and the block below is skipped.
        for (int i = 0; i < 12000 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(5000);
        if (kill(pid, 0) == 0 && waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        // Has to come before the folder is read: a process that outlived the launcher could still
        // be writing there, and would then also run alongside the resumed run.
        wait_until_gone(d + "/out");
        // A run killed early enough has not made its folder yet; then there is nothing to compare,
        // and the resumed run starts from nothing.
        if (fs::exists(d + "/out")) {
            for (const auto& [name, bytes] : folder_files(d + "/out")) {
                // Files with ".tmp." in their names may be partial. A file under any other name
                // must be one of the reference's, with the same bytes.
                if (name.find(".tmp.") != std::string::npos) continue;
                // An ASSERT, since at() on the next line would throw for a name the reference
                // lacks.
                ASSERT_TRUE(reference.contains(name)) << name;
                EXPECT_TRUE(bytes == reference.at(name)) << "trial " << trial << ": " << name;
            }
        }
        std::vector<std::string> again{"--out-dir", d + "/out", "--resume"};
        again.insert(again.end(), args.begin(), args.end());
        const auto resumed = run_mpi(d, 3, again);
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        // Comparing the whole folder also requires that no temporary file of the killed run is
        // left over.
        EXPECT_EQ(folder_files(d + "/out"), reference) << "trial " << trial;
    }
}

}  // namespace
}  // namespace match
