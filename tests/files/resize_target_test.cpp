/*
 * Checks the sizes resizeTarget gives for fitting into a preset or custom rectangle, for scaling
 * by a percent and for unknown choices. Also checks fitToRectangle on large sizes, and
 * resizeMethodCode.
 */
#include "geometry/resize_target.h"

#include <gtest/gtest.h>

namespace orvantix::geometry {
namespace {

TEST(ResizeTargetTest, FitPercentAndCustomRectangleGiveTheStatedSizes) {
    struct Case {
        const char* name;
        PictureSize current;
        SizeChoice choice;
        PictureSize expected;
    };
    // Fitting 2000 x 1000 into 800 x 600 takes the smaller scale: 800/2000 = 0.4 against 600/1000
    // = 0.6, which gives 800 x 400. At 50 percent, 1001 x 999 gives 500.5 and 499.5, rounded to
    // 501 x 500.
    const Case cases[] = {
        {"landscape into 800x600", {2000, 1000}, {1, 2, 0, 0, 100}, {800, 400}},
        {"portrait into 800x600", {1000, 2000}, {1, 2, 0, 0, 100}, {300, 600}},
        {"same aspect", {1600, 1200}, {1, 2, 0, 0, 100}, {800, 600}},
        {"taller than 3:4", {1200, 1600}, {1, 2, 0, 0, 100}, {450, 600}},
        {"small picture is enlarged", {40, 30}, {1, 1, 0, 0, 100}, {1200, 900}},
        {"400x300 preset", {1001, 667}, {1, 3, 0, 0, 100}, {400, 267}},
        {"custom square picture", {1000, 1000}, {1, 4, 600, 400, 100}, {400, 400}},
        {"custom wide rectangle", {1000, 3000}, {1, 4, 600, 400, 100}, {133, 400}},
        {"half of odd sizes rounds halves away from zero", {1001, 999}, {2, 3, 0, 0, 50}, {501, 500}},
        {"percent 100 keeps the size", {37, 11}, {2, 3, 0, 0, 100}, {37, 11}},
        {"1 percent of a small picture has no width", {40, 60}, {2, 3, 0, 0, 1}, {0, 1}},
        {"unknown mode keeps the size", {50, 60}, {0, 3, 0, 0, 10}, {50, 60}},
        {"unknown rectangle keeps the size", {50, 60}, {1, 7, 0, 0, 10}, {50, 60}},
        {"Elephants into 1200x900", {5640, 3172}, {1, 1, 0, 0, 100}, {1200, 675}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureSize target = resizeTarget(c.current, c.choice);
        // Each side is checked on its own, so a failure shows which one is wrong.
        EXPECT_EQ(target.width, c.expected.width);
        EXPECT_EQ(target.height, c.expected.height);
    }
}

TEST(ResizeTargetTest, LargeCustomRectanglesDoNotOverflow) {
    const PictureSize target = fitToRectangle({60000, 30000}, {99999, 99999});
    EXPECT_EQ(target, (PictureSize{99999, 50000}));  // 49999.5 rounds up
}

TEST(ResizeTargetTest, MethodCodes) {
    EXPECT_EQ(resizeMethodCode(1), 18);
    EXPECT_EQ(resizeMethodCode(2), 17);
    // A code of 0 gives the same result as 2.
    EXPECT_EQ(resizeMethodCode(0), 17);
}

}  // namespace
}  // namespace orvantix::geometry
