#include "pdf/pdf_text_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <qpdf/JSON.hh>  // complete before the headers that hold it
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "page/outputs/markup.h"
#include "pdf/qpdf_input.h"

namespace match {
namespace {

// Every glyph is this wide, in thousandths of the font size.
constexpr int kGlyphWidth = 500;
// Codes a Type 3 font holds (1 to 255; 0 is left unused).
constexpr int kCodesPerFont = 255;
// A word's top and bottom about its line's baseline, in this many parts of
// the block's font size: each pair is a font of its own (the same glyphs
// with that ascent and descent), so that every word of a block has the
// block's font size, as text extraction joins a block's lines by, while
// its glyph box is the word's box.
constexpr int kHeightSteps = 64;

std::string num(double v) {
    return fixed(v, 3);
}

std::string hex_byte(int v) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", v & 0xFF);
    return text;
}

// UTF-16BE of one code point, as hex digits.
std::string utf16_hex(char32_t c) {
    const auto unit = [](unsigned u) { return hex_byte(int(u >> 8)) + hex_byte(int(u & 0xFF)); };
    if (c < 0x10000) return unit(unsigned(c));
    const unsigned v = unsigned(c) - 0x10000;
    return unit(0xD800 + (v >> 10)) + unit(0xDC00 + (v & 0x3FF));
}

std::string compressed(std::span<const uint8_t> bytes) {
    Pl_Buffer out("image");
    Pl_Flate flate("flate", &out, Pl_Flate::a_deflate);
    flate.write(bytes.data(), bytes.size());
    flate.finish();
    std::unique_ptr<Buffer> b(out.getBuffer());
    return {reinterpret_cast<const char*>(b->getBuffer()), b->getSize()};
}

// Where a character is set: its group of characters (a font's codes) and
// its code there.
struct Glyph {
    size_t group = 0;
    int code = 0;
};

// A font of the text layer: a group's glyphs with an ascent and a descent,
// in kHeightSteps of the font size.
struct FontKey {
    size_t group = 0;
    int ascent = 0, descent = 0;
    auto operator<=>(const FontKey&) const = default;
};

std::string font_name(const FontKey& k) {
    return "/ReadpageF" + std::to_string(k.group) + "_" + std::to_string(k.ascent) + "_" +
           std::to_string(k.descent + kHeightSteps * 4);
}

// A word's ascent and descent about the baseline, in steps; a word wholly
// above or below the baseline is set on its own bottom or top, since a
// font's ascent is above its baseline and its descent below.
std::pair<int, int> heights(double baseline, const Box& b, double size) {
    int ascent = int(std::lround((baseline - b.top) / size * kHeightSteps));
    int descent = int(std::lround((baseline - (b.bottom + 1)) / size * kHeightSteps));
    const int span = std::max(2, int(std::lround(b.rows() / size * kHeightSteps)));
    if (descent >= 0) return {span - 1, -1};
    if (ascent <= 0) return {1, 1 - span};
    return {ascent, descent};
}

}  // namespace

// One searchable PDF being made: its pages so far, and the characters of its
// text layer gathered into Type 3 fonts of kCodesPerFont codes each.
struct PdfTextLayer {
    QPDF pdf;
    std::map<char32_t, Glyph> glyphs;
    std::vector<std::vector<char32_t>> groups;  // each group's characters, by code - 1
    std::map<FontKey, QPDFObjectHandle> fonts;  // filled in at the end
    // The files pages were copied from whole, held until the file is
    // written (qpdf copies a foreign page's objects then), with the bytes
    // they were read from.
    std::vector<std::pair<std::unique_ptr<QPDF>, ImageInput>> sources;

    PdfTextLayer() { pdf.emptyPDF(); }

    Glyph glyph_of(char32_t c) {
        if (auto at = glyphs.find(c); at != glyphs.end()) return at->second;
        if (groups.empty() || groups.back().size() == size_t(kCodesPerFont)) groups.emplace_back();
        groups.back().push_back(c);
        const Glyph g{groups.size() - 1, int(groups.back().size())};
        glyphs.emplace(c, g);
        return g;
    }

