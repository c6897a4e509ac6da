// A page's manifest holds only while every word of it does: whole, for the
// same input, page and settings, and each output with the bytes recorded.
#include "page/run/page_manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/process_runner.h"
#include "page/run/content_digest.h"

namespace match {
namespace {

using testing::make_temp_dir;
using testing::read_file;
using testing::write_file;

// A fresh temporary folder holding two outputs, with the stamp and manifest that match them. Each
// test builds its own, so damage done in one cannot reach another. The constructor body relies on
// dir, stamp and files being initialised already.
struct Folder {
    std::string dir = make_temp_dir();
    PageStamp stamp{"in/p.png", 0, 1234, 1'700'000'000'123'456'789, "00112233aabbccdd"};
    std::vector<std::string> files{"p.txt", "p.tsv"};
    std::string manifest;

    Folder() {
        write_file(dir + "/p.txt", "Some text\n");
        write_file(dir + "/p.tsv", "page\tblock\n1\t1\n");
        std::vector<OutputRecord> records;
        // Size and digest come from the bytes read back from disk, so the manifest describes the
        // files as they are, in the order of files.
        for (const std::string& f : files) {
            const std::string b = read_file(dir + "/" + f);
            records.push_back({f, b.size(), digest_hex(b)});
        }
        manifest = manifest_text(stamp, records);
    }
    bool holds(const std::string& text) const { return manifest_current(text, stamp, dir, files); }
};

TEST(PageManifest, HoldsForTheOutputsItWasWrittenFor) {
    const Folder f;
    EXPECT_TRUE(f.holds(f.manifest));
}

TEST(PageManifest, NoPartOfItHolds) {
    const Folder f;
    // n stops one short of the full size, so the cases run from the empty text to a manifest
    // lacking just its last byte.
    for (size_t n = 0; n < f.manifest.size(); ++n)
        EXPECT_FALSE(f.holds(f.manifest.substr(0, n))) << n << " bytes";
}

TEST(PageManifest, NoByteOfItChanged) {
    const Folder f;
    for (size_t at = 0; at < f.manifest.size(); ++at) {
        std::string damaged = f.manifest;
        // An x becomes y, since writing x over x would change nothing and the manifest would
        // rightly hold.
        damaged[at] = damaged[at] == 'x' ? 'y' : 'x';
        EXPECT_FALSE(f.holds(damaged)) << "byte " << at;
    }
}

TEST(PageManifest, NotForAnotherInputPageOrSettings) {
    const Folder f;
    // Each stamp differs from the folder's in one field, so no other difference can explain the
    // refusal. The time is off by one nanosecond, which a double would lose: near 1.7e18
    // neighbouring doubles lie 256 apart.
    const std::vector<PageStamp> others{
        {"in/q.png", 0, 1234, f.stamp.mtime_ns, f.stamp.settings},
        {"in/p.png", 1, 1234, f.stamp.mtime_ns, f.stamp.settings},
        {"in/p.png", 0, 1235, f.stamp.mtime_ns, f.stamp.settings},
        {"in/p.png", 0, 1234, f.stamp.mtime_ns + 1, f.stamp.settings},
        {"in/p.png", 0, 1234, f.stamp.mtime_ns, "00112233aabbccde"}};
    for (const PageStamp& s : others)
        EXPECT_FALSE(manifest_current(f.manifest, s, f.dir, f.files)) << s.input << " " << s.page;
}

TEST(PageManifest, NotOnceAnOutputIsChangedOrGone) {
    {
        const Folder f;
        // With the size unchanged, only the digest can tell.
        write_file(f.dir + "/p.tsv", "page\tblock\n1\t2\n");  // same size, other bytes
        EXPECT_FALSE(f.holds(f.manifest));
    }
    {
        const Folder f;
        std::filesystem::remove(f.dir + "/p.txt");
        EXPECT_FALSE(f.holds(f.manifest));
    }
    {
        // The list asked for must match the records exactly: one file more is refused, and so is
        // one fewer, though p.txt itself is unchanged.
        const Folder f;  // a format more asked for than it records
        EXPECT_FALSE(manifest_current(f.manifest, f.stamp, f.dir,
                                      std::vector<std::string>{"p.txt", "p.tsv", "p.hocr"}));
        EXPECT_FALSE(
            manifest_current(f.manifest, f.stamp, f.dir, std::vector<std::string>{"p.txt"}));
    }
}

}  // namespace
}  // namespace match
