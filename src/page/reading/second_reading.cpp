#include "page/reading/second_reading.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "page/layout/layout_mode.h"
#include "page/layout/page_orientation.h"
#include "page/layout/page_pieces.h"
#include "page/reading/page_reader.h"
#include "page/reading/reading_params.h"
#include "page/words/reading_score.h"

namespace match {
namespace {

PageReading read_ink(InkPage ink, const PageTemplates& templates, const ReaderSettings& settings,
                     WorkerPool& pool) {
    ReadPage page = read_page(ink.ink, templates, settings, pool);
    page.skew_degrees = ink.skew_degrees;
    page.turn_degrees = ink.turn_degrees;
    page.mirrored = ink.mirrored;
    page.sauvola_factor = ink.sauvola_factor;
    page.hairlines_joined = ink.hairlines_joined;
    return {std::move(ink), std::move(page)};
}

// The pieces of ink the layout takes for text; none past its limit.
std::optional<size_t> piece_count(const Bitmap& ink) {
    try {
        return text_pieces(ink).kept.size();
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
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

// The ink made again turned upright, where the first shows the page
// turned: upside down, it is turned half round; with its lines running
// down, it is made turned a quarter each way and the way that stands
// upright (not upside down) taken. None when the page stands upright or
// its ink cannot be made turned.
std::optional<InkPage> upright_ink(const InkPage& ink, const InkSource& again,
                                   const BinariseOptions& binarise) {
    const PageTurn turn = page_turn(ink.ink);
    if (turn == PageTurn::upright) return std::nullopt;
    const auto made = [&](int degrees) -> std::optional<InkPage> {
        BinariseOptions turned = binarise;
        turned.turn_degrees = degrees;
        try {
            return again(turned);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    if (turn == PageTurn::upside_down) return made(180);
    std::optional<InkPage> right = made(90), left = made(270);
    if (!right || !left) return right ? std::move(right) : std::move(left);
    return upside_down_share(right->ink) <= upside_down_share(left->ink) ? std::move(right)
                                                                          : std::move(left);
}

}  // namespace

PageReading read_page_image(InkPage ink, const InkSource& again, const BinariseOptions& given,
                            const PageTemplates& templates, const ReaderSettings& settings,
                            WorkerPool& pool) {
    // A page standing otherwise than upright is made ink again turned
    // upright first (and so is every ink it is read again from).
    BinariseOptions binarise = given;
    if (settings.orient && (settings.layout == LayoutMode::page || settings.layout == LayoutMode::sparse)) {
        if (std::optional<InkPage> upright = upright_ink(ink, again, binarise)) {
            binarise.turn_degrees = upright->turn_degrees;
            ink = std::move(*upright);
        }
    }
    PageReading best = read_ink(std::move(ink), templates, settings, pool);
    const Lexicon* lexicon = settings.lexicon;
    if (!settings.reread || binarise.threshold || lexicon == nullptr || lexicon->empty())
        return best;
    // A page whose text (of some length) hardly holds a word may be
    // mirrored: read mirrored, and kept so where that reads better (its
    // second readings mirrored too).
    if (settings.orient && best.page.char_count() >= kLeastMirrorChars.value &&
        listed_share(best.page, *lexicon) < kMirrorBelow.value) {
        BinariseOptions mirrored = binarise;
        mirrored.mirror = true;
        try {
            PageReading other = read_ink(again(mirrored), templates, settings, pool);
            if (reading_score(other.page, *lexicon) >
                reading_score(best.page, *lexicon) + kRereadGain.value) {
                best = std::move(other);
                binarise = mirrored;
            }
        } catch (const std::exception&) {
            // the page as read stands
        }
    }
    const double k = best.ink.sauvola_factor;
    const bool broken = !binarise.sauvola_factor && k == kBrokenSauvola.value;
    if (listed_share(best.page, *lexicon) >= kRereadBelow.value && !broken) return best;
    double best_score = reading_score(best.page, *lexicon);
    // The pieces a second ink may hold (kSecondPieces).
    const size_t first_pieces = piece_count(best.ink.ink).value_or(0);
    const auto allowed = static_cast<size_t>(double(first_pieces) * kSecondPieces.value);
    std::vector<std::string> notes;  // one for each ink, in turn
    for (const BinariseOptions& second : second_inks(binarise, k)) {
        // A second reading only ever adds: whatever fails or is past a
        // limit leaves the first standing, and says why.
        std::optional<InkPage> other;
        try {
            other = again(second);
        } catch (const std::exception& e) {
            notes.push_back(std::string("failed: ") + e.what());
            break;
        }
        const std::optional<size_t> pieces = piece_count(other->ink);
        if (!pieces) {
            notes.push_back("skipped: its ink holds more pieces than the layout's limit of " +
                            text_of(kMaxPagePieces));
            continue;
        }
        if (*pieces > allowed) {
            notes.push_back("skipped: its ink holds " + std::to_string(*pieces) +
                            " pieces, more than " + std::to_string(allowed) + " (" +
                            text_of(kSecondPieces) + " times the first reading's " +
                            std::to_string(first_pieces) + ")");
            continue;
        }
        std::optional<PageReading> read;
        try {
            read = read_ink(std::move(*other), templates, settings, pool);
        } catch (const std::exception& e) {
            notes.push_back(std::string("failed: ") + e.what());
            continue;
        }
        const double score = reading_score(read->page, *lexicon);
        if (score > best_score + kRereadGain.value) {
            best = std::move(*read);
            best_score = score;
            notes.push_back("kept");
        } else {
            notes.push_back("not better");
        }
    }
    std::string outcome;
    for (const std::string& n : notes) outcome += (outcome.empty() ? "" : "; ") + n;
    best.page.second_reading = outcome;
    return best;
}

}  // namespace match
