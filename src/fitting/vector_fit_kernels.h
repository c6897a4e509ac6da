// The fit's epochs as vector kernels, one per instruction set, each in its
// own translation unit built for that set. A kernel sees one fit as plain
// arrays: weights split into x and y lanes (each the exact double of its
// stored float), the grid positions, the samples, their search windows and
// the whole presentation order of the 50 epochs, drawn beforehand. Lanes
// come in blocks of 8; the padding lanes lie outside every window and
// square. The kernel builds each sample's window mask (one byte a block),
// then per presentation takes the first nearest of the masked lanes and
// moves every lane of the winner's square, with the reference's operations
// in their order on every lane, so the bits are those of the scalar fit.
// A search visits only the blocks that hold a candidate, listed with their
// lane bits; a move visits the blocks of the square (AVX2: every block),
// with the square's bits of each, from tables of the template's index.
// Given up to four fits (of one frame: the same samples and epochs), it
// runs their presentations side by side, so that one fit's chain of
// dependent steps fills the others' waits.
//
// Only plain data crosses into these units: nothing inline from a shared
// header is compiled with wider instructions than the rest of the program.
#pragma once

#include <cstdint>

namespace match {

inline constexpr int kLaneBlock = 8;
// A far grid coordinate for the padding lanes: beyond every window and square.
inline constexpr double kOutsideGrid = 1.0e9;

// Most update squares touch one or two blocks: such a square is also kept
// as those blocks with their member bits, so that a move visits two blocks
// instead of all. A square touching fewer names the spare block (the one
// after the template's last, which no search visits) with no bits; one
// touching more is marked wide and moved by its per-block bits. The block
// after the spare one is never written: the AVX-512 search pads its lists
// with it.
struct SquareBlockPair {
    uint8_t block[2];
    uint8_t bits[2];
};
inline constexpr uint8_t kWideSquare = 0xFF;

struct VectorFitView {
    double* wx;  // per lane, moved in place
    double* wy;
    const double* px;  // per lane: the grid position
    const double* py;
    double* dist;      // scratch, one lane per lane
    const double* sx;  // per sample
    const double* sy;
    const int32_t* window;  // per sample: i1, i2, j1, j2
    // Built by the kernel: per sample, the blocks holding candidates as
    // (block << 8 | candidate bits), blocks ascending, `blocks` places each.
    uint16_t* window_blocks;
    int16_t* window_count;
    // The template's update squares in the same form (see template_index.h).
    const uint8_t* square_masks;          // per centre, half-width and block: member bits
    const SquareBlockPair* square_pairs;  // per centre and half-width
    int32_t square_stride;
    int32_t origin;             // the centre of a presentation without a winner
    const int16_t* order;       // epochs x samples presentations
    const int16_t* half_width;  // per epoch
    const double* alpha;        // per epoch
    int32_t blocks;             // lanes / kLaneBlock
    int32_t samples;
    int32_t epochs;
};

// count is 1 to 4; the fits share samples and epochs.
void vector_fit_avx2(const VectorFitView* fits, int count);
void vector_fit_avx512(const VectorFitView* fits, int count);

}  // namespace match
