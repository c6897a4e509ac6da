// The word model the page reader reads words by, besides the word list: a
// character n-gram model of the runs of letters and digits a word is read
// in (the word's edge, a to z with case folded, one symbol for every
// digit), and the channel, what each reading of a frame costs as another
// character (the recogniser's confusions, i read as r, l as 1, c as e).
// training/make-word-model writes the bundled file, data/words.model; its
// layout is in that recipe. The reader checks the header, every count
// against its bound and the file's size, that the keys ascend and that
// every key and value is one the model can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace match {

class WordModel {
  public:
    static constexpr int kEdge = 0;
    static constexpr int kDigit = 27;
    static constexpr int kSymbols = 28;
    static constexpr int kMaxOrder = 6;

    // One reading's stand-in: the true character it may be, at a cost.
    struct Confusion {
        char32_t reading = 0, truth = 0;
        char32_t second = 0;  // a reading that stands for two characters (fi read as h)
        uint8_t band = 0;     // of the reading's probability (channel_band)
        float nats = 0.0f;
    };

    WordModel() = default;

    bool empty() const { return order_ == 0; }
    int order() const { return order_; }

    // log P(s | the symbols before it, oldest first); only the last
    // order() - 1 of them count. Symbols are 0 .. kSymbols - 1.
    double log_p(std::span<const uint8_t> before, int s) const;

    // The characters a reading of that probability stands for beside
    // itself, cheapest first.
    std::span<const Confusion> stands_for(char32_t reading, double probability) const;

    // Throws std::runtime_error naming `name` and what is wrong.
    static WordModel parse(std::span<const uint8_t> bytes, const std::string& name);

  private:
    int order_ = 0;
    // Open addressing: key 0 is free (no n-gram's key is 0).
    std::vector<uint32_t> keys_;
    std::vector<int16_t> values_;
    std::vector<uint32_t> context_keys_;
    std::vector<int16_t> context_values_;
    std::vector<Confusion> confusions_;  // by reading and band, then cost

    static void put(std::vector<uint32_t>& keys, std::vector<int16_t>& values, uint32_t key,
                    int16_t value);
    static const int16_t* find(const std::vector<uint32_t>& keys,
                               const std::vector<int16_t>& values, uint32_t key);
};

// The channel is counted in bands of the reading's probability: a reading
// the recogniser is sure of stands for another character less often.
inline constexpr double kChannelBands[] = {0.7, 0.97};
uint8_t channel_band(double probability);

// The model's symbol of a character: kEdge for none of a-z, A-Z, 0-9 is
// not a symbol, so -1.
int model_symbol(char32_t c);

// The bundled model is under 2 MB; a file a hundred times that is none.
inline constexpr size_t kMaxWordModelBytes = size_t{1} << 28;

// Throws std::runtime_error, one line naming the path, when it cannot be
// read, is larger than kMaxWordModelBytes or is not a word model.
WordModel load_word_model(const std::string& path);

// The bundled model's file name, in the data folder.
inline constexpr const char* kWordModelFile = "words.model";

}  // namespace match
