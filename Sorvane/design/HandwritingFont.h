#pragma once

#include <QFont>
#include <optional>

// The handwriting face "Caveat-Medium" shipped in the resources (:/fonts/Caveat-Medium.ttf).
namespace HandwritingFont {

inline constexpr const char* resourcePath = ":/fonts/Caveat-Medium.ttf";

// Registers the font for this process the first time; later calls do nothing, and a missing or
// broken font file is not retried or reported. Main thread only.
void registerIfNeeded();

// Whether the registration succeeded.
bool isAvailable();

// The handwriting font at a point size, registered first when needed. Falls back to the default
// family when the font could not be registered.
QFont handwriting(double pointSize);

// The handwriting font at a pixel size; none when it could not be registered, so that the caller
// can measure with its own fallback.
std::optional<QFont> font(double pixelSize);

}
