// The libFuzzer entry point every target defines; replay_main.cpp calls it for plain builds.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace orvantix::fuzz {

/// Keeps pictures small so a fuzzer explores parsing instead of filling huge canvases.
inline constexpr int64_t kFuzzMaxPixels = int64_t{1} << 22;

}  // namespace orvantix::fuzz
