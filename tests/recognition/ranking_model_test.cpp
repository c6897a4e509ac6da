// Ranking models: a tiny logit and a tiny pair of trees against scores and
// probabilities worked out by hand, the combining of a character's several
// templates, the checks against the run, and the malformed files refused
// with their line and reason.
#include "recognition/ranking_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/process_runner.h"

namespace match {
namespace {

constexpr const char* kHeader =
    "ranking-model 1\nprogram sqmatch\ntemplates 3 fnv1a64:0123456789abcdef\n";

// The name must be one of kFeatureNames: for an unknown one this gives the length of the list, one
// past the last slot.
size_t slot(const char* name) {
    return static_cast<size_t>(std::find(kFeatureNames.begin(), kFeatureNames.end(), name) -
                               kFeatureNames.begin());
}

class ModelFile : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove_all(dir_); }
    RankingModel read(const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the text is written out
        // before it is read; binary keeps the newlines as they stand.
        std::ofstream(path_, std::ios::binary) << text;
        return read_ranking_model(path_);
    }
    std::string dir_ = testing::make_temp_dir();
    std::string path_ = dir_ + "/m.model";
};

// Features not named stay 0, so only the named ones tell rows apart.
FeatureRow row_with(std::initializer_list<std::pair<const char*, float>> values) {
    FeatureRow r{};
    for (const auto& [name, v] : values) r[slot(name)] = v;
    return r;
}

TEST_F(ModelFile, ALogitScoresTheWeightedSum) {
    const RankingModel m = read(std::string(kHeader) +
                                "combine sum\nfeatures 2 z0 accepted\nkind logit\nweights 2\n"
                                "z0 -2\naccepted 1.5\nend\n");
    // -2 x 0.5 + 1.5 x 1 = 0.5; in the second row accepted is left at 0, which gives -2 x -1 = 2.
    EXPECT_DOUBLE_EQ(model_score(m, row_with({{"z0", 0.5f}, {"accepted", 1}})), 0.5);
    EXPECT_DOUBLE_EQ(model_score(m, row_with({{"z0", -1}})), 2.0);
}

TEST_F(ModelFile, TreesSumTheirLeavesAndCharactersTheirProbabilities) {
    // The first tree sends an e0 below 0.5 to entry 1 (leaf 1) and any other to entry 2 (leaf -1),
    // the node itself being entry 0; the second tree adds 0.25 to every row. An e0 of 0 thus
    // scores 1 + 0.25 = 1.25.
    const std::string trees =
        "features 1 e0\nkind trees\ntrees 2\ntree 3\nnode e0 0.5 1 2 0\nleaf 1\nleaf -1\n"
        "tree 1\nleaf 0.25\nend\n";
    const std::vector<FeatureRow> rows = {row_with({{"e0", 0}}), row_with({{"e0", 0.5f}}),
                                          row_with({{"e0", 1}})};
    const RankingModel sum = read(std::string(kHeader) + "combine sum\n" + trees);
    EXPECT_DOUBLE_EQ(model_score(sum, rows[0]), 1.25);
    EXPECT_DOUBLE_EQ(model_score(sum, rows[1]), -0.75);  // at the threshold: not below
    // Scores 1.25, -0.75, -0.75: the softmax gives e^2 / (e^2 + 2) and 1 / (e^2 + 2) twice.
    const double e2 = std::exp(2.0), p0 = e2 / (e2 + 2), p1 = 1 / (e2 + 2);
    const std::vector<int32_t> chars = {0, 1, 1};  // templates 1 and 2 are one character
    // Under sum the templates of one character add up, about 0.1065 + 0.1065 = 0.213 against
    // 0.787, so three rows give two candidates though up to three are asked for.
    ModelRanking r = rank_by_model(sum, rows, chars, 3);
    EXPECT_EQ(r.candidates, (std::vector<int16_t>{0, 1}));
    ASSERT_EQ(r.probabilities.size(), 2u);
    EXPECT_FLOAT_EQ(r.probabilities[0], static_cast<float>(p0));
    EXPECT_FLOAT_EQ(r.probabilities[1], static_cast<float>(2 * p1));
    const RankingModel max = read(std::string(kHeader) + "combine max\n" + trees);
    // Under max the probability is still the share among all three rows, about 0.787: it is not
    // scaled up to 0.787 / (0.787 + 0.1065) = 0.881, nor to 1 for being the one candidate kept.
    r = rank_by_model(max, rows, chars, 1);
    EXPECT_EQ(r.candidates, (std::vector<int16_t>{0}));
    EXPECT_FLOAT_EQ(r.probabilities[0], static_cast<float>(p0));
    r = rank_by_model(max, rows, std::vector<int32_t>{0, 1, 2}, 3);
    EXPECT_EQ(r.candidates, (std::vector<int16_t>{0, 1, 2}));  // equal ones by index
}

