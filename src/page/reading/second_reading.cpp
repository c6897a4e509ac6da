#include "page/reading/second_reading.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "page/reading/page_reader.h"
#include "page/words/reading_score.h"

namespace match {
namespace {

PageReading read_ink(InkPage ink, const PageTemplates& templates, const ReaderSettings& settings,
                     WorkerPool& pool) {
    ReadPage page = read_page(ink.ink, templates, settings, pool);
    page.skew_degrees = ink.skew_degrees;
    page.sauvola_factor = ink.sauvola_factor;
    page.hairlines_joined = ink.hairlines_joined;
    return {std::move(ink), std::move(page)};
}

// The inks a page that read badly is read again from.
std::vector<BinariseOptions> second_inks(const BinariseOptions& first, double k) {
    std::vector<BinariseOptions> seconds(1, first);
    seconds[0].join_hairlines = true;
    seconds[0].sauvola_factor = k;
    if (!first.sauvola_factor && k != kCheckSauvola.value) {
        seconds.push_back(first);
        seconds[1].sauvola_factor = kCheckSauvola.value;
    }
    return seconds;
}

}  // namespace

PageReading read_page_image(InkPage ink, const InkSource& again, const BinariseOptions& binarise,
                            const PageTemplates& templates, const ReaderSettings& settings,
                            WorkerPool& pool) {
    PageReading best = read_ink(std::move(ink), templates, settings, pool);
    const Lexicon* lexicon = settings.lexicon;
    if (!settings.reread || binarise.threshold || lexicon == nullptr || lexicon->empty())
        return best;
    const double k = best.ink.sauvola_factor;
    const bool broken = !binarise.sauvola_factor && k == kBrokenSauvola.value;
    if (listed_share(best.page, *lexicon) >= kRereadBelow.value && !broken) return best;
    double best_score = reading_score(best.page, *lexicon);
    for (const BinariseOptions& second : second_inks(binarise, k)) {
        std::optional<InkPage> other;
        try {
            other = again(second);
        } catch (const std::exception&) {
            break;  // a second reading only ever adds: the first stands
        }
        PageReading read = read_ink(std::move(*other), templates, settings, pool);
        const double score = reading_score(read.page, *lexicon);
        if (score > best_score + kRereadGain.value) {
            best = std::move(read);
            best_score = score;
        }
    }
    return best;
}

}  // namespace match
