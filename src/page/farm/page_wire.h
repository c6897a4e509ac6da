// The messages of a cluster run of the page reader, on the cluster's wire
// format (cluster/wire_format.h): the setup the first process hands every
// other one (the pages to read, each file's size and digest, the session's
// files and their digests), a chunk of pages dealt, and a page read as it
// comes back: the page as the outputs need it, with its grey image when an
// output draws it (the PDF), or why it could not be read.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cluster/wire_format.h"
#include "page/model/page_result.h"

namespace match {

// A file every process must read alike.
struct SharedFile {
    std::string what;  // "page", "templates", "word list", ...
    std::string path;
    uint64_t size = 0;
    uint64_t digest = 0;  // frames_file_digest's
    bool readable = true;
};

struct FarmSetup {
    bool go = false;
    int32_t status = 0;  // when not go: every process ends with it
    std::vector<std::string> inputs;
    std::vector<SharedFile> files;  // the pages' files, then the session's
    bool grey = false;              // the pages' grey images wanted back
    std::string origin;             // the first process, for messages
};

struct DealtPage {
    uint32_t input = 0;  // index into FarmSetup::inputs
    int32_t index = 0;   // page of the input
    int32_t number = 0;  // page of the run
};

struct PageChunk {
    uint64_t seq = 0;
    std::vector<DealtPage> pages;
};

enum class PageEnd : uint8_t { read = 0, refused = 1, word_list = 2 };

struct GreyImage {
    int32_t rows = 0, cols = 0, xres = 0;
    std::vector<uint8_t> levels;  // row-major, 0 black
};

// How the page was set upright before it was read, which the searchable
// PDF undoes over a PDF's own page.
struct PageTurn {
    double skew_degrees = 0.0;
    int32_t turn_degrees = 0;
    bool mirrored = false;
};

struct PageBack {
    uint64_t seq = 0;   // the chunk's
    bool last = false;  // the chunk's last page
    int32_t number = 0;
    PageEnd end = PageEnd::read;
    std::string message;  // why, when not read
    ReadPage page;
    PageTurn turn;
    GreyImage grey;
};

template <class Io, class T>
void real_field(Io& io, T& v) {
    uint64_t bits = 0;
    if constexpr (!Io::kReading) bits = std::bit_cast<uint64_t>(static_cast<double>(v));
    io.field(bits);
    if constexpr (Io::kReading) v = std::bit_cast<double>(bits);
}

template <class Io, class B>
void box_fields(Io& io, B& b) {
    io.field(b.top);
    io.field(b.left);
    io.field(b.bottom);
    io.field(b.right);
}

template <class Io, class C>
void char_fields(Io& io, C& c) {
    box_fields(io, c.box);
    uint32_t ch = 0;
    if constexpr (!Io::kReading) ch = static_cast<uint32_t>(c.ch);
    io.field(ch);
    if constexpr (Io::kReading) c.ch = static_cast<char32_t>(ch);
    io.field(c.confidence);
    io.list(c.alternatives, 4, [&](auto& a) {
        uint32_t v = 0;
        if constexpr (!Io::kReading) v = static_cast<uint32_t>(a);
        io.field(v);
        if constexpr (Io::kReading) a = static_cast<char32_t>(v);
    });
    io.list(c.alternative_confidence, 4, [&](auto& p) { io.field(p); });
}

template <class Io, class P>
void read_page_fields(Io& io, P& p) {
    io.field(p.rows);
    io.field(p.cols);
    real_field(io, p.skew_degrees);
    real_field(io, p.sauvola_factor);
    io.field(p.hairlines_joined);
    io.field(p.second_reading);
    io.field(p.turn_degrees);
    io.field(p.mirrored);
    uint64_t fits = p.fits;
    io.field(fits);
    if constexpr (Io::kReading) p.fits = static_cast<size_t>(fits);
    io.list(p.blocks, 20, [&](auto& b) {
        box_fields(io, b.box);
        io.list(b.lines, 52, [&](auto& l) {
            box_fields(io, l.box);
            real_field(io, l.metrics.base0);
            real_field(io, l.metrics.slope);
            real_field(io, l.metrics.x_height);
            real_field(io, l.metrics.cap_height);
            io.list(l.words, 20, [&](auto& w) {
                box_fields(io, w.box);
                io.list(w.chars, 32, [&](auto& c) { char_fields(io, c); });
            });
        });
    });
}

template <class Io, class B>
void page_back_fields(Io& io, B& b) {
    io.field(b.seq);
    io.field(b.last);
    io.field(b.number);
    uint8_t end = 0;
    if constexpr (!Io::kReading) end = static_cast<uint8_t>(b.end);
    io.field(end);
    if constexpr (Io::kReading) b.end = static_cast<PageEnd>(end);
    io.field(b.message);
    read_page_fields(io, b.page);
    real_field(io, b.turn.skew_degrees);
    io.field(b.turn.turn_degrees);
    io.field(b.turn.mirrored);
    io.field(b.grey.rows);
    io.field(b.grey.cols);
    io.field(b.grey.xres);
    io.list(b.grey.levels, 1, [&](auto& v) { io.field(v); });
}

template <class Io, class C>
void page_chunk_fields(Io& io, C& c) {
    io.field(c.seq);
    io.list(c.pages, 12, [&](auto& p) {
        io.field(p.input);
        io.field(p.index);
        io.field(p.number);
    });
}

template <class Io, class S>
void farm_setup_fields(Io& io, S& s) {
    io.field(s.go);
    io.field(s.status);
    if (!s.go) return;
    io.list(s.inputs, 4, [&](auto& i) { io.field(i); });
    io.list(s.files, 25, [&](auto& f) {
        io.field(f.what);
        io.field(f.path);
        io.field(f.size);
        io.field(f.digest);
        io.field(f.readable);
    });
    io.field(s.grey);
    io.field(s.origin);
}

inline std::vector<uint8_t> encode_page_back(const PageBack& b) {
    return encode_with(b, [](auto& io, auto& v) { page_back_fields(io, v); });
}
inline bool decode_page_back(std::span<const uint8_t> bytes, PageBack& b) {
    return decode_with(bytes, b, [](auto& io, auto& v) { page_back_fields(io, v); });
}
inline std::vector<uint8_t> encode_page_chunk(const PageChunk& c) {
    return encode_with(c, [](auto& io, auto& v) { page_chunk_fields(io, v); });
}
inline bool decode_page_chunk(std::span<const uint8_t> bytes, PageChunk& c) {
    return decode_with(bytes, c, [](auto& io, auto& v) { page_chunk_fields(io, v); });
}
inline std::vector<uint8_t> encode_farm_setup(const FarmSetup& s) {
    return encode_with(s, [](auto& io, auto& v) { farm_setup_fields(io, v); });
}
inline bool decode_farm_setup(std::span<const uint8_t> bytes, FarmSetup& s) {
    return decode_with(bytes, s, [](auto& io, auto& v) { farm_setup_fields(io, v); });
}

}  // namespace match
