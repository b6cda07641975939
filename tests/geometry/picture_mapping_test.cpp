// The one conversion between window pixels and picture pixels: a press names a pixel drawn
// under the pointer, the first and last window pixels reach the picture's edges at any scale,
// and an outline of picture pixels covers exactly the window pixels that name them.
#include "geometry/picture_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace orvantix::geometry {
namespace {

struct Case {
    const char* name;
    std::int32_t width, height;
    Rect drawn;
};

// Full size (centred and scrolled past the window's edge), enlarged, reduced by a little and by
// a lot, one pixel drawn, and shapes that fill either axis.
const Case kCases[] = {
    {"full size, centred", 64, 48, {368, 254, 432, 302}},
    {"full size, scrolled", 2000, 1500, {-700, -420, 1300, 1080}},
    {"enlarged", 10, 7, {100, 40, 737, 486}},
    {"reduced a little", 1200, 900, {71, 30, 736, 529}},
    {"reduced a lot", 2560, 1600, {0, 120, 799, 619}},
    {"drawn one pixel wide", 1000, 20, {5, 30, 6, 50}},
};

TEST(PictureMapping, EveryWindowPixelNamesAPixelDrawnOnItAndBothEdgesAreReached) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const PictureMapping mapping(c.width, c.height, c.drawn);
        const double across = static_cast<double>(c.width) / c.drawn.width();
        std::int32_t previous = 0;
        for (std::int32_t x = c.drawn.left; x < c.drawn.right; ++x) {
            const PicturePoint point = mapping.toPicture({x, c.drawn.top});
            ASSERT_FALSE(point.outside);
            // Window pixel k shows the picture between k * n / d and (k + 1) * n / d.
            const double from = (x - c.drawn.left) * across;
            const double to = (x - c.drawn.left + 1) * across;
            ASSERT_GE(point.column, 1);
            ASSERT_LE(point.column, c.width);
            ASSERT_LT(point.column - 1, to) << x;
            ASSERT_GT(point.column, from) << x;
            ASSERT_GE(point.column, previous);
            previous = point.column;
        }
        EXPECT_EQ(mapping.toPicture({c.drawn.left, c.drawn.top}).column, 1);
        EXPECT_EQ(mapping.toPicture({c.drawn.left, c.drawn.top}).row, 1);
        // One window pixel can name only one of the picture's columns: its first.
        EXPECT_EQ(mapping.toPicture({c.drawn.right - 1, c.drawn.bottom - 1}).column,
                  c.drawn.width() > 1 ? c.width : 1);
        EXPECT_EQ(mapping.toPicture({c.drawn.right - 1, c.drawn.bottom - 1}).row, c.height);
    }
}

TEST(PictureMapping, AtFullSizeEachWindowPixelIsItsOwnPicturePixel) {
    const PictureMapping mapping(64, 48, {368, 254, 432, 302});
    for (std::int32_t column = 1; column <= 64; ++column) {
        const PicturePoint point = mapping.toPicture({367 + column, 254 + column % 48});
        EXPECT_EQ(point.column, column);
        EXPECT_EQ(point.row, column % 48 + 1);
        EXPECT_EQ(mapping.toWindow(column, column % 48 + 1), (Point{367 + column, 254 + column % 48}));
    }
}

TEST(PictureMapping, PointsBesideThePictureTakeTheNearestEdgePixel) {
    const PictureMapping mapping(1200, 900, {71, 30, 736, 529});
    const struct {
        Point window;
        std::int32_t column, row;
    } beside[] = {{{0, 0}, 1, 1}, {{70, 300}, 1, 488}, {{736, 529}, 1200, 900}, {{2000, 10}, 1200, 1}};
    for (const auto& b : beside) {
        const PicturePoint point = mapping.toPicture(b.window);
        EXPECT_TRUE(point.outside);
        EXPECT_EQ(point.column, b.column);
        EXPECT_EQ(point.row, b.row);
    }
}

TEST(PictureMapping, AnOutlineCoversExactlyTheWindowPixelsThatNameItsPixels) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A picture drawn one window pixel wide has no outline of its own for most columns.
        if (c.drawn.width() == 1) continue;
        const PictureMapping mapping(c.width, c.height, c.drawn);
        const InclusiveRect rects[] = {{1, 1, c.width, c.height},
                                       {c.width / 3 + 1, c.height / 4 + 1, c.width / 2 + 1, c.height / 2 + 1},
                                       {c.width, c.height, c.width, c.height}};
        for (const InclusiveRect& rect : rects) {
            const WindowSpan span = mapping.toWindow(rect);
            ASSERT_LE(span.left, span.right);
            // The outline's first and last window pixels name pixels of the rectangle; the
            // pixels just outside it name pixels outside the rectangle (where there is one).
            EXPECT_GE(mapping.toPicture({span.left, span.top}).column, rect.x1);
            EXPECT_LE(mapping.toPicture({span.right, span.bottom}).column, rect.x2);
            if (mapping.toPicture({span.left, span.top}).column == rect.x1 && span.left > c.drawn.left)
                EXPECT_LT(mapping.toPicture({span.left - 1, span.top}).column, rect.x1);
            if (span.right + 1 < c.drawn.right)
                EXPECT_GT(mapping.toPicture({span.right + 1, span.top}).column, rect.x2);
        }
        const WindowSpan whole = mapping.toWindow(InclusiveRect{1, 1, c.width, c.height});
        EXPECT_EQ(whole, (WindowSpan{c.drawn.left, c.drawn.top, c.drawn.right - 1, c.drawn.bottom - 1}));
    }
}

TEST(PictureMapping, NothingDrawnNamesNoPixel) {
    const PictureMapping none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.toPicture({10, 10}).column, 0);
    EXPECT_EQ(none.toWindow(InclusiveRect{1, 1, 5, 5}), WindowSpan{});
}

}  // namespace
}  // namespace orvantix::geometry
