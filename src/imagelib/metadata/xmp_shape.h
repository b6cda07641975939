#pragma once

#include <string>
#include <string_view>

namespace orvantix::imagelib {

/// Why the XMP `packet` is beyond the bounds of metadata_limits.h (its size, elements and
/// attributes, namespaces, nesting, or a document type declaration, which no XMP writer puts
/// in a packet and whose entities could expand it); empty when it is within them. Looks at
/// each byte once without building anything, so it is cheap whatever the packet holds.
std::string xmpBeyondBounds(std::string_view packet);

}  // namespace orvantix::imagelib
