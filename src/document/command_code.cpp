/*
 * Compares the code with the five geometry codes in command_codes.
 */
#include "document/command_code.h"

namespace orvantix {

bool CommandCode::isGeometry() const {
    using namespace command_codes;
    return *this == kCrop || *this == kFrameCrop || *this == kResize || *this == kRotateLeft ||
           *this == kRotateRight;
}

}  // namespace orvantix
