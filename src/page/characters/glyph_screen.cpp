/*
 * Reads a network from a little-endian binary file and runs it over one frame at a time.
 * read_glyph_screen takes the file through a bounds-checked cursor, read_layers checks that each
 * layer fits the one before, and pack reorders the weights once the digest agrees. The inference
 * reads the packed weights and does no shape checks of its own, so a GlyphScreen has to come from
 * read_glyph_screen. screen_scores passes two buffers back and forth through the layers, adds the
 * place features before the first dense layer, and screen_probabilities turns the scores into a
 * softmax. The network is const during inference; the workspace is written to, so two threads must
 * not share one.
 */
#include "page/characters/glyph_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <stdexcept>

#include "recognition/ranking_model.h"

namespace match {
namespace {

// Bounds a file must keep within before anything is allocated from it.
constexpr uint32_t kMaxSide = 128;
constexpr uint32_t kMaxWidth = 4096;
constexpr uint32_t kMaxClasses = 1000;
constexpr uint32_t kMaxLayers = 16;
// 8388608 floats, biases counted with the weights. The limit on the file's size in
// read_glyph_screen is derived from it, so the two move together.
constexpr size_t kMaxWeights = size_t{8} << 20;
constexpr size_t kDigestBytes = 8;

// A cursor over the file's bytes. It holds a reference and a span, so the path and the bytes must
// outlive it. at stays within bytes.size(), and the subtractions below rely on that not to wrap.
struct Reader {
    const std::string& path;
    std::span<const uint8_t> bytes;
    size_t at = 0;

    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("glyph screen " + path + ": " + why);
    }
    void need(size_t n) const {
        // Compares with what is left rather than computing at + n, which could wrap for a huge n.
        if (bytes.size() - at < n) fail("ends early, at byte " + std::to_string(at));
    }
    uint32_t u32() {
        need(4);
        uint32_t v = 0;
        // Put together byte by byte, lowest first, so the result does not depend on the machine's
        // byte order: 01 02 00 00 reads as 513.
        for (size_t i = 0; i < 4; ++i) v |= uint32_t(bytes[at + i]) << (8 * i);
        at += 4;
        return v;
    }
    std::vector<float> floats(size_t n) {
        // Checked before the vector is allocated, and by division so that n * 4 cannot overflow.
        if (n > (bytes.size() - at) / 4) fail("ends early, at byte " + std::to_string(at));
        std::vector<float> out(n);
        for (size_t k = 0; k < n; ++k) {
            const uint32_t v = u32();
            std::memcpy(&out[k], &v, sizeof v);
            // Passing over zero inputs in the inference rests on this: zero times an infinity or a
            // NaN would be a NaN, not nothing.
            if (!std::isfinite(out[k])) fail("a weight is not a finite number");
        }
        return out;
    }
};

// Both ends are allowed. The value is checked before a caller can use it as a size or a loop
// count.
uint32_t bounded(Reader& in, const char* what, uint32_t least, uint32_t most) {
    const uint32_t v = in.u32();
    if (v < least || v > most)
        in.fail(std::string(what) + " " + std::to_string(v) + " is not within " +
                std::to_string(least) + " to " + std::to_string(most));
    return v;
}

// Follows the shape of the data through the layers and refuses one that does not take what the
// previous gives. With side 32, convolutions of 1 to 16 and 16 to 32 channels leave 32 channels of
// side 8, so the first dense layer must take 32 * 8 * 8 + 7 = 2055 inputs.
void read_layers(Reader& in, GlyphScreen& s, uint32_t count) {
    uint32_t channels = 1, side = s.side, width = 0;
    size_t total = 0;
    bool dense = false;
    for (uint32_t l = 0; l < count; ++l) {
        ScreenLayer layer;
        const uint32_t kind = in.u32();
        if (kind != uint32_t(ScreenLayer::Kind::conv) && kind != uint32_t(ScreenLayer::Kind::dense))
            in.fail("layer " + std::to_string(l) + " is of no known kind (" + std::to_string(kind) +
                    ")");
        layer.kind = ScreenLayer::Kind(kind);
        // A coarse bound, 1052672 in all, that keeps the products below in range; the exact number
        // is checked against the shape further down.
        layer.in = bounded(in, "a layer's inputs", 1, kMaxWidth + kMaxSide * kMaxSide * 64);
        layer.out = bounded(in, "a layer's outputs", 1, kMaxWidth);
        if (layer.kind == ScreenLayer::Kind::conv) {
            if (dense) in.fail("a convolution follows a dense layer");
            // The pooling halves the side, so an odd one would lose its last row and column. A
            // side of 2 becomes 1, and a further convolution is refused here.
            if (layer.in != channels || side % 2 != 0)
                in.fail("convolution " + std::to_string(l) + " takes " + std::to_string(layer.in) +
                        " channels of side " + std::to_string(side) + ", not what comes before");
            channels = layer.out;
            side /= 2;
        } else {
            // The place features join the flattened pixels once, before the first dense layer; a
            // later one takes just the outputs of the layer before.
            const uint32_t expected =
                dense ? width : channels * side * side + uint32_t(kPlaceFeatures);
            if (layer.in != expected)
                in.fail("dense layer " + std::to_string(l) + " takes " + std::to_string(layer.in) +
                        " inputs, not " + std::to_string(expected));
            dense = true;
            width = layer.out;
        }
        // Widened to size_t before multiplying: the largest inputs and outputs allowed give
        // 1052672 * 4096, which is past 32 bits. A convolution has 9 weights for each pair of
        // input and output channel.
        const size_t n =
            size_t(layer.in) * layer.out * (layer.kind == ScreenLayer::Kind::conv ? 9 : 1);
        total += n + layer.out;
        // Has to come before the floats are read, since the total runs over all layers and so
        // bounds their memory together.
        if (total > kMaxWeights) in.fail("more than " + std::to_string(kMaxWeights) + " weights");
        layer.weights = in.floats(n);
        layer.bias = in.floats(layer.out);
        s.layers.push_back(std::move(layer));
    }
    // Score k is read as that of labels[k], so the widths must agree. A file of convolutions alone
    // is refused here too, as it gives no scores.
    if (!dense || width != s.labels.size())
        in.fail("the last layer gives " + std::to_string(width) + " scores, not one per class (" +
                std::to_string(s.labels.size()) + ")");
}

// s[o] += a * w[o] for each of n outputs; the usual widths are spelled out
// so that the compiler lays the loop out in whole vectors (the same sums,
// element by element, in the same order).
template <size_t N>
void add_scaled_n(float* s, float a, const float* w) {
    for (size_t o = 0; o < N; ++o) s[o] = s[o] + a * w[o];
}

void add_scaled(float* s, float a, const float* w, size_t n) {
    // The cases give the same result as the default, so a width missing from the list is slower at
    // worst, not wrong.
    switch (n) {
        case 8:
            return add_scaled_n<8>(s, a, w);
        case 128:
            return add_scaled_n<128>(s, a, w);
        case 16:
            return add_scaled_n<16>(s, a, w);
        case 32:
            return add_scaled_n<32>(s, a, w);
        case 64:
            return add_scaled_n<64>(s, a, w);
        default:
            for (size_t o = 0; o < n; ++o) s[o] = s[o] + a * w[o];
    }
}

// 3 x 3 convolution (padding 1), ReLU, 2 x 2 max pool, over pixels that
// hold their channels side by side: in is [side][side][c], out
// [side/2][side/2][layer.out]. Each output sums its terms in one fixed
// order (kernel row, kernel column, input channel), a zero input passed
// over (it adds nothing); the innermost loop runs over the independent
// output channels.
void convolve(const ScreenLayer& layer, uint32_t side, const std::vector<float>& in,
              std::vector<float>& padded, std::vector<float>& sum, std::vector<float>& out) {
    const size_t p = side + 2, ci = layer.in, co = layer.out;
    // Cleared on each call, because the buffer still holds an earlier layer's or frame's values
    // and the border must be zero.
    padded.assign(p * p * ci, 0.0f);
    // Row y of the input goes to row y + 1 of the padded image, from column 1 on, which leaves a
    // border of one pixel on each side.
    for (size_t y = 0; y < side; ++y)
        std::copy_n(&in[y * side * ci], side * ci, &padded[((y + 1) * p + 1) * ci]);
    // Old values may stay here, as each pixel's sums start from a copy of the biases.
    sum.resize(size_t(side) * side * co);
    for (size_t y = 0; y < side; ++y)
        for (size_t x = 0; x < side; ++x) {
            float* s = &sum[(y * side + x) * co];
            std::copy_n(layer.bias.data(), co, s);
            for (size_t ky = 0; ky < 3; ++ky)
                for (size_t kx = 0; kx < 3; ++kx) {
                    // Kernel cell (1, 1) falls on padded (y + 1, x + 1), which is input pixel (y,
                    // x). The border thus lets the loop run to the edges without a test.
                    const float* v = &padded[((y + ky) * p + x + kx) * ci];
                    // This index must match the layout that pack writes: kernel cell, then input
                    // channel, then output channel.
                    const float* w = &layer.packed[(ky * 3 + kx) * ci * co];
                    for (size_t c = 0; c < ci; ++c)
                        if (v[c] != 0.0f) add_scaled(s, v[c], w + c * co, co);
                }
        }
    const size_t half = side / 2;
    out.resize(half * half * co);
    for (size_t y = 0; y < half; ++y)
        for (size_t x = 0; x < half; ++x) {
            // The four pixels of one pooled block: a, its right neighbour b, and c and d below
            // them. With side 4, output pixel (1, 0) takes pixels 8, 9, 12 and 13.
            const float* a = &sum[(2 * y * side + 2 * x) * co];
            const float* b = a + co;
            const float* c = a + side * co;
            const float* d = c + co;
            float* dst = &out[(y * half + x) * co];
            // The 0 in the maximum is the ReLU; taken after the pooling it gives the same value as
            // before it, with one comparison instead of four.
            for (size_t o = 0; o < co; ++o)
                dst[o] = std::max(std::max(std::max(a[o], b[o]), std::max(c[o], d[o])), 0.0f);
        }
}

// out[o] = bias[o] + sum over i of in[i] * w[i][o], in order of i; ReLU but
// for the last layer. A zero input adds nothing and is passed over.
void dense(const ScreenLayer& layer, const std::vector<float>& in, std::vector<float>& out,
           bool last) {
    // Sets the size of out as well as its start, since there is one bias per output. in and out
    // must be different vectors.
    out.assign(layer.bias.begin(), layer.bias.end());
    for (size_t i = 0; i < layer.in; ++i) {
        const float v = in[i];
        if (v == 0.0f) continue;
        add_scaled(out.data(), v, &layer.packed[i * layer.out], layer.out);
    }
    // The last layer keeps its negative scores, which the softmax needs to tell unlikely classes
    // apart.
    if (!last)
        for (float& v : out) v = std::max(v, 0.0f);
}

// The weights in the order the loops read them: a convolution's as
// [kernel row][kernel column][in][out]; the first dense layer's rows in the
// order of pixels holding their channels side by side (the file numbers
// them channel by channel, as the training flattens them).
void pack(GlyphScreen& s) {
    // The same walk over the shapes as in read_layers, whose checks make the indices below valid.
    uint32_t side = s.side, channels = 1;
    bool first_dense = true;
    for (ScreenLayer& l : s.layers) {
        if (l.kind == ScreenLayer::Kind::conv) {
            l.packed.resize(l.weights.size());
            // With 2 inputs and 3 outputs, the weight of output 1, input 1, kernel cell 4 moves
            // from (1 * 2 + 1) * 9 + 4 = 31 to (4 * 2 + 1) * 3 + 1 = 28.
            for (size_t o = 0; o < l.out; ++o)
                for (size_t c = 0; c < l.in; ++c)
                    for (size_t k = 0; k < 9; ++k)
                        l.packed[(k * l.in + c) * l.out + o] = l.weights[(o * l.in + c) * 9 + k];
            channels = l.out;
            side /= 2;
            continue;
        }
        // The full copy comes first because the reordering below covers the pixel rows alone; the
        // rows of the place features stay at the end, where screen_scores appends those inputs.
        l.packed = l.weights;
        if (first_dense) {
            // With 2 channels of 4 pixels, the row for channel 1, pixel 2 is row 1 * 4 + 2 = 6 in
            // the file and row 2 * 2 + 1 = 5 when packed.
            const size_t pixels = size_t(side) * side;
            for (size_t c = 0; c < channels; ++c)
                for (size_t q = 0; q < pixels; ++q)
                    std::copy_n(&l.weights[(c * pixels + q) * l.out], l.out,
                                &l.packed[(q * channels + c) * l.out]);
            first_dense = false;
        }
    }
}

}  // namespace

