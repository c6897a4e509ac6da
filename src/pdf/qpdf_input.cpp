/*
 * Points a QPDF at the input's bytes when it holds them, else at the file its name gives.
 */
#include "pdf/qpdf_input.h"

#include <qpdf/JSON.hh>  // complete before the headers that hold it
#include <qpdf/QPDF.hh>

namespace match::pdf {

void open_input(QPDF& pdf, const ImageInput& input) {
    // Set before the input is read, so that it covers warnings from opening too.
    pdf.setSuppressWarnings(true);
    if (input.bytes)
        pdf.processMemoryFile(input.name.c_str(),
                              reinterpret_cast<const char*>(input.bytes->data()),
                              input.bytes->size());
    else
        pdf.processFile(input.name.c_str());
}

}  // namespace match::pdf
