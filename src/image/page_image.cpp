/*
 * Makes a grey page into ink in a fixed order: mirror, quarter turn, dark regions, binarisation,
 * then a second pass for small letters and a last one for skew. Two grey images run side by side:
 * `grey`, which the ink is cut from and which may be enlarged, and `oriented`, which the caller
 * gets back. A later pass replaces the ink only when its binarisation succeeds, so otherwise the
 * earlier ink stands.
 */
#include "image/page_image.h"

#include <stdexcept>
#include <utility>

#include "image/dark_regions.h"
#include "image/deskew.h"
#include "image/small_text.h"

namespace match {
namespace {

// Leptonica packs 32 pixels to a word and pads each row to whole words, so rows step by wpl: a row
// of 33 pixels takes two words.
Bitmap to_bitmap(PIX* binary) {
    const l_int32 w = pixGetWidth(binary), h = pixGetHeight(binary), wpl = pixGetWpl(binary);
    const l_uint32* data = pixGetData(binary);
    Bitmap out(h, w);
    for (l_int32 r = 0; r < h; ++r) {
        const l_uint32* line = data + std::ptrdiff_t(r) * wpl;
        for (l_int32 c = 0; c < w; ++c)
            if (GET_DATA_BIT(line, c) != 0) out.set(r, c);
    }
    return out;
}

}  // namespace

InkPage read_ink_page(const std::string& path, int index, const BinariseOptions& options) {
    const PixHandle grey = read_grey_page(path, index);
    return ink_page(grey.get(), options, path, index);
}

// The page is borrowed, but without a mirror, turn or skew the result's grey is a counted
// reference to this same image, so changing its pixels changes both.
InkPage ink_page(PIX* given, const BinariseOptions& options, const std::string& path, int index,
                 WorkerPool* pool) {
    // A page mirrored or turned first is mirrored and turned before
    // anything else, its skew found on its lines as they then run.
    const int turn = ((options.turn_degrees % 360) + 360) % 360;
    PixHandle mirrored, turned_grey;
    if (options.mirror) {
        mirrored.reset(pixFlipLR(nullptr, given));
        if (!mirrored)
            throw std::runtime_error(page_error_text(path, index, "the page cannot be mirrored"));
    }
    PIX* oriented = options.mirror ? mirrored.get() : given;
    if (turn != 0) {
        // The turn is 0 to 359 by now, so -90 arrives as 270 and makes three clockwise quarter
        // turns.
        turned_grey.reset(pixRotateOrth(oriented, turn / 90));
        if (!turned_grey)
            throw std::runtime_error(page_error_text(path, index, "the page cannot be turned"));
        pixCopyResolution(turned_grey.get(), given);
        oriented = turned_grey.get();
    }
    const PixHandle turned = dark_regions_turned(oriented);
    if (!turned)
        throw std::runtime_error(page_error_text(path, index, "the image cannot be binarised"));
    PIX* grey = turned.get();
    InkPage page;
    page.turn_degrees = turn;
    page.mirrored = options.mirror;
    page.source_cols = pixGetWidth(grey);
    page.source_rows = pixGetHeight(grey);
    // The grey kept is the page as given, set upright (a searchable PDF
    // shows it), its dark regions not turned over.
    page.grey.reset(pixClone(oriented));
    BinaryPage binary = binarise_page(grey, options, pool);
    if (!binary.pix)
        throw std::runtime_error(page_error_text(path, index, "the image cannot be binarised"));
    // Declared out here because `grey` may point into it until the skew has been dealt with.
    PixHandle large;
    const int32_t factor =
        enlargement_for(letter_height(binary.pix.get()), pixGetWidth(grey), pixGetHeight(grey));
    if (factor > 1) {
        large = enlarged(grey, factor);
        BinaryPage again = large ? binarise_page(large.get(), options, pool) : BinaryPage{};
        // Ink, grey and scale change together, since the skew step needs a grey page and ink of
        // one size.
        if (again.pix) {
            binary = std::move(again);
            grey = large.get();
            page.scale = factor;
        }
    }
    page.sauvola_factor = binary.sauvola_factor;
    page.hairlines_joined = options.join_hairlines && !options.threshold;
    if (options.deskew) {
        if (std::optional<Upright> upright = upright_page(grey, binary.pix.get())) {
            // The upright page keeps the page's k, so the choice is made once.
            BinariseOptions same = options;
            if (!same.threshold) same.sauvola_factor = binary.sauvola_factor;
            BinaryPage again = binarise_page(upright->grey.get(), same, pool);
            if (again.pix) {
                binary = std::move(again);
                page.skew_degrees = upright->degrees;
                // The same pointer means no enlargement or dark-region change, so the upright grey
                // serves as it is. Otherwise the plain page is turned by the same angle, to match
                // the ink without taking on those changes.
                page.grey = grey == oriented ? std::move(upright->grey)
                                             : turned_by(oriented, upright->degrees);
                if (!page.grey)
                    throw std::runtime_error(
                        page_error_text(path, index, "the image cannot be turned upright"));
                pixCopyResolution(page.grey.get(), given);
            }
        }
    }
    page.ink = to_bitmap(binary.pix.get());
    return page;
}

}  // namespace match
