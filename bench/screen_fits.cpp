// screen_fits: what the glyph screen costs and spares on real pages. Each
// page is made ink and laid out as the reader does, its characters framed
// (marks aside), and the frames recognised with the bundled page set three
// ways at one thread: the screen alone over every frame, the set with its
// first reading and prefilter (--no-screen), and with the screen choosing
// the fits. Prints per page the characters, the fits and the seconds of
// each, and their totals.
//
//   screen_fits [--data DIR] [--threads N] PAGE...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/page_image.h"
#include "page/characters/char_framing.h"
#include "page/characters/char_recognition.h"
#include "page/characters/page_templates.h"
#include "page/characters/template_ranking.h"
#include "page/layout/char_geometry.h"
#include "page/layout/page_layout.h"
#include "page/marks/char_marks.h"

namespace match {
namespace {

// Times three passes over the same framed characters of each page and prints a row per page, then
// the sums and the averages per character. Two template sets are prepared once, before the first
// page, and differ in the glyph screen that the second one gets. For each page the layout is
// walked once to collect frames and their places; the screen alone, the old set and the new set
// then run over them in turn, each under its own clock reading.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sums over the pages: old is the set without the screen, new the set with it, and screen the
// seconds of the screen run by itself.
struct Totals {
    size_t chars = 0;
    long fits_old = 0, fits_new = 0;
    double screen = 0.0, old_s = 0.0, new_s = 0.0;
};

long fits_of(const std::vector<CharRecognition>& r) {
    long n = 0;
    for (const CharRecognition& c : r) n += c.fits;
    return n;
}

int run(int argc, char** argv) {
    std::string data = std::string(MATCH_SOURCE_DIR) + "/data";
    int threads = 1;
    std::vector<std::string> pages;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc)
            data = argv[++i];
        else if (a == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else
            pages.push_back(a);
    }
    // Without a page the run ends with status 2 before any template set is loaded.
    if (pages.empty()) {
        std::fputs("usage: screen_fits [--data DIR] [--threads N] PAGE...\n", stderr);
        return 2;
    }
    // Both sets get the same first reading and prefilter values; a change to one call must be made
    // to the other, or the comparison no longer measures the screen alone.
    PageTemplates old_set = load_template_set(kDefaultTemplates, data, "");
    add_first_reading(old_set, bundled_first_reading(kDefaultTemplates), data, kSureReading.value,
                      kDoubtedReading.value, kSureCharacters.value,
                      {kPrefilterCharacters.value, kDoubtCharacters.value});
    PageTemplates new_set = load_template_set(kDefaultTemplates, data, "");
    add_first_reading(new_set, bundled_first_reading(kDefaultTemplates), data, kSureReading.value,
                      kDoubtedReading.value, kSureCharacters.value,
                      {kPrefilterCharacters.value, kDoubtCharacters.value});
    add_glyph_screen(new_set, "", data);
    // Both recognition passes share this pool. The pass of the screen alone is a plain loop that
    // is not given it, so with more threads its seconds do not compare directly with theirs.
    WorkerPool pool(thread_count(threads));
    Totals all;
    std::printf("%-40s %6s %9s %9s %9s %8s %8s\n", "page", "chars", "screen s", "fits old",
                "fits new", "old s", "new s");
    for (const std::string& path : pages) {
        const InkPage page = read_ink_page(path, 0, BinariseOptions{});
        const PageLayout layout = find_layout(page.ink);
        // Parallel vectors: places[i] belongs to frames[i]. A mark is skipped before either is
        // extended, which keeps them in step.
        std::vector<Bitmap> frames;
        std::vector<ScreenPlace> places;
        for (const TextBlock& b : layout.blocks)
            for (const TextLine& l : b.lines)
                for (const PageChar& ch : l.chars) {
                    if (mark_of(layout.pieces, ch, l.metrics)) continue;
                    frames.push_back(
                        frame_for(char_glyph(layout.pieces, ch), l.metrics.cap_height));
                    places.push_back(screen_place(place_of(layout.pieces, ch, l.metrics)));
                }
        // Pointers into frames are taken once it is complete, because a later push_back could move
        // the bitmaps and leave them dangling.
        std::vector<const Bitmap*> each;
        for (const Bitmap& f : frames) each.push_back(&f);
        // The probabilities are thrown away, as just the time counts here; one workspace serves
        // all frames of the page.
        auto start = std::chrono::steady_clock::now();
        ScreenWorkspace ws;
        for (size_t i = 0; i < frames.size(); ++i)
            (void)screen_probabilities(new_set.screen->net, frames[i], places[i], ws);
        const double screen = seconds_since(start);
        start = std::chrono::steady_clock::now();
        const long old_fits = fits_of(recognise_frames(each, old_set, kPageWeights, pool));
        const double old_s = seconds_since(start);
        start = std::chrono::steady_clock::now();
        const long new_fits =
            fits_of(recognise_frames(each, new_set, kPageWeights, pool, false, places));
        const double new_s = seconds_since(start);
        // A long path keeps its last 40 characters, the column's width: one of 50 is printed from
        // its character 10 on.
        std::printf("%-40s %6zu %9.3f %9ld %9ld %8.2f %8.2f\n",
                    path.substr(path.size() > 40 ? path.size() - 40 : 0).c_str(), frames.size(),
                    screen, old_fits, new_fits, old_s, new_s);
        all.chars += frames.size();
        all.fits_old += old_fits;
        all.fits_new += new_fits;
        all.screen += screen;
        all.old_s += old_s;
        all.new_s += new_s;
    }
    std::printf("%-40s %6zu %9.3f %9ld %9ld %8.2f %8.2f\n", "all", all.chars, all.screen,
                all.fits_old, all.fits_new, all.old_s, all.new_s);
    // With no characters at all the divisor becomes 1, so the averages print as 0. The factor 1e6
    // turns seconds into microseconds: 0.5 s over 1000 characters is 500 us each.
    std::printf("screen: %.1f us a character; fits a character %.1f without, %.1f with it\n",
                1e6 * all.screen / double(all.chars ? all.chars : 1),
                double(all.fits_old) / double(all.chars ? all.chars : 1),
                double(all.fits_new) / double(all.chars ? all.chars : 1));
    return 0;
}

}  // namespace
}  // namespace match

int main(int argc, char** argv) {
    // An exception on one page ends the whole run with status 1: the pages after it are not tried
    // and the totals are not printed.
    try {
        return match::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screen_fits: %s\n", e.what());
        return 1;
    }
}
