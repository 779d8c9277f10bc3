/*
 * Defines the persistence and session logging categories with their names.
 */
#include "model/Logging.h"

Q_LOGGING_CATEGORY(lcPersistence, "com.sorvane.app.Persistence")
Q_LOGGING_CATEGORY(lcSession, "com.sorvane.app.Session")