ScreenPlace screen_place(const CharPlace& place) {
    // Without a positive cap height the character's own height stands in, taken as at least 1 so
    // that the division stays finite. With a cap height of 20, a character of 30 rows gives 1.5.
    const double cap = place.cap_height > 0.0 ? place.cap_height : std::max(1.0, place.rows);
    const auto in_caps = [&](double v) { return static_cast<float>(v / cap); };
    // The order is part of the trained network: each position meets its own row of weights in the
    // first dense layer. The closing 1 marks the place as known.
    return {in_caps(place.top),
            in_caps(place.bottom),
            in_caps(place.cols),
            in_caps(place.rows),
            in_caps(place.x_height),
            place.dot_above ? 1.0f : 0.0f,
            1.0f};
}

GlyphScreen read_glyph_screen(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("glyph screen " + path + ": cannot be read");
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives a negative value on failure. The 65536 bytes beyond the weights leave room for
    // the header, up to 1000 labels, the layers' sizes and the digest, about 4 kB at most.
    if (size < 0 || size > std::streamoff(4 * kMaxWeights + 65536))
        throw std::runtime_error("glyph screen " + path + ": larger than any screen");
    file.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!file) throw std::runtime_error("glyph screen " + path + ": cannot be read");
    Reader in{path, bytes};
    // Must come before the comparison, which reads the whole length of the magic from the bytes.
    in.need(sizeof kGlyphScreenMagic);
    if (!std::equal(std::begin(kGlyphScreenMagic), std::end(kGlyphScreenMagic), bytes.begin()))
        in.fail("not a glyph screen file");
    in.at = sizeof kGlyphScreenMagic;
    const uint32_t version = in.u32();
    if (version != kGlyphScreenVersion)
        in.fail("version " + std::to_string(version) + "; this program reads version " +
                std::to_string(kGlyphScreenVersion));
    GlyphScreen s;
    s.side = bounded(in, "side", 2, kMaxSide);
    if (in.u32() != kPlaceFeatures)
        in.fail("place features other than the " + std::to_string(kPlaceFeatures) + " known");
    const uint32_t classes = bounded(in, "classes", 2, kMaxClasses);
    const uint32_t layers = bounded(in, "layers", 1, kMaxLayers);
    std::set<char32_t> seen;
    for (uint32_t k = 0; k < classes; ++k) {
        const uint32_t c = in.u32();
        // Code point 0 passes, as it is the class for not one character. A label named twice would
        // leave one of its classes out of reach of a search by character.
        if (c > 0x10FFFF || !seen.insert(c).second)
            in.fail("class " + std::to_string(k) + " is no character or named twice");
        s.labels.push_back(c);
    }
    read_layers(in, s, layers);
    in.need(kDigestBytes);
    // Covers all bytes from the magic to the last bias. It has to be taken before at moves past
    // the stored digest, which is not part of what it sums up.
    const std::string digest = support_digest(std::span(bytes.data(), in.at));
    uint64_t stored = 0;
    for (size_t i = 0; i < kDigestBytes; ++i) stored |= uint64_t(bytes[in.at + i]) << (8 * i);
    in.at += kDigestBytes;
    if (in.at != bytes.size()) in.fail("bytes after the digest");
    char text[32];
    // The stored number is put in the text form of support_digest, so the two can be compared as
    // strings: 8 characters, 16 hex digits and the closing null fit in 32.
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(stored));
    if (digest != text) in.fail("digest " + std::string(text) + " does not match its bytes");
    s.digest = digest;
    pack(s);
    return s;
}

