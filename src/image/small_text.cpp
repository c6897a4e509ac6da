/*
 * Measures letters on a binarised page, picks a whole enlargement factor from their height and
 * scales the grey page by it.
 */
#include "image/small_text.h"

#include <algorithm>
#include <vector>

#include "image/image_params.h"

namespace match {

int32_t letter_height(PIX* binary) {
    BOXA* boxes = pixConnCompBB(binary, 8);
    if (boxes == nullptr) return 0;
    std::vector<int32_t> heights;
    for (l_int32 i = 0; i < boxaGetCount(boxes); ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        if (h >= kLetterSampleSide.value && w * h >= kLetterSampleSide.value * 2)
            heights.push_back(h);
    }
    boxaDestroy(&boxes);
    if (heights.empty()) return 0;
    // The upper quartile by rank: of 9 heights, the one at index 6 in ascending order.
    const auto at = heights.begin() + std::ptrdiff_t(3 * (heights.size() - 1) / 4);
    std::nth_element(heights.begin(), at, heights.end());
    return *at;
}

int32_t enlargement_for(int32_t letters, int64_t w, int64_t h) {
    if (letters < kLeastSmallLetters.value || letters >= kSmallLetters.value) return 1;
    // Rounded up so that letters reach the wanted height unless capped: 12 high with 30 wanted
    // gives 41 / 12 = 3. The factor then drops until the enlarged area fits the page limit.
    int32_t factor =
        std::min(kMostEnlargement.value, (kWantedLetters.value + letters - 1) / letters);
    while (factor > 1 && w * h * factor * factor > kMaxPagePixels.value) --factor;
    return std::max(1, factor);
}

PixHandle enlarged(PIX* grey, int32_t factor) {
    return PixHandle(pixScaleGrayLI(grey, float(factor), float(factor)));
}

}  // namespace match
