#pragma once

// How long work must continue before a focus session activates, how long without activity turns an
// active session idle, and how much idle time ends it. Seconds.
struct SessionTimings {
    double warmup { 180 };
    double idlePause { 60 };
    double idleEnd { 600 };

    friend bool operator==(const SessionTimings&, const SessionTimings&) = default;
};
