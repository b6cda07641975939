#pragma once

#include <lcms2.h>

namespace orvantix::ui {

/// True when the colour tables of `profile` (its AToB and DToB pipelines) are ones the display
/// can use: a bounded number of processing elements, grids of a bounded number of points, and
/// few enough calculations per colour that LittleCMS builds the transform without a long wait.
/// Only the tables are read; no transform is built.
bool tablesFitForDisplay(cmsHPROFILE profile);

/// True unless `transform` (8-bit BGRA in and out) gives one and the same colour for a set of
/// clearly different colours: such a transform would show every picture as one flat colour.
bool keepsColoursApart(cmsHTRANSFORM transform);

}  // namespace orvantix::ui
