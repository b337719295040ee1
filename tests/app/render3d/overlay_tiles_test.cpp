// Finding the painted parts of the 2D layer's picture.
#include "app/render3d/overlay_tiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace citydrive::testing {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// SDL zeroes the pixels of a new surface, so the picture starts clear. The format is four bytes a
// pixel, which Paint and AllClear rely on. A failed creation gives null, which the tests check
// before use.
Surface ClearPicture(int width, int height) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                   SDL_FreeSurface);
}

// Rows are stepped by pitch, in bytes, as SDL may pad them. Nothing checks the bounds, so x and y
// must lie inside the picture. Passing 0 as the pixel wipes it again.
void Paint(SDL_Surface& surface, int x, int y, uint32_t pixel = 0x80402010u) {
    *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) + y * surface.pitch + x * 4) = pixel;
}

// Compares all 32 bits, so a pixel with colour left but no alpha is not clear.
bool AllClear(const SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y)
        for (int x = 0; x < surface.w; ++x)
            if (reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                                  y * surface.pitch)[x])
                return false;
    return true;
}

TEST(OverlayTiles, RunsCoverEveryPaintedPixelAndNeighbouringTilesJoin) {
    constexpr int kTile = OverlayTiles::kTile;
    const Surface picture = ClearPicture(3 * kTile + 10, 2 * kTile + 5);  // edge tiles are partial
    ASSERT_TRUE(picture);
    OverlayTiles tiles;
    tiles.Resize(picture->w, picture->h);
    ASSERT_EQ(tiles.runs().size(), 3u) << "a new picture counts as painted all over, row by row";

    Paint(*picture, 5, 5);                          // tile (0, 0)
    Paint(*picture, kTile + 63, 0);                 // tile (1, 0), beside it
    Paint(*picture, 3 * kTile + 9, 2 * kTile + 4);  // the last pixel, in the partial corner tile
    tiles.Find(*picture);
    // Three painted pixels give two runs, as the first two lie in tiles side by side.
    ASSERT_EQ(tiles.runs().size(), 2u);
    const OverlayTiles::Run top = tiles.runs()[0], corner = tiles.runs()[1];
    EXPECT_EQ(top.x, 0);
    EXPECT_EQ(top.y, 0);
    EXPECT_EQ(top.width, 2 * kTile);
    EXPECT_EQ(top.height, kTile);
    EXPECT_EQ(corner.x, 3 * kTile);
    EXPECT_EQ(corner.y, 2 * kTile);
    // The run is cut to the picture's edge: the corner tile has only 10 by 5 pixels.
    EXPECT_EQ(corner.width, 10);
    EXPECT_EQ(corner.height, 5);

    tiles.ClearPainted(*picture);
    EXPECT_TRUE(AllClear(*picture));
    tiles.Find(*picture);
    EXPECT_TRUE(tiles.runs().empty()) << "a clear picture has nothing to hand over";
}

TEST(OverlayTiles, OnlyRunsThatDifferFromThePicturePresentedLastAreChanged) {
    constexpr int kTile = OverlayTiles::kTile;
    const Surface picture = ClearPicture(4 * kTile, 2 * kTile);
    ASSERT_TRUE(picture);
    OverlayTiles tiles;
    tiles.Resize(picture->w, picture->h);
    // Gives the flags in run order, which goes row by row: tile (0, 0) comes before tile (3, 1).
    const auto changed = [&] {
        std::vector<bool> out;
        for (const OverlayTiles::Run& run : tiles.runs()) out.push_back(run.changed);
        return out;
    };
    Paint(*picture, 5, 5);                  // tile (0, 0)
    Paint(*picture, 3 * kTile, kTile + 1);  // tile (3, 1)
    tiles.Find(*picture);
    EXPECT_EQ(changed(), (std::vector<bool>{true, true})) << "nothing presented yet";
    tiles.NotePresented();
    tiles.Find(*picture);
    EXPECT_EQ(changed(), (std::vector<bool>{false, false})) << "the same picture again";
    tiles.NotePresented();
    // Lands in a tile that is painted already, so the runs stay where they are and only the
    // content differs.
    Paint(*picture, 3 * kTile + 2, kTile + 1, 0xff0000ffu);
    tiles.Find(*picture);
    EXPECT_EQ(changed(), (std::vector<bool>{false, true})) << "one pixel more in the second";
    // No pixel changed, yet both runs are flagged: the find before was never noted as presented,
    // so there is nothing known to compare with.
    tiles.Find(*picture);
    EXPECT_EQ(changed(), (std::vector<bool>{true, true})) << "the last find was not presented";
    tiles.NotePresented();

    // A tile that went clear and is painted again as before has to be handed over again.
    Paint(*picture, 5, 5, 0);
    tiles.Find(*picture);
    ASSERT_EQ(tiles.runs().size(), 1u);
    // The picture noted now has tile (0, 0) clear, so its earlier content must no longer count as
    // shown.
    tiles.NotePresented();
    Paint(*picture, 5, 5);
    tiles.Find(*picture);
    EXPECT_EQ(changed(), (std::vector<bool>{true, false}));
    tiles.NotePresented();
    // The size is the same and the pixels stay, but what was presented is forgotten.
    tiles.Resize(picture->w, picture->h);
    tiles.Find(*picture);
    EXPECT_EQ(changed(), (std::vector<bool>{true, true})) << "a new picture size starts afresh";

    // Nothing painted since the last find: the same runs, to be handed over only if they were not yet.
    tiles.KeepRuns();
    // KeepRuns stands in for Find here, and the runs keep their flags until NotePresented is
    // called.
    EXPECT_EQ(changed(), (std::vector<bool>{true, true}));
    tiles.NotePresented();
    tiles.KeepRuns();
    EXPECT_EQ(changed(), (std::vector<bool>{false, false}));
    // Unchanged runs stay in the list; only their flags drop.
    ASSERT_EQ(tiles.runs().size(), 2u);
}

}  // namespace
}  // namespace citydrive::testing