    QPDFObjectHandle font(const FontKey& k) {
        auto at = fonts.find(k);
        if (at == fonts.end())
            at = fonts.emplace(k, pdf.makeIndirectObject(QPDFObjectHandle::newDictionary())).first;
        return at->second;
    }

    // One word's text drawn over its box, on the baseline at `baseline`
    // (rows of the image) in a font of `size` pixels; page_rows and scale
    // (points per pixel) turn the image's rows into the page's upward
    // coordinates.
    std::string word_ops(const ReadWord& w, double baseline, double size, double page_rows,
                         double scale, std::map<std::string, QPDFObjectHandle>& used) {
        if (w.chars.empty() || w.box.empty()) return {};
        const auto [ascent, descent] = heights(baseline, w.box, size);
        const double base = w.box.top + size * ascent / double(kHeightSteps);
        const double natural = double(w.chars.size()) * kGlyphWidth / 1000.0 * size;
        const double stretch = 100.0 * w.box.cols() / natural;
        std::string ops = num(stretch) + " Tz 1 0 0 1 " + num(w.box.left * scale) + " " +
                          num((page_rows - base) * scale) + " Tm\n";
        std::string name, run;
        const auto flush = [&] {
            if (!run.empty()) ops += "<" + run + "> Tj\n";
            run.clear();
        };
        for (const ReadChar& c : w.chars) {
            const Glyph g = glyph_of(c.ch);
            const FontKey key{g.group, ascent, descent};
            if (font_name(key) != name) {
                flush();
                name = font_name(key);
                used.emplace(name, font(key));
                ops += name + " " + num(size * scale) + " Tf\n";
            }
            run += hex_byte(g.code);
        }
        flush();
        return ops;
    }

