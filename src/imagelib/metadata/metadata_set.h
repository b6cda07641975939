#pragma once

#include <exiv2/exif.hpp>
#include <exiv2/iptc.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <cstdint>
#include <string>
#include <vector>

/// What a picture file carries besides its pixels (the IflMetadata handle of ifl.h): the parts
/// that could be read, already checked, and the reasons for the parts that were dropped.
struct IflMetadata {
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;
    /// An ICC profile of RGB colours that LittleCMS accepts; empty when there is none.
    std::vector<uint8_t> profile;
    std::string profileDescription;
    /// One line per part left out and why ("EXIF: ..."); empty when nothing was.
    std::string dropped;
};

namespace orvantix::imagelib {

/// The IFL_METADATA_ parts `metadata` holds.
int metadataParts(const IflMetadata& metadata);

/// Adds a line to `dropped` (a text of lines, as IflMetadata::dropped); line breaks inside
/// `line` are written as a backslash and n (or r), so it stays one line.
void noteDropped(std::string& dropped, const std::string& line);

}  // namespace orvantix::imagelib
