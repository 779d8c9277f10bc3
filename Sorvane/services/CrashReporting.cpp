/*
 * Decides whether crash reporting starts and with which options. start() skips preview hosts and
 * runs without an address, takes the address from the environment before the build setting, fills
 * the options through configure() and hands them to the client. The release name is built from
 * this build's version strings, each falling back to "0".
 */
#include "services/CrashReporting.h"

#include "BuildConfig.h"
#include "services/CrashReportingClient.h"
#include "services/PreviewHost.h"

namespace {

// An empty build setting becomes none, so releaseName() puts "0" in its place.
std::optional<QString> nonEmpty(const char* text)
{
    const QString value = QString::fromUtf8(text);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

}

BundleVersion BundleVersion::main()
{
    return BundleVersion { nonEmpty(BuildConfig::shortVersion), nonEmpty(BuildConfig::buildNumber) };
}

void CrashReporting::start(CrashReportingClient& client)
{
    if (isRunningForPreviews())
        return;
    const std::optional<QString> address = reportAddress();
    if (!address || address->isEmpty())
        return;
    CrashReportOptions options;
    configure(options, *address);
    client.start(options);
}

std::optional<QString> CrashReporting::reportAddress()
{
    // The build setting is always a string; an empty one stands for "not configured" and start()
    // treats it so.
    return reportAddress(QString::fromUtf8(BuildConfig::crashReportUrl));
}

std::optional<QString> CrashReporting::reportAddress(const std::optional<QString>& configuredAddress)
{
    // An unset variable and one set to an empty string both read as empty here, so either falls
    // through to the configured value.
    const QString fromEnvironment = qEnvironmentVariable(addressVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return configuredAddress;
}

QString CrashReporting::releaseName(const BundleVersion& bundle)
{
    return QStringLiteral("sorvane@") + bundle.shortVersion.value_or(QStringLiteral("0")) + QLatin1Char('+')
        + bundle.buildVersion.value_or(QStringLiteral("0"));
}

void CrashReporting::configure(CrashReportOptions& options, const QString& address)
{
    options.address = address;
    options.releaseName = releaseName(BundleVersion::main());
    options.environment = QStringLiteral("production");
    // These three override the values CrashReportOptions starts with: no session tracking, stack
    // traces attached, and no default personal data.
    options.autoSessionTracking = false;
    options.attachStacktrace = true;
    options.sendDefaultPii = false;
}
