/*
 * Walks a page's content stream operator by operator, keeping the current matrix on a stack, and
 * measures each image drawn against that matrix. A form XObject is walked by a nested finder that
 * starts from the caller's matrix and writes to the same Largest, so one result covers the page
 * and its forms. The input is opened anew for each call.
 */
#include "pdf/pdf_resolution.h"

#include <cmath>
#include <exception>
#include <qpdf/JSON.hh>  // complete before the headers that hold it
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pdf/qpdf_input.h"

namespace match::pdf {
namespace {

// The linear part of a content stream's matrix: where the unit square's
// sides go (translations do not change a drawn size).
struct Linear {
    double a = 1, b = 0, c = 0, d = 1;
};

// m applied before t, as cm does: m x t.
Linear then(const Linear& m, const Linear& t) {
    return {m.a * t.a + m.b * t.c, m.a * t.b + m.b * t.d, m.c * t.a + m.d * t.c,
            m.c * t.b + m.d * t.d};
}

// Form XObjects inside form XObjects followed this deep.
constexpr int kFormDepth = 8;

// The best image so far; pixels at 0 means that none has been measured.
struct Largest {
    double pixels = 0.0, dpi = 0.0;
};

class ImageFinder : public QPDFObjectHandle::ParserCallbacks {
  public:
    ImageFinder(const QPDFObjectHandle& resources, Linear start, int depth, Largest& largest)
        : resources_(resources), ctm_{start}, depth_(depth), largest_(largest) {}

    // Operands come before their operator, so they are gathered until one arrives and dropped
    // after it, whether or not it was handled.
    void handleObject(QPDFObjectHandle obj) override {
        if (!obj.isOperator()) {
            operands_.push_back(obj);
            return;
        }
        const std::string op = obj.getOperatorValue();
        if (op == "q") ctm_.push_back(ctm_.back());
        // The bottom matrix stays even when Q outnumbers q, since back() needs one.
        if (op == "Q" && ctm_.size() > 1) ctm_.pop_back();
        if (op == "cm" && operands_.size() == 6)
            ctm_.back() = then(matrix_of(operands_), ctm_.back());
        if (op == "Do" && operands_.size() == 1 && operands_[0].isName())
            draw(operands_[0].getName());
        operands_.clear();
    }
    void handleEOF() override {}

  private:
    // Takes the first four of the six numbers, leaving out the translation; one that is not a
    // number counts as 0.
    static Linear matrix_of(std::vector<QPDFObjectHandle>& v) {
        double m[4] = {};
        for (size_t i = 0; i < 4; ++i) m[i] = v[i].isNumber() ? v[i].getNumericValue() : 0.0;
        return {m[0], m[1], m[2], m[3]};
    }

    void draw(const std::string& name) {
        if (!resources_.isDictionary()) return;
        QPDFObjectHandle xobjects = resources_.getKey("/XObject");
        if (!xobjects.isDictionary()) return;
        QPDFObjectHandle x = xobjects.getKey(name);
        if (x.isImage(false)) return image(x.getDict());
        if (x.isFormXObject() && depth_ < kFormDepth) form(x);
    }

    void image(QPDFObjectHandle dict) {
        QPDFObjectHandle w = dict.getKey("/Width"), h = dict.getKey("/Height");
        if (!w.isNumber() || !h.isNumber()) return;
        const Linear& m = ctm_.back();
        // Lengths of the drawn sides in points, which hold for a turned image too: a = 0, b =
        // 595.2 still gives 595.2 across.
        const double across = std::hypot(m.a, m.b), down = std::hypot(m.c, m.d);
        if (across <= 0.0 || down <= 0.0) return;
        const double pixels = w.getNumericValue() * h.getNumericValue();
        // Of images with equal pixels the first drawn is kept.
        if (pixels <= largest_.pixels) return;
        largest_.pixels = pixels;
        // 2480 x 3508 pixels drawn at 595.2 x 841.92 points give 2480 * 72 / 595.2 = 300 both
        // ways.
        largest_.dpi =
            std::max(w.getNumericValue() * 72.0 / across, h.getNumericValue() * 72.0 / down);
    }

    // The nested finder has its own stack, so q and Q inside the form cannot disturb the caller's.
    // The depth limit also ends a form that draws itself.
    void form(QPDFObjectHandle x) {
        QPDFObjectHandle dict = x.getDict();
        Linear start = ctm_.back();
        QPDFObjectHandle matrix = dict.getKey("/Matrix");
        if (matrix.isArray() && matrix.getArrayNItems() == 6) {
            std::vector<QPDFObjectHandle> m = matrix.getArrayAsVector();
            start = then(matrix_of(m), start);
        }
        QPDFObjectHandle own = dict.getKey("/Resources");
        // A form without resources of its own looks names up in those of its caller.
        ImageFinder inner(own.isDictionary() ? own : resources_, start, depth_ + 1, largest_);
        x.parseAsContents(&inner);
    }

    QPDFObjectHandle resources_;
    std::vector<Linear> ctm_;
    std::vector<QPDFObjectHandle> operands_;
    int depth_;
    Largest& largest_;
};

}  // namespace

std::optional<double> largest_image_dpi(const ImageInput& input, int index) {
    Largest largest;
    try {
        QPDF pdf;
        open_input(pdf, input);
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        // The index counts from 0, the message from 1; the catch below puts the input's name
        // before it.
        if (index < 0 || size_t(index) >= pages.size())
            throw std::runtime_error("no page " + std::to_string(index + 1));
        QPDFPageObjectHelper& page = pages[size_t(index)];
        ImageFinder finder(page.getAttribute("/Resources", false), Linear{}, 0, largest);
        page.parseContents(&finder);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read PDF " + input.name + ": " + e.what());
    }
    if (largest.pixels <= 0.0) return std::nullopt;
    return largest.dpi;
}

}  // namespace match::pdf
