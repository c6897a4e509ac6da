/*
 * Prints the usage and option texts and decides whether a parsed command line ends the run before
 * it starts. command_line_status tests its cases in a fixed order, returns at the first that
 * applies and prints through the other two functions where needed. Everything goes to standard
 * output, refusals too.
 */
#include "driver/usage_text.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "state/messages.h"
#include "state/version.h"

namespace match {

void print_usage(const char* invoked) {
    // The named string keeps the characters alive: program only points into it, so it must outlast
    // the printf calls.
    const std::string shown = msg::shown(invoked);
    const char* program = shown.c_str();
    std::printf("Description : %s use thinned ORVELIA use voronoi algorithm\n\n", program);
    std::printf("Usage : %s support char_num image image_h image_v out_file\n\n", program);
    std::printf("Arguments :\n");
    std::printf("    support\t: char support file\n");
    std::printf("    char_num\t: # of character support\n");
    std::printf("    image\t: input image\n");
    std::printf("    image_h\t: image horizontal resolution\n");
    std::printf("    image_v\t: image vertical resolution\n");
    std::printf("    out_file    : output filename\n");
    std::printf("    search_range: 4 for 1/2, 6 for 1/3, 8 for 1/4...\n");
}

void print_option_list() {
    // This text is printf's format string, so a percent sign added to it must be doubled.
    std::printf(
        "\nOptions (before the arguments; -- ends them):\n"
        "    --batch             no key waits and no key abort\n"
        "    --seed=N            seed the shuffle with N (0 to 4294967295) instead of the clock\n"
        "    --report=PATH       write a JSON Lines run report to PATH (- for standard output)\n"
        "    --report-detail=D   full (default) or candidates: per frame only its fields,\n"
        "                        its candidates and their place sums\n"
        "    --text=PATH         the top candidate's character of every frame (- for standard\n"
        "                        output), lines as the page's; needs SUPPORT.chars\n"
        "    --screen=PATH       write the final screen as a PNG (axmatch also every page)\n"
        "    --display=MODE      auto, window or none (default auto)\n"
        "    --threads=N         worker threads, 1 to 1024 (default: the hardware's)\n"
        "    --weights=W0,...,W8 criterion weights (default 3,3,3,1,1,1,1,1,1)\n"
        "    --path=PATH         fast or reference: the same results, the reference\n"
        "                        being the plain definition (default fast)\n"
        "    --ranker=FILE       rank the candidates by the ranking model FILE (made for\n"
        "                        this program and support file); the report gives each\n"
        "                        candidate's probability\n"
        "    --help              this text\n"
        "    --version           the program's name and version\n");
}

// A refusal outranks --version, which outranks --help. These come before the argument count, so
// --version and --help work without the other arguments. positional[0] is read first of all, so
// the list must not be empty.
int command_line_status(const ParsedCommandLine& cl, const std::optional<RunStop>& refusal) {
    const char* program = cl.positional[0];
    if (refusal) {
        // fputs prints the message as it stands, percent signs included, and adds no line end.
        std::fputs(refusal->message.c_str(), stdout);
        print_usage(program);
        return refusal->status;
    }
    if (cl.options.version) {
        // A program run as /opt/bin/axmatch is shown as axmatch, a name without a slash in full.
        const char* slash = std::strrchr(program, '/');
        std::printf("%s %s\n", msg::shown(slash != nullptr ? slash + 1 : program).c_str(),
                    kVersion);
        return 0;
    }
    if (cl.options.help) {
        print_usage(program);
        print_option_list();
        return 0;
    }
    // The program's name plus the seven arguments that print_usage explains, support to
    // search_range: 1 + 7 = 8.
    if (cl.positional.size() != 8) {
        print_usage(program);
        return 255;
    }
    return -1;
}

}  // namespace match
