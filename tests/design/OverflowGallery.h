#pragma once

class QDir;

// The components that draw past their layout square, each at its widest frame (beat peak, scale
// 1.25, pulse peak), written at 1x and 2x into folder. Returns false when a file cannot be written.
bool saveOverflowGallery(const QDir& folder);
