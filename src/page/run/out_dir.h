// An archive run's output folder: each page's outputs written there whole,
// as soon as the page is read, one file a format (DIR/NAME.txt, .tsv, ...;
// names by out_dir_names.h), each a document of its own (the page as page
// 1 of a run of one), through a temporary file renamed into place; then the
// page's manifest (page_manifest.h). With resume, a page whose manifest
// holds is passed over. The folder is locked for the run (a second run
// given it is refused), made when it is not there, and may not be a folder
// the run reads pages from; no output it names may be a file the run
// reads. Temporary files of its pages that a run killed part way left
// behind are taken away when it starts.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "page/model/page_result.h"
#include "page/model/page_source.h"
#include "page/outputs/page_writer.h"
#include "page/outputs/searchable_pdf.h"
#include "page/run/run_settings.h"
#include "platform/output_clash.h"

namespace match {

class OutDir {
  public:
    // Throws std::invalid_argument (one line naming the option and the
    // path) for a folder or a format that cannot be used, or an output
    // that names a file of `reads`; std::runtime_error when the folder is
    // held by another run.
    OutDir(const RunSettings& settings, std::span<const ImageInput> inputs,
           std::span<const int> pages, std::span<const NamedPath> reads);
    ~OutDir();
    OutDir(const OutDir&) = delete;
    OutDir& operator=(const OutDir&) = delete;

    // With resume: whether page `index` of input `input` has its outputs,
    // complete and current.
    bool current(size_t input, int index) const;

    // The page's outputs, then its manifest; pdf_page adds its image and
    // words to a PDF. Throws std::runtime_error naming a file that cannot be
    // written (the page's manifest is not written then).
    void write(size_t input, int index, const RunHeader& header, const ReadPage& page,
               const std::function<void(SearchablePdf&)>& pdf_page);

    // A page that could not be read: what an earlier run wrote for it goes.
    void forget(size_t input, int index);

    const std::string& path() const { return dir_; }

  private:
    std::string file(size_t input, int index, const std::string& ending) const;
    void take_away_leftovers() const;

    std::string dir_;
    std::vector<std::string> formats_, endings_;
    std::vector<ImageInput> inputs_;
    std::vector<std::vector<std::string>> names_;
    std::string settings_;
    bool resume_ = false;
    // The folder, open and locked, closed with the object.
    struct FolderLock {
        int fd = -1;
        explicit FolderLock(int f) : fd(f) {}
        ~FolderLock();
        FolderLock(const FolderLock&) = delete;
        FolderLock& operator=(const FolderLock&) = delete;
    };
    FolderLock lock_;
};

// The one line a run over a folder ends with: its pages, those written,
// those already current, those refused and passed over.
std::string out_dir_summary(const std::string& dir, int pages, int written, int current,
                            int refused, int skipped);

}  // namespace match
