#pragma once

// The vector forms behind byte_map.h, for its dispatch only. Each does the whole row.

#include "enhance/balance/byte_map.h"

namespace orvantix::enhance {

void mapBytesAvx512(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const ByteMap& map);
void mapChannelAvx512(std::uint8_t* row, std::size_t pixels, std::size_t channel, const ByteMap& map);

}  // namespace orvantix::enhance
