/*
 * Measures skew on the binary page and undoes it on the grey one; turned_by holds the rotation
 * settings for both callers inside and outside.
 */
#include "image/deskew.h"

#include <cmath>

#include "image/image_params.h"

namespace match {

std::optional<Upright> upright_page(PIX* grey, PIX* binary) {
    l_float32 angle = 0.0f, conf = 0.0f;
    if (pixFindSkew(binary, &angle, &conf) != 0 || conf < kMinSkewConfidence.value ||
        std::fabs(angle) < kMinSkewDegrees.value)
        return std::nullopt;
    // Leptonica's angle is already the turn that deskews, in degrees, so its sign is kept.
    PixHandle upright = turned_by(grey, angle);
    if (!upright) return std::nullopt;
    return Upright{std::move(upright), angle};
}

PixHandle turned_by(PIX* grey, double degrees) {
    const double radians = degrees * M_PI / 180.0;
    return PixHandle(
        pixRotate(grey, static_cast<float>(radians), L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
}

}  // namespace match
