#pragma once

#include <QIcon>

namespace orvantix::ui {

/// Registers the compiled-in toolbar images; call once before the first toolbarImage().
void registerToolbarImages();

/// The toolbar image with the 0-based strip index `image` (1 Previous ... 28 Rotate Selection),
/// 16 x 15 pixels with a 32 x 30 version for high-density screens. An index outside 1 to 28
/// gives an empty icon.
QIcon toolbarImage(int image);

/// Size of one toolbar image in device-independent pixels.
inline constexpr QSize kToolbarImageSize{16, 15};

}  // namespace orvantix::ui