std::vector<float> screen_input(const Bitmap& frame, uint32_t side) {
    std::vector<float> out(size_t(side) * side, 0.0f);
    // An empty frame gives a blank input rather than a division by zero below.
    if (frame.rows <= 0 || frame.cols <= 0) return out;
    // Each input pixel is the mean of the frame's block of rows and columns
    // that maps onto it; for the 64 x 64 frame and side 32, 2 x 2 blocks.
    for (uint32_t y = 0; y < side; ++y) {
        // The product is taken in 64 bits. Five rows shrunk to side 2 give rows 0 to 1 and 2 to 4.
        // The max keeps a block at least one row high when the frame has fewer rows than side, so
        // that a row is then used more than once.
        const auto r0 = int32_t(int64_t(y) * frame.rows / side);
        const auto r1 = std::max(r0 + 1, int32_t(int64_t(y + 1) * frame.rows / side));
        for (uint32_t x = 0; x < side; ++x) {
            const auto c0 = int32_t(int64_t(x) * frame.cols / side);
            const auto c1 = std::max(c0 + 1, int32_t(int64_t(x + 1) * frame.cols / side));
            int32_t ink = 0;
            for (int32_t r = r0; r < r1; ++r)
                for (int32_t c = c0; c < c1; ++c) ink += frame.ink_at(r, c) ? 1 : 0;
            // A share from 0 to 1: a 2 x 2 block with three inked pixels gives 0.75.
            out[size_t(y) * side + x] = float(ink) / float((r1 - r0) * (c1 - c0));
        }
    }
    return out;
}

