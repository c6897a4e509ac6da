// A page file opened with qpdf, from its path or its bytes in memory.
#pragma once

#include "image/image_input.h"

class QPDF;

namespace match::pdf {

// The bytes of an input in memory must outlive the QPDF that reads them.
// Throws what qpdf throws for a file it cannot read.
void open_input(QPDF& pdf, const ImageInput& input);

}  // namespace match::pdf