TEST_F(ModelFile, RefusesAMalformedFileNamingItsLine) {
    const std::string logit = "combine sum\nfeatures 1 e0\nkind logit\nweights 1\n";
    struct Case {
        std::string text, message;
    };
    // A node may point only to later entries of its own tree, so a walk down it must end. In a
    // tree of 2, entry 0 can name entry 1 alone; in a tree of 1 the range from 1 to 0 is empty and
    // no node fits.
    const std::vector<Case> cases = {
        {"", "line 1: the file ends where ranking-model belongs"},
        {"ranking model 1\n", "line 1: 'ranking' where 'ranking-model' belongs"},
        {"ranking-model one\n", "line 1: 'one' is not a whole number from 0 to 2147483647"},
        {std::string(kHeader) + "combine mean\n", "line 4: combine 'mean' is neither sum nor max"},
        {std::string(kHeader) + "combine sum\nfeatures 2 e0\n",
         "line 5: 'features' names 1 features, not 2"},
        {std::string(kHeader) + "combine sum\nfeatures 1 e9\n", "line 5: unknown feature 'e9'"},
        {std::string(kHeader) + logit + "e0 nan\nend\n", "line 8: 'nan' is not a finite number"},
        {std::string(kHeader) + logit + "e0 1\n", "line 9: the file ends where end belongs"},
        {std::string(kHeader) + logit + "e0 1\nend\nmore\n", "line 10: more after 'end'"},
        {std::string(kHeader) + logit + "e0  1\nend\n",
         "line 8: an empty word (two spaces, or a space at an end)"},
        {std::string(kHeader) + "combine sum\nfeatures 1 e0\nkind trees\ntrees 1\ntree 2\n"
                                "node e0 1 0 1 0\nleaf 0\nend\n",
         "line 9: '0' is not a whole number from 1 to 1"},  // a child comes after its parent
        {std::string(kHeader) + "combine sum\nfeatures 1 e0\nkind trees\ntrees 1\ntree 1\n"
                                "node e0 1 0 0 0\nend\n",
         "line 9: '0' is not a whole number from 1 to 0"},
        {std::string(kHeader) + "combine sum\nfeatures 1 e0\nkind forest\n",
         "line 6: kind 'forest' is neither logit nor trees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            read(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), path_ + " " + c.message);
        }
    }
}

TEST_F(ModelFile, AnotherVersionIsRefusedByItsVersion) {
    try {
        // The second line would be refused too, yet the version is what is reported: it is judged
        // before the lines after it, and its message carries no line number.
        read("ranking-model 2\nwhatever follows\n");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  path_ + " is a ranking model of version 2; this program reads version 1");
    }
}

TEST(RankingModelFit, TheProgramAndTheTemplateSetMustBeTheModels) {
    RankingModel m;
    m.program = "sqmatch";
    m.templates = 3;
    m.support_digest = "fnv1a64:0123456789abcdef";
    EXPECT_NO_THROW(check_model_fits(m, "m", "sqmatch", 3, "fnv1a64:0123456789abcdef"));
    // Each of these calls changes one of the three facts in the passing call above, so each
    // mismatch has to be refused by itself.
    EXPECT_THROW(check_model_fits(m, "m", "axmatch", 3, m.support_digest), std::runtime_error);
    EXPECT_THROW(check_model_fits(m, "m", "sqmatch", 4, m.support_digest), std::runtime_error);
    EXPECT_THROW(check_model_fits(m, "m", "sqmatch", 3, "fnv1a64:0"), std::runtime_error);
}

TEST(RankingModelFit, TheDigestIsFnv1a64OfTheBytes) {
    // With no bytes to mix in, the hash is still FNV's 64-bit starting value, written as 16 hex
    // digits after the name of the hash.
    EXPECT_EQ(support_digest({}), "fnv1a64:cbf29ce484222325");
    const std::vector<uint8_t> a = {'a'};
    EXPECT_EQ(support_digest(a), "fnv1a64:af63dc4c8601ec8c");
}

}  // namespace
}  // namespace match
