/*
 * Answers whether either of two preview-host environment variables is exactly "1", reading both
 * afresh on every call.
 */
#include "services/PreviewHost.h"

#include <QByteArray>
#include <QtGlobal>

bool isRunningForPreviews()
{
    // Exact comparison: "true", " 1" or "01" do not count.
    for (const char* name : { "XCODE_RUNNING_FOR_PREVIEWS", "XCODE_RUNNING_FOR_PLAYGROUNDS" }) {
        if (qEnvironmentVariableIsSet(name) && qgetenv(name) == QByteArrayLiteral("1"))
            return true;
    }
    return false;
}
