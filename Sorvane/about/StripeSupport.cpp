/*
 * Holds the fixed table of three donation options, built once on the first call. Their checkout
 * links come from build configuration strings. accessibleLabel joins title and price for screen
 * readers.
 */
#include "about/StripeSupport.h"

#include "BuildConfig.h"

namespace StripeSupport {

QString Option::accessibleLabel() const
{
    // For example, title "Coffee" and price "$5" give "Coffee, $5".
    return title + QStringLiteral(", ") + priceLabel;
}

const QList<Option>& options()
{
    // A function-local static is initialised once, and thread-safely under C++11 and later. Every
    // caller gets a reference to the same list, in the order shown.
    static const QList<Option> table {
        { QStringLiteral("coffee"), QStringLiteral("\u2615"), QStringLiteral("$5"), QStringLiteral("Coffee"),
            QStringLiteral("A small thank you."), QUrl(QString::fromUtf8(BuildConfig::checkoutCoffeeUrl)), false },
        { QStringLiteral("slow-afternoon"), QStringLiteral("\U0001F33F"), QStringLiteral("$10"),
            QStringLiteral("Slow afternoon"), QStringLiteral("Help me spend a little more time on Sorvane."),
            QUrl(QString::fromUtf8(BuildConfig::checkoutAfternoonUrl)), true },
        { QStringLiteral("keep-going"), QStringLiteral("\u2661"), QStringLiteral("$20"),
            QStringLiteral("Keep Sorvane going"), QStringLiteral("Support future updates and improvements."),
            QUrl(QString::fromUtf8(BuildConfig::checkoutKeepGoingUrl)), false },
    };
    return table;
}

}
