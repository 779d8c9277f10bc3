#pragma once

// True when the process runs inside a design-time preview host ("XCODE_RUNNING_FOR_PREVIEWS" or
// "XCODE_RUNNING_FOR_PLAYGROUNDS" equal to "1"). Such a host gets no store, no monitoring, no crash
// reporting, no update checks and no tray icon. Read afresh on every call; safe from any thread.
bool isRunningForPreviews();
