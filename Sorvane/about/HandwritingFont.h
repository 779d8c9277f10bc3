#pragma once

#include <QFont>
#include <QString>
#include <optional>

// The handwriting face "Caveat-Medium", shipped as :/fonts/Caveat-Medium.ttf and registered with
// the process's font database once. A missing or unreadable file is not retried or reported:
// callers fall back to the system font.
namespace HandwritingFont {

inline constexpr const char* resourcePath = ":/fonts/Caveat-Medium.ttf";

// Registers the font the first time it is called; later calls do nothing. Main thread only.
void registerIfNeeded();
// Whether the registration succeeded.
bool isAvailable();
// The handwriting font at a pixel size; none when it is not available.
std::optional<QFont> font(double pixelSize);

}
