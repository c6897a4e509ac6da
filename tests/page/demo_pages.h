// Pages for the program's tests, made from the bundled demo page: the page
// itself, and its first line alone (quick to read, under the
// sanitizers too).
#pragma once

#include <leptonica/allheaders.h>

#include <string>

#include "common/process_runner.h"

namespace match::test {

inline const std::string kDemoPage = std::string(MATCH_SOURCE_DIR) + "/data/demo-page.png";

// The demo page's first line, written into dir; returns the path.
inline std::string one_line_page(const std::string& dir) {
    PIX* demo = pixRead(kDemoPage.c_str());
    BOX* box = boxCreate(0, 50, pixGetWidth(demo), 90);
    PIX* part = pixClipRectangle(demo, box, nullptr);
    const std::string path = dir + "/one-line.png";
    pixWrite(path.c_str(), part, IFF_PNG);
    pixDestroy(&part);
    boxDestroy(&box);
    pixDestroy(&demo);
    return path;
}

// A band of the demo page, rows top to top + rows, written into dir as
// name; returns the path. Bands at other rows read as other text (or as
// none, a page refused).
inline std::string band_page(const std::string& dir, const std::string& name, int top,
                             int rows = 90) {
    PIX* demo = pixRead(kDemoPage.c_str());
    BOX* box = boxCreate(0, top, pixGetWidth(demo), rows);
    PIX* part = pixClipRectangle(demo, box, nullptr);
    const std::string path = dir + "/" + name;
    pixWrite(path.c_str(), part, IFF_PNG);
    pixDestroy(&part);
    boxDestroy(&box);
    pixDestroy(&demo);
    return path;
}

}  // namespace match::test
