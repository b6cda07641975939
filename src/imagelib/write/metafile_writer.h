#pragma once

#include "convert/image_view.h"
#include "write/destination.h"

namespace orvantix::imagelib {

/// Writes RGB pixels as a metafile holding one 24-bit BI_RGB bottom-up DIB that fills the
/// frame, at 96 pixels per inch.
///
/// enhanced: an EMF of three records: EMR_HEADER (108 bytes: bounds 0,0,w-1,h-1 in pixels,
/// frame in 0.01 mm, reference device = the picture's size in pixels and in millimetres at 96
/// per inch, 3 records, 1 handle, the file size), EMR_STRETCHDIBITS (bounds as above; destination
/// 0,0,w,h; source 0,0,w,h; DIB_RGB_COLORS; SRCCOPY; the 40-byte header at offset 80 of the
/// record and the rows at offset 120) and EMR_EOF.
///
/// Otherwise: a placeable WMF: the 22-byte Aldus header (bounding box 0,0,w,h, 96 units per
/// inch), the 18-byte header, META_SETWINDOWORG 0,0, META_SETWINDOWEXT w,h, META_STRETCHDIB
/// (SRCCOPY, DIB_RGB_COLORS, source and destination 0,0,w,h, then the 40-byte header and the
/// rows) and META_EOF. A WMF holds at most 32767 pixels a side.
///
/// Returns false with the reason recorded.
bool writeMetafile(IflDest& dest, const ImageView& rgb, bool enhanced);

}  // namespace orvantix::imagelib
