// The word model: the bundled file read and held to what a model is (each
// context's probabilities sum to one, English spellings likelier than
// others), the channel's stand-ins cheapest first, and files that are not
// a model refused with the reason.
#include "page/words/word_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/process_runner.h"

namespace match {
namespace {

const std::string kModelPath = std::string(MATCH_SOURCE_DIR) + "/data/" + kWordModelFile;

// Binary mode and stream buffer iterators keep every byte, white space included. A file that does
// not open gives an empty vector, which the size check in the refusal test catches.
std::vector<uint8_t> model_bytes() {
    std::ifstream in(kModelPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The leading kEdge marks the start of the word, so "the" becomes edge, t, h, e. Keep to letters
// and digits: model_symbol gives -1 for a character such as a hyphen, and the cast would make that
// 255.
std::vector<uint8_t> symbols_of(const std::string& word) {
    std::vector<uint8_t> out{static_cast<uint8_t>(WordModel::kEdge)};
    for (const char c : word) out.push_back(static_cast<uint8_t>(model_symbol(char32_t(c))));
    return out;
}

// log P(word and its end) by the model.
double log_p_word(const WordModel& m, const std::string& word) {
    const std::vector<uint8_t> s = symbols_of(word);
    double sum = 0.0;
    // The loop runs one past the last letter to count the word's end. For "the" it adds four
    // terms: t after the edge, h after t, e after th, and the edge after the whole word.
    for (size_t i = 1; i <= s.size(); ++i) {
        const int next = i < s.size() ? s[i] : WordModel::kEdge;
        sum += m.log_p(std::span<const uint8_t>(s.data(), i), next);
    }
    return sum;
}

TEST(WordModel, EachContextsProbabilitiesSumToOne) {
    const WordModel m = load_word_model(kModelPath);
    ASSERT_FALSE(m.empty());
    EXPECT_GE(m.order(), 5);
    // The contexts run from the bare word start through common beginnings to one English hardly
    // has, a long one and digits, so rare histories must also give a full distribution.
    for (const char* context : {"", "t", "th", "the", "qu", "xqz", "strin", "bicycl", "99"}) {
        const std::vector<uint8_t> h = symbols_of(context);
        double total = 0.0;
        for (int s = 0; s < WordModel::kSymbols; ++s) total += std::exp(m.log_p(h, s));
        EXPECT_NEAR(total, 1.0, 0.01) << '"' << context << '"';
    }
}

TEST(WordModel, EnglishSpellingsAreLikelierThanTheirMisreadings) {
    const WordModel m = load_word_model(kModelPath);
    const std::pair<const char*, const char*> pairs[] = {
        {"this", "thrs"}, {"with", "wrth"},        {"file", "frle"},      {"modern", "rnodern"},
        {"the", "tbe"},   {"morning", "rnorning"}, {"evening", "evenrng"}};
    // The margin is in nats: 2.0 means the true word is more than e^2, about 7.4 times, as likely.
    // Where m is misread as rn, the misreading is a letter longer and its sum has one more term.
    for (const auto& [word, misread] : pairs)
        EXPECT_GT(log_p_word(m, word), log_p_word(m, misread) + 2.0) << word;
    // Letters and digits: the case of a letter does not count.
    EXPECT_EQ(model_symbol(U'A'), model_symbol(U'a'));
    EXPECT_EQ(model_symbol(U'7'), WordModel::kDigit);
    EXPECT_EQ(model_symbol(U'-'), -1);
}

TEST(WordModel, TheChannelListsEachReadingsStandInsCheapestFirst) {
    const WordModel m = load_word_model(kModelPath);
    size_t listed = 0;
    for (char32_t r = U'0'; r <= U'z'; ++r)
        for (const double p : {0.5, 0.9, 0.999}) {
            const auto s = m.stands_for(r, p);
            listed += s.size();
            for (size_t i = 0; i < s.size(); ++i) {
                EXPECT_EQ(s[i].reading, r);
                EXPECT_TRUE(s[i].truth != r || s[i].second != 0);
                EXPECT_GE(s[i].nats, 0.0f);
                if (i > 0) {
                    EXPECT_LE(s[i - 1].nats, s[i].nats);
                }
            }
        }
    EXPECT_GT(listed, 0u);
}

// Gives the parser's reason, or an empty string when the bytes are accepted. An exception of
// another type is not caught and fails the test.
std::string refusal(std::vector<uint8_t> bytes) {
    try {
        WordModel::parse(bytes, "m");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Writes v with its lowest byte first, so 99 is stored as 63 00 00 00 in hex. The caller must make
// sure that four bytes exist from at onwards.
void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(WordModel, AFileThatIsNoModelIsRefusedWithTheReason) {
    const std::vector<uint8_t> good = model_bytes();
    // The edits below reach up to byte 39, so a missing or tiny file must stop the test here.
    ASSERT_GT(good.size(), 64u);
    // The untouched bytes must parse first. Each later case then starts from a new copy with one
    // kind of damage, so the reason given belongs to that damage.
    EXPECT_EQ(refusal(good), "");
    std::vector<uint8_t> b = good;
    b[0] = 'X';
    EXPECT_NE(refusal(b).find("not a word model"), std::string::npos);
    b = good;
    put_u32(b, 8, 99);
    EXPECT_NE(refusal(b).find("version"), std::string::npos);
    b = good;
    put_u32(b, 12, 9);
    EXPECT_NE(refusal(b).find("order"), std::string::npos);
    b = good;
    put_u32(b, 20, 0xFFFFFFF0u);
    EXPECT_NE(refusal(b).find("more entries"), std::string::npos);
    b = good;
    b.pop_back();
    EXPECT_NE(refusal(b).find("size"), std::string::npos);
    // Twenty bytes end inside the 32-byte header, hence "cut short". The case before keeps the
    // header whole and loses one byte at the end, hence "size".
    b = std::vector<uint8_t>(good.begin(), good.begin() + 20);
    EXPECT_NE(refusal(b).find("cut short"), std::string::npos);
    // The first two n-gram keys swapped: out of order.
    b = good;
    // The keys start after eight bytes and six 32-bit fields, at byte 32. Swapping bytes 32 to 35
    // with 36 to 39 exchanges two whole keys and leaves the file size as it was.
    const size_t keys = 8 + 6 * 4;
    for (size_t i = 0; i < 4; ++i) std::swap(b[keys + i], b[keys + 4 + i]);
    EXPECT_NE(refusal(b).find("not in order"), std::string::npos);
    EXPECT_THROW(load_word_model("/nonexistent/words.model"), std::runtime_error);
}

// What loading the file says, or "" when it loads.
std::string load_refusal(const std::string& path) {
    try {
        load_word_model(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(WordModel, AFileThatCannotBeAModelIsRefusedInOneLineNamingIt) {
    const std::string dir = testing::make_temp_dir();
    const std::vector<uint8_t> good = model_bytes();
    // Returns the path it wrote, so the table below can create its files while it is being filled.
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir + "/" + name;
        testing::write_file(path, std::string(bytes.begin(), bytes.end()));
        return path;
    };
    const std::string text = "the quick brown fox\n";
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {dir + "/none.model", "cannot open"},
        {dir, "word model"},  // a folder
        {write("empty.model", {}), "cut short"},
        {write("text.model", std::vector<uint8_t>(text.begin(), text.end())), "not a word model"},
        {write("short.model", std::vector<uint8_t>(good.begin(), good.end() - 7)), "size"},
    };
    for (const Case& c : cases) {
        const std::string said = load_refusal(c.path);
        // The message must give the reason and the path, and stay on one line.
        EXPECT_NE(said.find(c.says), std::string::npos) << c.path << ": " << said;
        EXPECT_NE(said.find(c.path), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << said;
    }
    // The same helper writes a good model that loads, so the refusals above come from the contents
    // and not from how the files were written.
    EXPECT_EQ(load_refusal(write("good.model", good)), "");
}

}  // namespace
}  // namespace match
