#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The donation amounts offered on the About page, each with its hosted checkout page.
namespace StripeSupport {

struct Option {
    QString id;
    QString emoji;
    QString priceLabel;
    QString title;
    QString subtitle;
    QUrl checkoutURL;
    bool isRecommended { false };

    // "Coffee, $5": what a screen reader says for the row.
    QString accessibleLabel() const;
};

// Coffee ($5), Slow afternoon ($10, recommended), Keep Sorvane going ($20), in that order.
const QList<Option>& options();

}
