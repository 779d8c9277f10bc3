#pragma once

#include <QString>
#include <optional>

class CrashReportingClient;
struct CrashReportOptions;

// The version strings a release name is made of; a missing one reads as "0".
struct BundleVersion {
    std::optional<QString> shortVersion;
    std::optional<QString> buildVersion;

    // This build's version and build number; an empty build setting counts as missing.
    static BundleVersion main();
};

// Starting crash reporting once per launch. The address comes from the environment variable
// SORVANE_CRASH_REPORT_URL (when set and not empty), else from the build configuration; without an
// address the client is never started and nothing is written or sent.
class CrashReporting {
public:
    static constexpr const char* addressVariable = "SORVANE_CRASH_REPORT_URL";

    // Does nothing in a preview host or without an address.
    static void start(CrashReportingClient& client);

    static std::optional<QString> reportAddress();
    // Same rule as reportAddress(), with the configured value passed in.
    static std::optional<QString> reportAddress(const std::optional<QString>& configuredAddress);
    static QString releaseName(const BundleVersion& bundle);
    static void configure(CrashReportOptions& options, const QString& address);
};