std::vector<float> screen_scores(const GlyphScreen& screen, const Bitmap& frame,
                                 const ScreenPlace& place, ScreenWorkspace& ws) {
    // The input is a single channel, so pixels in row order already have the layout convolve
    // expects.
    std::vector<float> x = screen_input(frame, screen.side), y;
    uint32_t side = screen.side;
    bool flat = false;
    for (size_t l = 0; l < screen.layers.size(); ++l) {
        const ScreenLayer& layer = screen.layers[l];
        if (layer.kind == ScreenLayer::Kind::conv) {
            convolve(layer, side, x, ws.padded, ws.sum, y);
            side /= 2;
        } else {
            // Done once, after the last convolution; a second time would lengthen the input of a
            // later dense layer.
            if (!flat) {
                x.insert(x.end(), place.begin(), place.end());
                flat = true;
            }
            dense(layer, x, y, l + 1 == screen.layers.size());
        }
        // x is now this layer's output, and y keeps the old input's memory for the next layer to
        // overwrite.
        std::swap(x, y);
    }
    return x;
}

std::vector<float> screen_probabilities(const GlyphScreen& screen, const Bitmap& frame,
                                        const ScreenPlace& place, ScreenWorkspace& ws) {
    const std::vector<float> z = screen_scores(screen, frame, place, ws);
    // z has at least two scores, because the file must name at least two classes and the last
    // layer gives one score for each.
    const float top = *std::max_element(z.begin(), z.end());
    std::vector<double> e(z.size());
    double total = 0.0;
    for (size_t k = 0; k < z.size(); ++k) {
        // With the top score taken off, the largest term is exp(0) = 1, so nothing overflows and
        // total is at least 1. Scores 2 and 0 give 1 and 0.135, hence 0.881 and 0.119.
        e[k] = std::exp(static_cast<double>(z[k]) - static_cast<double>(top));
        total += e[k];
    }
    std::vector<float> p(z.size());
    for (size_t k = 0; k < z.size(); ++k) p[k] = static_cast<float>(e[k] / total);
    return p;
}

}  // namespace match
