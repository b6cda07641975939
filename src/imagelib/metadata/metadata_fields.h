#pragma once

#include "metadata/metadata_set.h"

#include <string>

namespace orvantix::imagelib {

/// The text of one IFL_FIELD_ of `metadata` as a person reads it; empty when the file does
/// not say.
std::string metadataField(const IflMetadata& metadata, int field);

/// True for the IFL_FIELD_ codes.
bool isMetadataField(int field);

}  // namespace orvantix::imagelib
