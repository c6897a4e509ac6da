// A page read from its ink, pass by pass: the first reading (the layout
// found, each character told as a mark or framed and recognised; each
// shape class of the frames fitted once: pass_context.h), each
// character's reading chosen; with a word list, the words parted by the
// gaps joined and each shape class read as one character where its sure
// members agree (class_votes.h); each word read as a whole over its glyphs, their joins and
// their cuts (word_lattice.h); and on request the page read again with its
// own shapes. The result is a page of page/model/page_result.h. The layout
// is found as settings.layout asks; an image of one word reads as one.
#pragma once

#include "image/raster.h"
#include "page/characters/page_templates.h"
#include "page/model/page_result.h"
#include "page/reading/reader_settings.h"
#include "platform/worker_pool.h"

namespace match {

ReadPage read_page(const Bitmap& ink, const PageTemplates& templates,
                   const ReaderSettings& settings, WorkerPool& pool);

}  // namespace match
