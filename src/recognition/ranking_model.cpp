/*
 * Reads a ranking model's text into flat arrays, refuses a model made for another run, and orders
 * a frame's characters by the scores the model gives their templates. Reading goes strictly
 * forward, header before body, and the first line that does not fit throws. The nodes of all trees
 * share one array, with roots and depths telling where each walk starts and how many steps it
 * takes. Ranking scores the rows in batches, turns the scores into probabilities, then gathers
 * these by character.
 */
#include "recognition/ranking_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "input/text_file.h"

namespace match {
namespace {

// 'word', for messages.
std::string quoted(std::string_view word) {
    std::string s(1, '\'');
    s += word;
    s += '\'';
    return s;
}

// The file's lines, read one at a time; every refusal names the line.
class Lines {
  public:
    Lines(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {}

    // The next line's words; refuses the end of the file.
    std::vector<std::string_view> next(const char* expected) {
        ++line_;
        if (at_ >= text_.size()) fail(std::string("the file ends where ") + expected + " belongs");
        const size_t end = std::min(text_.find('\n', at_), text_.size());
        const std::string_view line(text_.data() + at_, end - at_);
        at_ = end + 1;
        // The words are views into text_, so they hold only while this object lives; what the
        // model keeps of them is copied into strings.
        std::vector<std::string_view> words;
        for (size_t i = 0; i < line.size();) {
            const size_t stop = std::min(line.find(' ', i), line.size());
            if (stop == i) fail("an empty word (two spaces, or a space at an end)");
            words.push_back(line.substr(i, stop - i));
            i = stop + 1;
        }
        if (words.empty()) fail(std::string("an empty line where ") + expected + " belongs");
        // The loop cannot notice one trailing space: 'end ' yields the word 'end' and leaves i
        // equal to the line's size, so it needs its own test.
        if (!line.empty() && line.back() == ' ') fail("a space at the end of the line");
        return words;
    }

    // Words of the next line, the first of which must be key, count in all.
    std::vector<std::string_view> keyed(std::string_view key, size_t count) {
        auto words = next(std::string(key).c_str());
        if (words[0] != key) fail(quoted(words[0]) + " where " + quoted(key) + " belongs");
        if (words.size() != count)
            fail(quoted(key) + " takes " + std::to_string(count - 1) + " values, not " +
                 std::to_string(words.size() - 1));
        return words;
    }

    bool at_end() const { return at_ >= text_.size(); }

    [[noreturn]] void fail(const std::string& reason) const {
        throw std::runtime_error(path_ + " line " + std::to_string(line_) + ": " + reason);
    }

    const std::string& path() const { return path_; }

  private:
    std::string path_, text_;
    size_t at_ = 0;
    int line_ = 0;
};

// Comparing end with the word's end refuses leftovers such as the x of 12x, and ec reports
// overflow. Both bounds are allowed values.
int64_t whole(const Lines& in, std::string_view word, int64_t lo, int64_t hi) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < lo || v > hi)
        in.fail(quoted(word) + " is not a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi));
    return v;
}

// The word is copied because strtof needs a terminated string. The finite test refuses inf and
// nan, and also a value too large for a float, which strtof returns as infinity.
float number(const Lines& in, std::string_view word) {
    const std::string text(word);
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v))
        in.fail(quoted(text) + " is not a finite number");
    return v;
}

int16_t feature_index(const Lines& in, std::string_view name) {
    const auto at = std::find(kFeatureNames.begin(), kFeatureNames.end(), name);
    if (at == kFeatureNames.end()) in.fail("unknown feature " + quoted(name));
    return static_cast<int16_t>(at - kFeatureNames.begin());
}

void read_header(Lines& in, RankingModel& m) {
    // The version is judged before any other line is read, so a file of another layout is refused
    // for its version and not for some later line.
    const auto version = in.keyed("ranking-model", 2);
    const int64_t v = whole(in, version[1], 0, std::numeric_limits<int32_t>::max());
    if (v != kRankingModelVersion)
        throw std::runtime_error(in.path() + " is a ranking model of version " + std::to_string(v) +
                                 "; this program reads version " +
                                 std::to_string(kRankingModelVersion));
    m.program = std::string(in.keyed("program", 2)[1]);
    const auto templates = in.keyed("templates", 3);
    // The upper bound is the largest int16_t, the type in which rank_by_model returns template
    // numbers.
    m.templates = static_cast<int32_t>(whole(in, templates[1], 1, 32767));
    m.support_digest = std::string(templates[2]);
    const auto combine = in.keyed("combine", 2)[1];
    if (combine != "sum" && combine != "max")
        in.fail("combine " + quoted(combine) + " is neither sum nor max");
    m.combine = combine == "sum" ? RankingModel::Combine::sum : RankingModel::Combine::max;
    auto features = in.next("features");
    if (features[0] != "features") in.fail(quoted(features[0]) + " where 'features' belongs");
    // This line carries its own count, so keyed cannot check it. 'features 2 e0 e1' has four
    // words, which is n + 2; a bare 'features' leaves n at 0 and fails the same comparison.
    const int64_t n = features.size() > 1 ? whole(in, features[1], 1, 1000) : 0;
    if (static_cast<int64_t>(features.size()) != n + 2)
        in.fail("'features' names " + std::to_string(features.size() - 2) + " features, not " +
                std::to_string(n));
    // Called only for its refusal: the indices are dropped, since each weight and split line names
    // its feature again.
    for (size_t i = 2; i < features.size(); ++i) feature_index(in, features[i]);
}

