#pragma once

namespace citydrive {

/// Kilometres per hour in one metre per second: speeds are set and shown in km/h, bodies move in m/s.
inline constexpr float kKmhPerMps = 3.6f;

}  // namespace citydrive
