#pragma once

// A placeholder the application core keeps for a companion-device link that does not exist.
class WatchConnectivityService final { };
