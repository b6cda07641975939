#pragma once

namespace orvantix::enhance {

/// Auto noise reduction holds a byte v as (v / 255) x sqrt(1500): the square of a difference of
/// d levels is then 1500 x (d / 255)^2.
inline constexpr float kAutoRangeScale = 38.72983f;
/// Manual noise reduction uses sqrt(500), which smooths across larger differences.
inline constexpr float kManualRangeScale = 22.36068f;
/// Spatial weights of the auto filter by ring max(|dx|, |dy|): exp(-r^2 / 8), as written
/// decimals rounded to single precision.
inline constexpr float kAutoRingWeights[4] = {1.0f, 0.8824969f, 0.6065307f, 0.3246525f};
/// The filters look 3 pixels each way; the frame of that width is never filtered.
inline constexpr int kFilterRadius = 3;

}  // namespace orvantix::enhance
