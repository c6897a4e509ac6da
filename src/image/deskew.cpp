#include "image/deskew.h"

#include <cmath>

#include "image/image_params.h"

namespace match {

std::optional<Upright> upright_page(PIX* grey, PIX* binary) {
    l_float32 angle = 0.0f, conf = 0.0f;
    if (pixFindSkew(binary, &angle, &conf) != 0 || conf < kMinSkewConfidence.value ||
        std::fabs(angle) < kMinSkewDegrees.value)
        return std::nullopt;
    const double radians = double{angle} * M_PI / 180.0;
    PixHandle upright(
        pixRotate(grey, static_cast<float>(radians), L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
    if (!upright) return std::nullopt;
    return Upright{std::move(upright), angle};
}

}  // namespace match