    QPDFObjectHandle image_object(const PagePixels& image) {
        QPDFObjectHandle img = QPDFObjectHandle::newStream(&pdf);
        img.replaceStreamData(compressed(image.grey), QPDFObjectHandle::newName("/FlateDecode"),
                              QPDFObjectHandle::newNull());
        QPDFObjectHandle dict = img.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(image.cols));
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(image.rows));
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
        dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        return img;
    }

    // The text of a block, every word in the block's font size: its
    // tallest line's height.
    std::string block_ops(const ReadBlock& b, double page_rows, double scale,
                          std::map<std::string, QPDFObjectHandle>& used) {
        int32_t size = 1;
        for (const ReadLine& l : b.lines) size = std::max(size, l.box.rows());
        std::string ops;
        for (const ReadLine& l : b.lines)
            for (const ReadWord& w : l.words) {
                const double middle = (w.box.left + w.box.right + 1) / 2.0;
                ops += word_ops(w, l.metrics.baseline_at(middle), size, page_rows, scale, used);
            }
        return ops;
    }

    // The page's text as the invisible layer's operators, in the image's
    // coordinates turned into points (scale, the image's rows upward); the
    // fonts it uses gathered into `used`.
    std::string text_ops(const ReadPage& page, int32_t rows, double scale,
                         std::map<std::string, QPDFObjectHandle>& used) {
        std::string ops = "BT 3 Tr\n";
        for (const ReadBlock& b : page.blocks) ops += block_ops(b, rows, scale, used);
        return ops + "ET\n";
    }

    void add(const PagePixels& image, const ReadPage& page) {
        const double scale = 72.0 / image.dpi;
        const double width = image.cols * scale, height = image.rows * scale;
        std::map<std::string, QPDFObjectHandle> used;
        const std::string content = "q " + num(width) + " 0 0 " + num(height) +
                                    " 0 0 cm /Im0 Do Q\n" + text_ops(page, image.rows, scale, used);
        QPDFObjectHandle font_dict = QPDFObjectHandle::newDictionary();
        for (const auto& [name, f] : used) font_dict.replaceKey(name, f);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
        resources.getKey("/XObject").replaceKey("/Im0", image_object(image));
        resources.replaceKey("/Font", font_dict);
        QPDFObjectHandle p = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 " + num(width) + " " + num(height) + "] >>"));
        p.replaceKey("/Resources", resources);
        p.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(p), false);
    }

    // The text laid over a copy of the page it was read from: the page as
    // rendered (image's size and dpi) stands on the page's crop box, and
    // the turn the reader undid (degrees, clockwise on the image) is made
    // again on the text. False, with nothing added, for a page drawn
    // turned (/Rotate) or not of the size it was read at.
    bool overlay(QPDFPageObjectHelper source, const PagePixels& image, const ReadPage& page,
                 double degrees) {
        if (source.getAttribute("/Rotate", false).isInteger() &&
            source.getAttribute("/Rotate", false).getIntValue() % 360 != 0)
            return false;
        const QPDFObjectHandle::Rectangle box = source.getCropBox(false).getArrayAsRectangle();
        const double scale = 72.0 / image.dpi;
        const double width = box.urx - box.llx, height = box.ury - box.lly;
        if (std::fabs(std::ceil(width / scale) - image.cols) > 1.0 ||
            std::fabs(std::ceil(height / scale) - image.rows) > 1.0)
            return false;
        QPDFPageDocumentHelper(pdf).addPage(source, false);
        QPDFPageObjectHelper copy = QPDFPageDocumentHelper(pdf).getAllPages().back();
        std::map<std::string, QPDFObjectHandle> used;
        // Counterclockwise in the page's upward space undoes the image's
        // clockwise turn, about the middle of the rendered page.
        const double a = degrees * M_PI / 180.0, cx = image.cols * scale / 2.0,
                     cy = image.rows * scale / 2.0;
        const double e = box.llx + cx - std::cos(a) * cx + std::sin(a) * cy;
        const double f = box.lly + cy - std::sin(a) * cx - std::cos(a) * cy;
        const std::string text = "Q\nq " + num(std::cos(a)) + " " + num(std::sin(a)) + " " +
                                 num(-std::sin(a)) + " " + num(std::cos(a)) + " " + num(e) + " " +
                                 num(f) + " cm\n" + text_ops(page, image.rows, scale, used) + "Q\n";
        copy.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
        copy.addPageContents(QPDFObjectHandle::newStream(&pdf, text), false);
        QPDFObjectHandle resources = copy.getAttribute("/Resources", true);
        if (!resources.isDictionary()) {
            resources = QPDFObjectHandle::newDictionary();
            copy.getObjectHandle().replaceKey("/Resources", resources);
        }
        QPDFObjectHandle fonts = resources.getKey("/Font");
        if (!fonts.isDictionary()) {
            fonts = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/Font", fonts);
        }
        for (const auto& [name, font] : used) fonts.replaceKey(name, font);
        return true;
    }

    QPDFObjectHandle to_unicode(const std::vector<char32_t>& chars) {
        std::string map =
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
            "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
        for (size_t from = 0; from < chars.size(); from += 100) {
            const size_t to = std::min(chars.size(), from + 100);
            map += std::to_string(to - from) + " beginbfchar\n";
            // Appended piece by piece: g++ 12 warns wrongly on a literal
            // plus a string here.
            for (size_t i = from; i < to; ++i)
                map.append("<")
                    .append(hex_byte(int(i + 1)))
                    .append("> <")
                    .append(utf16_hex(chars[i]))
                    .append(">\n");
            map += "endbfchar\n";
        }
        map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        return QPDFObjectHandle::newStream(&pdf, map);
    }

    // What every font of a group shares: its glyphs, their widths, codes
    // and characters.
    struct GroupObjects {
        QPDFObjectHandle procs, encoding, widths, to_unicode;
    };

    GroupObjects group_objects(const std::vector<char32_t>& chars) {
        const QPDFObjectHandle empty =
            QPDFObjectHandle::newStream(&pdf, std::to_string(kGlyphWidth) + " 0 d0\n");
        QPDFObjectHandle procs = QPDFObjectHandle::newDictionary();
        std::string differences = "[1", widths = "[";
        for (size_t i = 0; i < chars.size(); ++i) {
            const std::string name = "/g" + std::to_string(i + 1);
            procs.replaceKey(name, empty);
            differences += " " + name;
            widths += std::to_string(kGlyphWidth) + " ";
        }
        return {pdf.makeIndirectObject(procs),
                pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Encoding /Differences " +
                                                               differences + "] >>")),
                pdf.makeIndirectObject(QPDFObjectHandle::parse(widths + "]")), to_unicode(chars)};
    }

    void fill_font(const FontKey& k, QPDFObjectHandle font, const GroupObjects& g) {
        const std::string a = std::to_string(k.ascent * 1000 / kHeightSteps),
                          d = std::to_string(k.descent * 1000 / kHeightSteps);
        const std::string box = "[0 " + d + " " + std::to_string(kGlyphWidth) + " " + a + "]";
        font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type3"));
        font.replaceKey("/FontBBox", QPDFObjectHandle::parse(box));
        font.replaceKey("/FontMatrix", QPDFObjectHandle::parse("[0.001 0 0 0.001 0 0]"));
        font.replaceKey("/CharProcs", g.procs);
        font.replaceKey("/Encoding", g.encoding);
        font.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(1));
        font.replaceKey("/LastChar", QPDFObjectHandle::newInteger(long(groups[k.group].size())));
        font.replaceKey("/Widths", g.widths);
        font.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        font.replaceKey("/ToUnicode", g.to_unicode);
        font.replaceKey("/FontDescriptor",
                        pdf.makeIndirectObject(QPDFObjectHandle::parse(
                            "<< /Type /FontDescriptor /FontName /ReadpageText /Flags 4 /FontBBox " +
                            box + " /ItalicAngle 0 /Ascent " + a + " /Descent " + d +
                            " /CapHeight " + a + " /StemV 0 >>")));
    }

    void fill_fonts() {
        std::vector<GroupObjects> shared;
        for (const std::vector<char32_t>& chars : groups) shared.push_back(group_objects(chars));
        for (auto& [key, f] : fonts) fill_font(key, f, shared[key.group]);
    }
};

}  // namespace match

