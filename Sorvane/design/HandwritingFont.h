#pragma once

#include <QFont>

// The handwriting face "Caveat-Medium" shipped in the resources (:/fonts/Caveat-Medium.ttf).
namespace HandwritingFont {

// Registers the font for this process the first time; later calls do nothing, and a missing or
// broken font file is not retried.
void registerIfNeeded();

// The handwriting font at a point size, registered first when needed. Falls back to the default
// family when the font could not be registered.
QFont handwriting(double pointSize);

}
