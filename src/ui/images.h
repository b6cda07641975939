#pragma once

#include <QIcon>

namespace orvantix::ui {

/// Registers the compiled-in images; call before the first toolbarImage() or programIcon().
void registerImages();

/// The toolbar image with the 0-based strip index `image` (1 Previous ... 28 Rotate Selection),
/// 16 x 15 pixels with a 32 x 30 version for high-density screens. An index outside 1 to 28
/// gives an empty icon.
QIcon toolbarImage(int image);

/// The program's icon (16, 32, 48 and 64 pixels), shown on the main window.
QIcon programIcon();

/// Size of one toolbar image in device-independent pixels.
inline constexpr QSize kToolbarImageSize{16, 15};

}  // namespace orvantix::ui
