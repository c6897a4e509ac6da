// The PDF module's entry points: the tables of image/pdf_reading_module.h
// and page/outputs/pdf_writing_module.h, given to a caller of this build.
#include "image/pdf_reading_module.h"
#include "page/outputs/pdf_writing_module.h"
#include "pdf/pdf_rendering.h"
#include "pdf/pdf_text_layer.h"
#include "platform/loadable_module.h"

namespace {

// The entries are matched to the table's members by position, so their order must follow the
// struct's.
constexpr match::PdfReadingModule kReading{match::pdf::count_pdf_pages, match::pdf::page_holds_text,
                                           match::pdf::render_page};
constexpr match::PdfWritingModule kWriting{
    match::pdf::new_text_layer,   match::pdf::delete_text_layer,   match::pdf::add_text_layer_page,
    match::pdf::copy_source_page, match::pdf::overlay_source_page, match::pdf::text_layer_bytes};

}  // namespace

// The pointer is untyped, so the version is the only check that caller and module agree on the
// table's layout; any other version gets null. The table is static and stays valid while the
// module is loaded.
extern "C" __attribute__((visibility("default"))) const void* readpage_pdf_reading(int version) {
    return version == match::kModuleVersion ? &kReading : nullptr;
}

extern "C" __attribute__((visibility("default"))) const void* readpage_pdf_writing(int version) {
    return version == match::kModuleVersion ? &kWriting : nullptr;
}
