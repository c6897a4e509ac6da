// A user's program: every page of the image named, read with the installed
// library; its text on standard output, the template set it was read with
// on standard error.
#include <readpage/readpage.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    try {
        readpage::Reader reader;
        std::fputs(readpage::text(reader.read(argv[1])).c_str(), stdout);
        std::fprintf(stderr, "%s\n", reader.templates_path().c_str());
    } catch (const readpage::Error& e) {
        std::fprintf(stderr, "read_one: %s\n", e.what());
        return 1;
    }
    return 0;
}
