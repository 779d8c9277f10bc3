// Installs the crash handler for the folder given as its argument, then raises SIGSEGV. The crash
// reporting tests read the report it leaves behind.
#include "platform/CrashReporter.h"

#include <QString>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    CrashReportOptions options;
    options.releaseName = QStringLiteral("sorvane@1.0.0+1");
    options.environment = QStringLiteral("production");
    if (!CrashReporter::installHandler(QString::fromLocal8Bit(argv[1]), options))
        return 1;
    std::fputs("armed\n", stdout);
    std::fflush(stdout);
    std::raise(SIGSEGV);
    return 0;
}
