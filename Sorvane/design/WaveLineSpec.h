#pragma once

#include "design/FocusMood.h"

#include <vector>

// One thin wave line of the mood backdrop. Every mood always yields the same lines: they are drawn
// from a generator seeded per mood.
struct WaveLineSpec {
    int id { 0 };
    double baseYRatio { 0 }; // mean height, fraction of the canvas height from the top
    double amplitudeRatio { 0 }; // swing, fraction of the canvas height
    double wavelengthRatio { 0 }; // fraction of the canvas width
    double phaseSeed { 0 }; // radians, 0 ... 2π
    double opacity { 0 };
    double lineWidth { 0 }; // points
    double drift { 0 }; // wavelengths travelled while the ambient phase goes from 0 to 1

    static std::vector<WaveLineSpec> specs(FocusMood mood);

    // How far toward white the mood lifts its line colour.
    static double lineColorLift(FocusMood mood);
};
