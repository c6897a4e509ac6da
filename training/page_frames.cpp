// page_frames: the characters of a rendered page of known text, framed as
// the page reader frames them (its binarisation, layout and framing), as
// training frames for the page set's ranking model: a model trained on
// frames drawn at the templates' own size does not see what small print
// enlarged into a frame looks like. Only words whose characters the layout
// found one for one (none joined, split or taken for a mark) are kept, so
// every frame's label is sure.
//
//   page_frames PAGE TEXT OUT.frames [SAUVOLA_K]
//
// TEXT holds the page's lines (letters and digits, words parted by blanks);
// OUT.frames.labels is written beside the frames.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frames/labels_file.h"
#include "image/page_image.h"
#include "input/frame_file_writer.h"
#include "page/characters/char_framing.h"
#include "page/layout/page_layout.h"
#include "page/marks/char_marks.h"

namespace match {
namespace {

std::vector<std::vector<std::string>> text_lines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> ws;
        for (std::string w; words >> w;) ws.push_back(w);
        if (!ws.empty()) lines.push_back(ws);
    }
    return lines;
}

struct Framed {
    std::vector<uint8_t> frames;
    std::vector<char32_t> labels;
};

// The frames of the line's words that the layout found character for
// character as the text has them.
void frame_line(const PageLayout& layout, const TextLine& line,
                const std::vector<std::string>& words, Framed& out) {
    if (line.word_starts.size() != words.size()) return;
    const FrameGeometry geo = frame_geometry(kPageFrame.cols, kPageFrame.rows);
    for (size_t w = 0; w < words.size(); ++w) {
        const size_t first = line.word_starts[w];
        const size_t end = w + 1 < words.size() ? line.word_starts[w + 1] : line.chars.size();
        if (end - first != words[w].size()) continue;
        bool marks = false;
        for (size_t i = first; i < end; ++i)
            marks = marks || mark_of(layout.pieces, line.chars[i], line.metrics).has_value();
        if (marks) continue;
        for (size_t i = first; i < end; ++i) {
            const Bitmap frame =
                frame_for(char_glyph(layout.pieces, line.chars[i]), line.metrics.cap_height);
            append_frame(out.frames, geo, frame.ink);
            out.labels.push_back(static_cast<unsigned char>(words[w][i - first]));
        }
    }
}

int run(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fputs("usage: page_frames PAGE TEXT OUT.frames [SAUVOLA_K]\n", stderr);
        return 2;
    }
    BinariseOptions binarise;
    if (argc == 5) binarise.sauvola_factor = std::strtod(argv[4], nullptr);
    const InkPage page = read_ink_page(argv[1], 0, binarise);
    const PageLayout layout = find_layout(page.ink);
    const auto lines = text_lines(argv[2]);
    std::vector<const TextLine*> found;
    for (const TextBlock& b : layout.blocks)
        for (const TextLine& l : b.lines) found.push_back(&l);
    Framed out;
    if (found.size() == lines.size())
        for (size_t k = 0; k < lines.size(); ++k) frame_line(layout, *found[k], lines[k], out);
    const std::string path = argv[3];
    std::ofstream frames(path, std::ios::binary);
    frames.write(reinterpret_cast<const char*>(out.frames.data()),
                 static_cast<std::streamsize>(out.frames.size()));
    std::ofstream labels(path + ".labels", std::ios::binary);
    labels << labels_text(out.labels);
    if (!frames || !labels) throw std::runtime_error("cannot write " + path);
    std::fprintf(stderr, "%s: %zu frames from %zu of %zu lines\n", argv[1], out.labels.size(),
                 found.size() == lines.size() ? lines.size() : size_t{0}, lines.size());
    return 0;
}

}  // namespace
}  // namespace match

int main(int argc, char** argv) {
    try {
        return match::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "page_frames: %s\n", e.what());
        return 1;
    }
}
