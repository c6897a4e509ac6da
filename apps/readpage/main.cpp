// readpage: pages of text (scanned or photographed images) to their text on
// standard output, UTF-8: lines in reading order, one space between words,
// a blank line between blocks, a form feed between pages; beside it the
// TSV, word table, hOCR, ALTO, searchable PDF and report outputs.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "options.h"
#include "page/run/page_run.h"
#include "page/session/bundled_data.h"
#include "platform/tool_main.h"

#ifndef MATCH_DATA_DIR
#define MATCH_DATA_DIR "data"
#endif

static int parse_and_run(int argc, char** argv) {
    CLI::App app{"readpage: the text of pages of print, from their images"};
    match::readpage::Options options;
    match::readpage::add_options(app, options);
    CLI11_PARSE(app, argc, argv);
    // Installed, the program finds its data in share/readpage beside bin/;
    // in the build tree, in the source tree's data/.
    const std::string data = match::bundled_data_dir(
        {}, {match::program_folder() + "/../share/readpage", MATCH_DATA_DIR});
    return match::read_pages(match::readpage::run_settings(options, data));
}

int main(int argc, char** argv) {
    const int status = match::run_tool("readpage", [&] { return parse_and_run(argc, argv); });
    // What went to standard output through the stream (--help, --version,
    // --print-parameters) is checked as the text is.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "readpage: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}