void read_logit(Lines& in, RankingModel& m) {
    const int64_t n = whole(in, in.keyed("weights", 2)[1], 1, kFeatureCount);
    for (int64_t i = 0; i < n; ++i) {
        const auto w = in.next("a weight");
        if (w.size() != 2) in.fail("a weight line holds a feature and its weight");
        m.weights.emplace_back(feature_index(in, w[0]), number(in, w[1]));
    }
}

// One tree's node lines; children come after their parent, inside the tree.
void read_tree(Lines& in, RankingModel& m) {
    const int64_t size = whole(in, in.keyed("tree", 2)[1], 1, 1 << 20);
    m.roots.push_back(static_cast<int32_t>(m.nodes.size()));
    // Child numbers in the file count from the tree's own first node, and base turns them into
    // indices of the shared array: in a tree that starts at 5, children 1 and 2 become 6 and 7.
    const auto base = static_cast<int32_t>(m.nodes.size());
    // Steps from the root to each node. Parents precede their children, so depth[n] is final when
    // line n is read; if several nodes lead to one child, the longest way counts. A root with two
    // leaves gives 0, 1, 1, hence a depth of 1.
    std::vector<int32_t> depth(static_cast<size_t>(size), 0);
    for (int64_t n = 0; n < size; ++n) {
        const auto w = in.next("a node");
        TreeNode node;
        if (w[0] == "leaf" && w.size() == 2) {
            node.value = number(in, w[1]);
            node.next = {base + static_cast<int32_t>(n), base + static_cast<int32_t>(n)};
        } else if (w[0] == "node" && w.size() == 6) {
            node.feature = feature_index(in, w[1]);
            node.value = number(in, w[2]);
            for (size_t side = 0; side < 2; ++side) {
                // A child's number must be higher than its parent's, which rules out loops. For
                // the last node the range is empty, so that node can only be a leaf.
                const int64_t child = whole(in, w[3 + side], n + 1, size - 1);
                node.next[side] = base + static_cast<int32_t>(child);
                depth[static_cast<size_t>(child)] =
                    std::max(depth[static_cast<size_t>(child)], depth[static_cast<size_t>(n)] + 1);
            }
            whole(in, w[5], 0, 1);  // the side of a missing value: features are never missing
        } else {
            in.fail("a node line is 'leaf VALUE' or 'node FEATURE THRESHOLD BELOW OTHER MISSING'");
        }
        m.nodes.push_back(node);
    }
    m.depths.push_back(*std::max_element(depth.begin(), depth.end()));
}

void read_body(Lines& in, RankingModel& m) {
    const auto kind = in.keyed("kind", 2)[1];
    if (kind == "logit") {
        m.kind = RankingModel::Kind::logit;
        read_logit(in, m);
    } else if (kind == "trees") {
        m.kind = RankingModel::Kind::trees;
        const int64_t n = whole(in, in.keyed("trees", 2)[1], 1, 100000);
        for (int64_t t = 0; t < n; ++t) read_tree(in, m);
    } else {
        in.fail("kind " + quoted(kind) + " is neither logit nor trees");
    }
    in.keyed("end", 1);
    if (!in.at_end()) {
        // Reads one more line to move the counter, so that the refusal names the surplus line and
        // not the one with 'end'. A single newline after 'end' is already consumed and is
        // accepted.
        in.next("nothing");
        in.fail("more after 'end'");
    }
}

}  // namespace

RankingModel read_ranking_model(const std::string& path) {
    Lines in(path, read_file_within(path, kMaxModelBytes, "ranking model"));
    RankingModel m;
    read_header(in, m);
    read_body(in, m);
    return m;
}

std::string support_digest(std::span<const uint8_t> bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;  // 64-bit FNV-1a
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ULL;
    }
    // The prefix, 16 hex digits and the terminator take 25 of the 32 bytes. Leading zeros are
    // printed, so every digest has the same length.
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
    return text;
}

void check_model_fits(const RankingModel& model, const std::string& model_path,
                      std::string_view program, int32_t templates, const std::string& digest) {
    if (model.program != program)
        throw std::runtime_error(model_path + " is a ranking model for " + model.program +
                                 ", not " + std::string(program));
    // An equal count is not enough: the digest tells apart support files that hold the same number
    // of templates.
    if (model.templates != templates || model.support_digest != digest)
        throw std::runtime_error(model_path + " was trained for another template set (" +
                                 std::to_string(model.templates) + " templates, " +
                                 model.support_digest + ") than this run's (" +
                                 std::to_string(templates) + ", " + digest + ")");
}

