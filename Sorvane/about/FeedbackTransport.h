#pragma once

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <optional>

// Carries one feedback request to the endpoint. The real implementation posts over HTTPS
// (Sorvane/platform/); tests use a fake.
class FeedbackTransport {
public:
    // The HTTP status of the answer, or none when no HTTP answer came (refused, timed out, refused
    // as insecure, cancelled).
    using Completion = std::function<void(std::optional<int> httpStatus)>;

    virtual ~FeedbackTransport() = default;

    // Posts jsonBody with the JSON content type. The completion runs once, later, on the main thread.
    virtual void post(const QUrl& endpoint, const QByteArray& jsonBody, Completion completion) = 0;
};
