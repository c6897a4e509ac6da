/*
 * Applies the glyph screen to a reading, before and after the templates are fitted. screen_use
 * loads the network once and maps each template of the set to a class; the other functions work
 * from that map and from one frame's class probabilities. screened_characters picks the characters
 * worth fitting or declines to choose, weigh_by_screen combines the screen's opinion with the
 * ranking's, and not_one_character gives the probability that the frame is no single character.
 * The chars given later must be those given to screen_use, since both are indexed by template.
 */
#include "page/characters/screen_reading.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace match {

ScreenUse screen_use(const std::string& path, std::span<const char32_t> chars,
                     const ScreenSettings& settings) {
    // A NaN fails both comparisons and so counts as out of range.
    const auto probability = [](double p) { return p >= 0.0 && p <= 1.0; };
    if (!probability(settings.sure) || !probability(settings.mass) ||
        !probability(settings.doubt) || !(settings.weight >= 0.0 && settings.weight <= 100.0) ||
        settings.sure_characters == 0 || settings.most == 0)
        throw std::runtime_error("glyph screen " + path +
                                 ": a setting is out of its range (probabilities 0 to 1, the "
                                 "weight 0 to 100, at least one character)");
    ScreenUse use;
    use.net = read_glyph_screen(path);
    use.settings = settings;
    const auto& labels = use.net.labels;
    const auto not_one = std::find(labels.begin(), labels.end(), kNotOneChar);
    if (not_one == labels.end())
        throw std::runtime_error("glyph screen " + path + ": no class of not one character");
    use.not_one = size_t(not_one - labels.begin());
    // One entry per template, in the order of chars, with -1 for a character the network does not
    // know. Labels {0, A, B} and templates {B, B, x} give {2, 2, -1}.
    for (const char32_t c : chars) {
        const auto at = std::find(labels.begin(), labels.end(), c);
        use.class_of.push_back(at == labels.end() ? -1 : int(at - labels.begin()));
    }
    return use;
}

// An empty optional means that the screen makes no choice and the caller has no list to go by: no
// known character, no probability on them, or a best share below doubt.
std::optional<std::vector<char32_t>> screened_characters(const ScreenUse& use,
                                                         std::span<const float> probabilities,
                                                         std::span<const char32_t> chars) {
    // Each character of the set once, with the screen's probability.
    std::vector<char32_t> seen;
    std::vector<double> p;
    for (size_t t = 0; t < chars.size(); ++t) {
        // A set may hold several templates of a character; counting its probability once for each
        // would swell the total and shrink all the shares.
        if (use.class_of[t] < 0 || std::find(seen.begin(), seen.end(), chars[t]) != seen.end())
            continue;
        seen.push_back(chars[t]);
        p.push_back(probabilities[size_t(use.class_of[t])]);
    }
    std::vector<size_t> order(seen.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so that characters of equal probability keep the set's order and the choice is the
    // same on each run.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p[a] > p[b]; });
    if (order.empty()) return std::nullopt;
    // Among the characters alone, not counting "not one".
    double total = 0.0;
    for (const double v : p) total += v;
    // Guards the division below; the negated form also catches a NaN.
    if (!(total > 0.0)) return std::nullopt;
    const ScreenSettings& s = use.settings;
    // With 0.5 on not one character, 0.4 on A and 0.1 on B, the best share is 0.4 / 0.5 = 0.8.
    const double best = p[order[0]] / total;
    if (best < s.doubt) return std::nullopt;
    std::vector<char32_t> out;
    double held = 0.0;
    for (const size_t i : order) {
        // A sure frame takes a fixed number of characters whatever their mass. Otherwise they are
        // added until their shares reach mass or there are most of them: with mass 0.9 and most 5,
        // shares 0.6, 0.25, 0.1 and 0.05 stop after the third, at 0.95.
        const size_t most = best >= s.sure ? s.sure_characters : s.most;
        if (out.size() >= most || (best < s.sure && held >= s.mass)) break;
        out.push_back(seen[i]);
        held += p[i] / total;
    }
    return out;
}

void weigh_by_screen(const ScreenUse& use, std::span<const float> probabilities,
                     FrameOutcome& outcome) {
    const double w = use.settings.weight;
    if (w == 0.0 || probabilities.empty()) return;
    auto& c = outcome.candidates;
    auto& p = outcome.probabilities;
    // The two lists are read in pairs; entries of the longer one without a partner are dropped
    // when both are replaced below.
    const size_t n = std::min(c.size(), p.size());
    if (n == 0) return;
    const double floor = kScreenFloor.value;
    std::vector<double> score(n);
    double top = -1e300;
    for (size_t i = 0; i < n; ++i) {
        // A candidate is a template's index in the set, which is how class_of is ordered.
        const int k = use.class_of[size_t(c[i])];
        const double s = k < 0 ? floor : std::max(double(probabilities[size_t(k)]), floor);
        // The logarithm of p * s^w; the floor keeps a zero probability from giving minus infinity.
        // With w = 1, rankings 0.6 and 0.4 and screen values 0.2 and 0.8 give 0.12 and 0.32, so
        // the second candidate now leads with 0.727.
        score[i] = std::log(std::max(double(p[i]), floor)) + w * std::log(s);
        top = std::max(top, score[i]);
    }
    double total = 0.0;
    for (double& v : score) {
        // Measured from the top score, so that the largest term is 1 and total cannot be 0.
        v = std::exp(v - top);
        total += v;
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return score[a] > score[b]; });
    std::vector<int16_t> cand;
    std::vector<float> prob;
    for (const size_t i : order) {
        cand.push_back(c[i]);
        prob.push_back(static_cast<float>(score[i] / total));
    }
    // Replaced together and in the same order, so that probability i still belongs to candidate i.
    c = std::move(cand);
    p = std::move(prob);
}

float not_one_character(const ScreenUse& use, std::span<const float> probabilities) {
    // -1 lies outside the range of a probability, so a caller can tell a frame without screen
    // values from one with a probability of 0.
    return use.not_one < probabilities.size() ? probabilities[use.not_one] : -1.0f;
}

}  // namespace match
