/*
 * Header-only environment override. The constructor saves whether the variable was set and its old
 * value, then sets or unsets it. The destructor restores the old value or unsets the variable
 * again.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets (or, with no value, unsets) one environment variable for the life of the object.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const char* value)
        : m_name(name)
        , m_hadPrevious(qEnvironmentVariableIsSet(name))
        , m_previous(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironmentVariable()
    {
        // A variable that was set to an empty value comes back set and empty, not unset.
        if (m_hadPrevious)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    // Only the pointer is kept, so the name's storage must outlive this object.
    const char* m_name;
    bool m_hadPrevious;
    QByteArray m_previous;
};
