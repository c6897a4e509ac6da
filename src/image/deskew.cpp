#include "image/deskew.h"

#include <cmath>

namespace match {
namespace {

// The skew finder's answers below this confidence, or below this angle, are
// left alone: a page of few lines gives a weak answer, and a turn of less
// than a tenth of a degree moves a long line by a pixel or two.
constexpr float kMinSkewConfidence = 3.0f;
constexpr float kMinSkewDegrees = 0.1f;

}  // namespace

std::optional<Upright> upright_page(PIX* grey, PIX* binary) {
    l_float32 angle = 0.0f, conf = 0.0f;
    if (pixFindSkew(binary, &angle, &conf) != 0 || conf < kMinSkewConfidence ||
        std::fabs(angle) < kMinSkewDegrees)
        return std::nullopt;
    const double radians = double{angle} * M_PI / 180.0;
    PixHandle upright(
        pixRotate(grey, static_cast<float>(radians), L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
    if (!upright) return std::nullopt;
    return Upright{std::move(upright), angle};
}

}  // namespace match
