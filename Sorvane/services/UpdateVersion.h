#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A release version as the update feed and the build spell it: dot-separated decimal numbers with an
// optional pre-release suffix after a hyphen, e.g. "1.2", "1.2.0", "2.0.0-beta.3".
//
// Ordering: numbers compare numerically, component by component, a missing trailing component counting
// as 0 ("1.2" == "1.2.0" < "1.10"). A pre-release ranks below the same version without a suffix
// ("1.2.0-rc.1" < "1.2.0"); two suffixes compare identifier by identifier, numeric identifiers
// numerically and below alphanumeric ones, alphanumeric ones in ASCII order, and a suffix that is a
// prefix of the other ranks lower ("beta" < "beta.2" < "beta.10" < "rc.1").
class UpdateVersion {
public:
    // None for anything else, including empty text, leading "v", spaces and "+metadata".
    static std::optional<UpdateVersion> parse(const QString& text);

    // Negative, zero or positive as `a` is older than, equal to or newer than `b`.
    static int compare(const UpdateVersion& a, const UpdateVersion& b);
    // Same on text; text that does not parse ranks below every valid version.
    static int compare(const QString& a, const QString& b);

    bool operator==(const UpdateVersion& other) const { return compare(*this, other) == 0; }
    bool operator<(const UpdateVersion& other) const { return compare(*this, other) < 0; }

private:
    std::vector<quint64> m_components;
    QStringList m_preRelease;
};