namespace {

constexpr size_t kLanes = 8;  // rows walked down a tree together

// The node after `node` for `row`; a leaf's own index for a leaf.
int32_t step(const TreeNode& node, const FeatureRow& row) {
    // A leaf's feature is -1, which would index outside the row, so column 0 is read instead; its
    // value does not matter, because both entries of a leaf's next are the leaf itself.
    const float v = row[static_cast<size_t>(std::max<int16_t>(node.feature, 0))];
    return node.next[v < node.value ? 0 : 1];
}

}  // namespace

double model_score(const RankingModel& model, const FeatureRow& row) {
    return model_scores(model, std::span<const FeatureRow>(&row, 1))[0];
}

// Tree by tree over all rows, so that one tree's nodes stay in the cache
// while every template passes through it; each row's sum in tree order.
std::vector<double> model_scores(const RankingModel& model, std::span<const FeatureRow> rows) {
    std::vector<double> s(rows.size(), 0.0);
    if (model.kind == RankingModel::Kind::logit) {
        for (size_t t = 0; t < rows.size(); ++t)
            for (const auto& [feature, weight] : model.weights)
                s[t] += double{weight} * rows[t][static_cast<size_t>(feature)];
        return s;
    }
    // A fixed number of steps per tree and the side taken by index, for
    // kLanes rows at once: no branch that depends on the data, and the
    // rows' chains of loads overlap.
    const TreeNode* nodes = model.nodes.data();
    for (size_t k = 0; k < model.roots.size(); ++k) {
        const int32_t root = model.roots[k], depth = model.depths[k];
        for (size_t t = 0; t < rows.size(); t += kLanes) {
            // The last batch may be short: 20 rows are walked as 8, 8 and 4.
            const size_t lanes = std::min(kLanes, rows.size() - t);
            std::array<int32_t, kLanes> n{};
            n.fill(root);
            // Rows that reach a leaf early stay on it for the remaining steps. A tree that is a
            // lone leaf has depth 0 and adds its value without a step.
            for (int32_t d = 0; d < depth; ++d)
                for (size_t i = 0; i < lanes; ++i) n[i] = step(nodes[n[i]], rows[t + i]);
            for (size_t i = 0; i < lanes; ++i) s[t + i] += nodes[n[i]].value;
        }
    }
    return s;
}

ModelRanking rank_by_model(const RankingModel& model, std::span<const FeatureRow> rows,
                           std::span<const int32_t> character_of, int count) {
    const size_t n = rows.size();
    std::vector<double> p = model_scores(model, rows);
    // The greatest score is subtracted before exp, so the largest term is exp(0) = 1 and cannot
    // overflow, and total is at least 1 for finite scores. Scores 2 and 0 become 1 and 0.135, and
    // with a total of 1.135 the probabilities are 0.88 and 0.12.
    double top = -std::numeric_limits<double>::infinity(), total = 0.0;
    for (double v : p) top = std::max(top, v);
    for (double& v : p) total += v = std::exp(v - top);
    // Per character: its probability and its best template (the first of equals).
    const int32_t chars =
        n == 0 ? 0 : *std::max_element(character_of.begin(), character_of.end()) + 1;
    // character_of must have an entry for each row and no negative number. It may skip numbers: a
    // character without templates keeps best at -1 and is left out of the order.
    std::vector<double> prob(static_cast<size_t>(chars), 0.0);
    std::vector<int32_t> best(static_cast<size_t>(chars), -1);
    for (size_t t = 0; t < n; ++t) {
        const auto c = static_cast<size_t>(character_of[t]);
        const double q = p[t] / total;
        // The two ways can disagree: with probabilities 0.4 for character 0 and 0.3 and 0.3 for
        // character 1, sum puts character 1 first with 0.6, while max puts character 0 first with
        // 0.4.
        prob[c] = model.combine == RankingModel::Combine::sum ? prob[c] + q : std::max(prob[c], q);
        if (best[c] < 0 || p[t] > p[static_cast<size_t>(best[c])])
            best[c] = static_cast<int32_t>(t);
    }
    std::vector<int32_t> order;
    for (int32_t c = 0; c < chars; ++c)
        if (best[static_cast<size_t>(c)] >= 0) order.push_back(c);
    // No two characters share a best template, so its number settles equal probabilities whatever
    // numbers the characters have.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const double pa = prob[static_cast<size_t>(a)], pb = prob[static_cast<size_t>(b)];
        return pa != pb ? pa > pb : best[static_cast<size_t>(a)] < best[static_cast<size_t>(b)];
    });
    ModelRanking r;
    // Probabilities are not rescaled after the cut, so they still refer to all the frame's
    // templates; under max they need not add up to 1 even when every character is kept.
    for (size_t i = 0; i < order.size() && i < static_cast<size_t>(count); ++i) {
        const auto c = static_cast<size_t>(order[i]);
        r.candidates.push_back(static_cast<int16_t>(best[c]));
        r.probabilities.push_back(static_cast<float>(prob[c]));
    }
    return r;
}

}  // namespace match
