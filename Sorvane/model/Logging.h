#pragma once

#include <QLoggingCategory>

// The two log categories of the program. Never log a secret, an e-mail address or a message body.
Q_DECLARE_LOGGING_CATEGORY(lcPersistence)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
