#pragma once

class QDir;

// The mood backdrops, hover icons, marks, illustrations, app icons and popover scroll containers,
// each written at 1x and 2x into folder. Returns false when a file cannot be written.
bool saveVisual2Gallery(const QDir& folder);