namespace match::pdf {

PdfTextLayer* new_text_layer() {
    return new PdfTextLayer();
}

void delete_text_layer(PdfTextLayer* layer) {
    delete layer;
}

void add_text_layer_page(PdfTextLayer& layer, const PagePixels& image, const ReadPage& page) {
    layer.add(image, page);
}

namespace {

// The input's page `index`, its file opened for it.
struct SourcePage {
    std::unique_ptr<QPDF> file;
    QPDFPageObjectHelper page;
};

SourcePage source_page(const ImageInput& input, int index) {
    auto file = std::make_unique<QPDF>();
    open_input(*file, input);
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*file).getAllPages();
    if (index < 0 || size_t(index) >= pages.size())
        throw std::runtime_error("cannot read PDF " + input.name + ": no page " +
                                 std::to_string(index + 1));
    return {std::move(file), pages[size_t(index)]};
}

}  // namespace

void copy_source_page(PdfTextLayer& layer, const ImageInput& input, int index) {
    SourcePage source = source_page(input, index);
    QPDFPageDocumentHelper(layer.pdf).addPage(source.page, false);
    layer.sources.emplace_back(std::move(source.file), input);
}

bool overlay_source_page(PdfTextLayer& layer, const ImageInput& input, int index,
                         const PagePixels& image, const ReadPage& page, double degrees) {
    SourcePage source = source_page(input, index);
    if (!layer.overlay(source.page, image, page, degrees)) return false;
    layer.sources.emplace_back(std::move(source.file), input);
    return true;
}

std::string text_layer_bytes(PdfTextLayer& layer) {
    layer.fill_fonts();
    QPDFWriter writer(layer.pdf);
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    writer.write();
    const std::shared_ptr<Buffer> b = writer.getBufferSharedPointer();
    return {reinterpret_cast<const char*>(b->getBuffer()), b->getSize()};
}

}  // namespace match::pdf
