// The dealing process's pass over the frames file stops as the serial run
// does: at a read that fails (never taken for the file's end) and at a stop
// signal, however long the stretch of frames without ink it is crossing.
#include <gtest/gtest.h>

#if __has_include("cluster/frame_pass.h")
#include <signal.h>

#include <cstdio>
#include <string>

#include "cluster/frame_pass.h"
#include "common/fixture_files.h"
#include "platform/interruption.h"
#include "state/variant.h"

namespace match {
namespace {

using namespace match::testing;

const FrameGeometry kGeo{16, 16, 2};
const std::vector<TemplateRecord> kRecords = {{4, {{0, 0}, {0, 10}, {10, 0}, {10, 10}}}};

TEST(FramePass, AReadErrorEndsThePassWithTheSerialMessage) {
    std::FILE* file = std::fopen("/proc/self/mem", "rb");
    ASSERT_NE(file, nullptr);
    FramePass<SingleScale> pass(file, "/proc/self/mem", kGeo, kRecords, FitPath::fast, 1);
    const Chunk chunk = pass.next(0, ChunkLimits{8, 1000000}, false).chunk;
    EXPECT_TRUE(chunk.frames.empty());
    ASSERT_TRUE(pass.stop().has_value());
    EXPECT_EQ(pass.stop()->message, "cannot read frame file /proc/self/mem: Input/output error\n");
    EXPECT_EQ(pass.stop()->end, RunEnd::error);
    std::fclose(file);
}

// Last in this file: the stop flag, once raised, stays raised in the process.
TEST(FramePass, HearsAStopAmongFramesWithoutInk) {
    std::FILE* file = std::fopen("/dev/zero", "rb");
    ASSERT_NE(file, nullptr);
    install_signal_handlers();
    ASSERT_EQ(raise(SIGTERM), 0);
    FramePass<SingleScale> pass(file, "/dev/zero", kGeo, kRecords, FitPath::fast, 1);
    const Chunk chunk = pass.next(0, ChunkLimits{8, 1000000}, false).chunk;
    EXPECT_TRUE(chunk.frames.empty());
    ASSERT_TRUE(pass.stop().has_value());
    EXPECT_EQ(pass.stop()->end, RunEnd::abort);
    EXPECT_EQ(pass.stop()->status, 255);
    remove_signal_handlers();
    std::fclose(file);
}

}  // namespace
}  // namespace match
#endif
