// readpage --out-dir: each page's outputs in files of their own, each the
// outputs of a run over that page alone; --resume reads again exactly the
// pages whose outputs are missing, damaged or stale; a page that cannot be
// read is one line and the others are written; and a run killed at any
// moment leaves only whole files, which --resume completes to the files of
// a run never killed.
#include <gtest/gtest.h>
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

#include "common/process_runner.h"
#include "common/readpage_runs.h"
#include "page/demo_pages.h"

namespace match {
namespace {

namespace fs = std::filesystem;
using test::run_readpage;
using testing::make_temp_dir;
using testing::program_path;
using testing::read_file;
using testing::write_file;

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> folder_files(const std::string& dir) {
    // Keyed by bare file name in a std::map, so two folders compare equal whatever order the
    // directory iterator gives. The folder must exist, because directory_iterator throws on a
    // missing one, and it is not searched below its top level.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = read_file(e.path().string());
    return files;
}

// Names come out in the map's ascending order, so a list compared with them must be sorted too.
std::vector<std::string> names_of(const std::map<std::string, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
}

// Asks for all five formats the tests here use. With the manifest that makes six files a page, the
// report's ending in .json; the counts and names expected below depend on it.
const std::vector<std::string> kFormats{"--no-context", "--threads", "1", "--out-formats",
                                        "txt,tsv,hocr,pdf,report"};

// Takes args by value, so kFormats itself is left as it was. The additions go last, which keeps
// the pages after the options.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Three pages in two folders, two of one name.
struct Pages {
    // Initialised before the constructor's body runs, so the body can already build its folders
    // under it.
    std::string d = make_temp_dir();
    std::vector<std::string> paths;
    Pages() {
        fs::create_directories(d + "/a");
        fs::create_directories(d + "/b");
        // The two p.png files would claim the same output names. The run tells them apart by
        // folder and keeps the extension (a_p.png, b_p.png), while q.png, whose name is its own,
        // becomes plain q.
        paths = {test::band_page(d + "/a", "p.png", 50), test::band_page(d + "/b", "p.png", 200),
                 test::band_page(d, "q.png", 130)};
    }
};

TEST(ReadpageOutDir, WritesEachPageAsARunOverItAloneWould) {
    const Pages p;
    const auto run =
        run_readpage(p.d, with(kFormats, {"--out-dir", "{D}/out", "a/p.png", "b/p.png", "q.png"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "readpage: 3 pages: 3 read and written to " + p.d +
                           "/out, 0 current already, 0 refused\n");
    const auto files = folder_files(p.d + "/out");
    std::vector<std::string> expected;
    // Three names by six endings make 18 files. The comparison is of the whole list, so a stray
    // file fails the test as surely as a missing one.
    for (const std::string name : {"a_p.png", "b_p.png", "q"})
        for (const std::string ending : {".hocr", ".json", ".manifest", ".pdf", ".tsv", ".txt"})
            expected.push_back(name + ending);
    // names_of gives sorted names; sorting here keeps the comparison right whatever order the
    // names and endings above are listed in.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_of(files), expected);
    const std::vector<std::pair<std::string, std::string>> pages{
        {"a/p.png", "a_p.png"}, {"b/p.png", "b_p.png"}, {"q.png", "q"}};
    for (const auto& [input, name] : pages) {
        // The lone run names each output by its own option and leaves the text on standard output.
        // It uses the same --no-context and --threads 1 as kFormats, since other settings could
        // change the bytes. The four files are written over on each pass, so they must be compared
        // before the next page. Manifests are left out of the comparison, as this run is not asked
        // for a folder.
        const auto alone =
            run_readpage(p.d, {"--no-context", "--threads", "1", "--tsv", "{D}/t", "--hocr",
                               "{D}/h", "--pdf", "{D}/f", "--report", "{D}/r", input});
        ASSERT_EQ(alone.status, 0) << alone.err;
        EXPECT_EQ(files.at(name + ".txt"), alone.out) << input;
        EXPECT_EQ(files.at(name + ".tsv"), read_file(p.d + "/t")) << input;
        EXPECT_EQ(files.at(name + ".hocr"), read_file(p.d + "/h")) << input;
        EXPECT_EQ(files.at(name + ".pdf"), read_file(p.d + "/f")) << input;
        EXPECT_EQ(files.at(name + ".json"), read_file(p.d + "/r")) << input;
    }
}

TEST(ReadpageOutDir, NumbersThePagesOfAFileOfSeveral) {
    const std::string d = make_temp_dir();
    const std::string one = test::band_page(d, "one.png", 50);
    PIX* pix = pixRead(one.c_str());
    // Mode "w" starts the file and "a" adds a second page to it, so doc.tif holds the same image
    // twice and both texts must be equal.
    pixWriteTiff((d + "/doc.tif").c_str(), pix, IFF_TIFF_ZIP, "w");
    pixWriteTiff((d + "/doc.tif").c_str(), pix, IFF_TIFF_ZIP, "a");
    pixDestroy(&pix);
    const auto run = run_readpage(d, {"--no-context", "--out-dir", "{D}/out", "doc.tif"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto files = folder_files(d + "/out");
    // Without --out-formats the run writes the text and the manifest only, so two pages give four
    // files.
    EXPECT_EQ(names_of(files), (std::vector<std::string>{"doc-0001.manifest", "doc-0001.txt",
                                                         "doc-0002.manifest", "doc-0002.txt"}));
    EXPECT_EQ(files.at("doc-0001.txt"), files.at("doc-0002.txt"));
    // File names count pages from 1 and the manifest from 0: doc-0002 is page 1.
    EXPECT_NE(files.at("doc-0002.manifest").find("\npage 1\n"), std::string::npos);
}

// A folder written, then changed by `damage`; --resume must read again
// exactly `reread` pages and end with the files it first had (the
// manifests too, unless an input's time changed).
struct ResumeCase {
    const char* what;
    // Gets the output folder first and the scratch folder with the input pages second; it runs
    // between the two runs.
    std::function<void(const std::string& out, const std::string& pages)> damage;
    // Counts pages, not files, out of the three in Pages; the other 3 - reread must be reported as
    // current.
    int reread;
    bool same_manifests = true;
};

// Two folders' files: the same names, and the same bytes in each.
void expect_same_files(const std::map<std::string, std::string>& got,
                       const std::map<std::string, std::string>& want, bool manifests,
                       const std::string& what) {
    // A fatal failure leaves this helper only, not the test that called it. Equal names are what
    // make got.at(name) below sure to find its entry.
    ASSERT_EQ(names_of(got), names_of(want)) << what;
    for (const auto& [name, bytes] : want) {
        if (!manifests && name.ends_with(".manifest")) continue;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the bytes
        // of a whole PDF.
        EXPECT_TRUE(got.at(name) == bytes) << what << ": " << name << " differs";
    }
}

class Resumed : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(Resumed, ReadsAgainOnlyWhatIsNotCurrent) {
    const ResumeCase& c = GetParam();
    const Pages p;
    // Both runs get exactly these arguments, because a change of settings alone makes pages stale
    // (see OtherSettingsReadEveryPageAgain). The first run therefore has --resume too, over a
    // folder that does not exist yet, and must read all three pages.
    const auto args =
        with(kFormats, {"--out-dir", "{D}/out", "--resume", "a/p.png", "b/p.png", "q.png"});
    ASSERT_EQ(run_readpage(p.d, args).status, 0);
    const auto first = folder_files(p.d + "/out");
    c.damage(p.d + "/out", p.d);
    const auto again = run_readpage(p.d, args);
    ASSERT_EQ(again.status, 0) << again.err;
    // The whole of standard error is compared. With reread 1 it must say 1 read and written, 2
    // current already, 0 refused.
    EXPECT_EQ(again.err, "readpage: 3 pages: " + std::to_string(c.reread) +
                             " read and written to " + p.d + "/out, " +
                             std::to_string(3 - c.reread) + " current already, 0 refused\n")
        << c.what;
    expect_same_files(folder_files(p.d + "/out"), first, c.same_manifests, c.what);
}

// Keeps the first `keep` bytes; a file no longer than that stays as it is.
void cut(const std::string& path, size_t keep) {
    const std::string b = read_file(path);
    write_file(path, b.substr(0, std::min(keep, b.size())));
}

// The `what` texts hold spaces and apostrophes, which a gtest name may not, so cases are named by
// index and `what` goes into the failure messages instead.
INSTANTIATE_TEST_SUITE_P(
    ReadpageOutDir, Resumed,
    ::testing::Values(
        ResumeCase{"nothing changed", [](auto&, auto&) {}, 0},
        ResumeCase{"a page's text deleted",
                   [](const std::string& out, auto&) { fs::remove(out + "/q.txt"); }, 1},
        ResumeCase{"a page's PDF cut short",
                   [](const std::string& out, auto&) { cut(out + "/b_p.png.pdf", 100); }, 1},
        ResumeCase{"a manifest cut short",
                   [](const std::string& out, auto&) {
                       // Only the last three bytes go, so a manifest that is nearly whole must
                       // still count as damaged.
                       cut(out + "/a_p.png.manifest",
                           read_file(out + "/a_p.png.manifest").size() - 3);
                   },
                   1},
        ResumeCase{"a manifest emptied",
                   [](const std::string& out, auto&) { write_file(out + "/q.manifest", ""); }, 1},
        ResumeCase{"a manifest with one byte changed",
                   [](const std::string& out, auto&) {
                       std::string m = read_file(out + "/q.manifest");
                       // Flips the lowest bit of the character after the first "size ". A digit
                       // becomes its neighbour, '4' turning into '5' and '9' into '8', so the
                       // manifest keeps its length and its form and only the value is wrong.
                       m[m.find("size ") + 5] ^= 1;
                       write_file(out + "/q.manifest", m);
                   },
                   1},
        ResumeCase{"a manifest deleted",
                   [](const std::string& out, auto&) { fs::remove(out + "/q.manifest"); }, 1},
        ResumeCase{"an input touched",
                   [](auto&, const std::string& pages) {
                       // The page's bytes stay the same and only its time moves, by five seconds.
                       // The page is read again and gives the same outputs, but its manifest may
                       // differ, hence the false.
                       fs::last_write_time(
                           pages + "/b/p.png",
                           fs::last_write_time(pages + "/b/p.png") + std::chrono::seconds(5));
                   },
                   1, false},
        ResumeCase{"two outputs of two pages gone",
                   [](const std::string& out, auto&) {
                       // One file is lost from each of two pages, so both are read again and only
                       // b/p.png stays current.
                       fs::remove(out + "/q.hocr");
                       fs::remove(out + "/a_p.png.json");
                   },
                   2}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ReadpageOutDir, OtherSettingsReadEveryPageAgain) {
    const Pages p;
    ASSERT_EQ(
        run_readpage(p.d, with(kFormats, {"--out-dir", "{D}/out", "q.png", "a/p.png"})).status, 0);
    // The outputs in the folder are whole and their inputs unchanged; only --no-split is new. Were
    // settings not part of what makes a page current, --resume would keep results made under the
    // old ones.
    const auto again = run_readpage(p.d, with(kFormats, {"--no-split", "--out-dir", "{D}/out",
                                                         "--resume", "q.png", "a/p.png"}));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("2 read and written"), std::string::npos) << again.err;
}

TEST(ReadpageOutDir, APageThatCannotBeReadIsOneLineAndTheOthersAreWritten) {
    const Pages p;
    write_file(p.d + "/bad.png", "not an image at all");
    // The bad page stands between two good ones, so a run that stopped at it would leave a/p.png
    // unwritten.
    const auto run =
        run_readpage(p.d, {"--no-context", "--out-dir", "{D}/out", "q.png", "bad.png", "a/p.png"});
    EXPECT_EQ(run.status, 1);
    // One line is for the refused page and the other is the summary.
    EXPECT_EQ(test::count_of(run.err, "\n"), 2u) << run.err;
    EXPECT_NE(run.err.find("bad.png"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("3 pages: 2 read and written to " + p.d +
                           "/out, 0 current already, 1 refused"),
              std::string::npos)
        << run.err;
    // Only one p.png is in this run, so its outputs are plainly p and not a_p.png. The bad page
    // leaves nothing, not even a manifest, and so cannot pass for current later.
    EXPECT_EQ(names_of(folder_files(p.d + "/out")),
              (std::vector<std::string>{"p.manifest", "p.txt", "q.manifest", "q.txt"}));
    // Resumed, it is tried again and refused again; the others stand.
    const auto again = run_readpage(
        p.d, {"--no-context", "--out-dir", "{D}/out", "--resume", "q.png", "bad.png", "a/p.png"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("0 read and written to " + p.d + "/out, 2 current already, 1 refused"),
              std::string::npos)
        << again.err;
}

struct RefusalCase {
    std::vector<std::string> args;
    std::string message;  // a part of the one line
};

class RefusedOutDir : public ::testing::TestWithParam<RefusalCase> {};

// No case may make the out folder. The count of folder a covers the case that names a page folder
// as --out-dir: it must still hold its one page and nothing more.
TEST_P(RefusedOutDir, IsOneLineAndWritesNothing) {
    const Pages p;
    const auto run = run_readpage(p.d, GetParam().args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::count_of(run.err, "\n"), 1u) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(p.d + "/out"));
    EXPECT_EQ(folder_files(p.d + "/a").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    ReadpageOutDir, RefusedOutDir,
    ::testing::Values(
        RefusalCase{{"--out-dir", "{D}/out", "--tsv", "{D}/t.tsv", "q.png"},
                    "--tsv and --out-dir: each page's outputs go to the folder"},
        RefusalCase{{"--out-dir", "{D}/out", "--pdf", "{D}/t.pdf", "q.png"}, "--pdf and --out-dir"},
        RefusalCase{{"--resume", "q.png"}, "--resume needs --out-dir"},
        RefusalCase{{"--out-dir", "{D}/out", "--out-formats", "txt,docx", "q.png"},
                    "--out-formats docx: no such format; one of txt, tsv"},
        RefusalCase{{"--out-dir", "{D}/out", "--out-formats", "txt,txt", "q.png"},
                    "--out-formats names txt twice"},
        RefusalCase{{"--out-dir", "{D}/a", "a"}, "is a folder the run reads pages from"},
        RefusalCase{{"--out-dir", "{D}/q.png", "a/p.png"}, "q.png is not a folder"},
        RefusalCase{{"--out-dir", "{D}/q.png", "q.png"}, "names the input"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A hard link has a path of its own but is the same file as the page, so comparing path names
// would not find the clash.
TEST(ReadpageOutDir, AnOutputNeverReplacesAnInput) {
    const std::string d = make_temp_dir();
    fs::create_directories(d + "/out");
    const std::string page = test::band_page(d, "p.png", 50);
    // The page's text would go to out/p.txt, which is a link to the page.
    fs::create_hard_link(page, d + "/out/p.txt");
    const auto run = run_readpage(d, {"--out-dir", "{D}/out", "p.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("out/p.txt names the input"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(d + "/out/p.txt"), read_file(page));
}

TEST(ReadpageOutDir, ASecondRunOverTheFolderIsRefused) {
    const Pages p;
    std::vector<std::string> args = {"--no-context", "--out-dir", "{D}/out"};
    // One page given thirty times keeps the first run busy while the second starts. Repeated names
    // keep their extension, which is why the wait below looks for q.png.txt and not q.txt.
    for (int i = 0; i < 30; ++i) args.push_back("q.png");
    // With exec the shell is replaced by readpage, so the pid waited for below is the run itself.
    const std::string script = "cd " + test::shell_word(p.d) + " && exec " +
                               test::command_line("readpage", args) + " 2>/dev/null";
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string s = test::with_dir(script, p.d);
        execl("/bin/sh", "sh", "-c", s.c_str(), nullptr);
        // Reached only if execl fails; _exit ends the child without running the test program's
        // exit handlers or flushing its copied buffers.
        _exit(127);
    }
    // Waits up to 3000 times 2 ms, about 6 seconds, for the first output. Once it is there the
    // first run is at work in the folder, and the second cannot get in ahead of it.
    for (int i = 0; i < 3000 && !fs::exists(p.d + "/out/q.png.txt"); ++i) usleep(2000);
    const auto second = run_readpage(p.d, {"--out-dir", "{D}/out", "a/p.png"});
    int status = 0;
    // The first run is reaped before the checks, so no failure leaves it running.
    waitpid(pid, &status, 0);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("is being written by another run"), std::string::npos) << second.err;
    EXPECT_FALSE(fs::exists(p.d + "/out/p.txt"));
}

// Whether a name is one of write_file_atomically's temporary files, which
// are not outputs.
bool passing_file(const std::string& name) {
    return name.find(".tmp.") != std::string::npos;
}

TEST(ReadpageOutDir, AKilledRunLeavesWholeFilesAndResumesToAnUnbrokenRunsFiles) {
    const std::string d = make_temp_dir();
    std::vector<std::string> args = kFormats;
    const int tops[] = {50, 130, 200, 210, 290};
    for (int i = 0; i < 20; ++i) {
        const std::string name = std::string("p").append(std::to_string(10 + i)).append(".png");
        // Tops repeat every five pages, and the last argument grows by 2 with each five (integer
        // division): i = 7 gives top 200 and 86. No two of the twenty pages share both numbers.
        args.push_back(test::band_page(d, name, tops[i % 5], 84 + i / 5 * 2));
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run_readpage(d, with(args, {"--out-dir", d + "/ref"})).status, 0);
    // The unbroken run's length sets the range from which the moments of killing are drawn.
    const auto whole = std::chrono::steady_clock::now() - start;
    const auto reference = folder_files(d + "/ref");
    ASSERT_EQ(reference.size(), 20u * 6) << names_of(reference).front();
    std::random_device seeds;
    const unsigned seed = seeds();
    // Adds the seed to every failure message below, so the same moments can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
    // From 0, before the run has done anything, to about its full length. The lower bound of 1
    // keeps the range valid whatever the clock gave.
    std::uniform_int_distribution<long> moment(0, std::max<long>(1, micros));
    // Run without a shell, so that SIGKILL strikes readpage itself and not a parent of it.
    std::vector<std::string> argv{program_path("readpage"), "--out-dir", d + "/out"};
    argv.insert(argv.end(), args.begin(), args.end());
    for (int trial = 0; trial < 5; ++trial) {
        fs::remove_all(d + "/out");
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> a;
            for (std::string& s : argv) a.push_back(s.data());
            a.push_back(nullptr);
            freopen("/dev/null", "w", stderr);
            execv(a[0], a.data());
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        // If the run has already ended this does no harm: until waitpid the pid still belongs to
        // the child. After waitpid nothing writes to the folder, so what is read next is final.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // A run killed very early may not have made the folder; the resumed run must then do all
        // the work.
        if (fs::exists(d + "/out")) {
            for (const auto& [name, bytes] : folder_files(d + "/out")) {
                if (passing_file(name)) continue;
                // Ends the test on an unknown name, which reference.at below would otherwise
                // answer with an exception.
                ASSERT_TRUE(reference.contains(name)) << name;
                EXPECT_EQ(bytes, reference.at(name)) << "trial " << trial << ": " << name;
            }
        }
        const auto resumed = run_readpage(d, with(args, {"--out-dir", d + "/out", "--resume"}));
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        // Names are compared without passing_file, so temporary files left by the killed run must
        // be gone by now. Manifests are compared too, so they must not depend on the output folder
        // or on --resume.
        expect_same_files(folder_files(d + "/out"), reference, true,
                          "trial " + std::to_string(trial));
    }
}

}  // namespace
}  // namespace match
