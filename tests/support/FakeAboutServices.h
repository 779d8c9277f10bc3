#pragma once

#include "about/FeedbackTransport.h"
#include "about/UrlOpening.h"

#include <QList>
#include <vector>

// Records each feedback post; the test answers it when it likes.
class FakeFeedbackTransport final : public FeedbackTransport {
public:
    struct Post {
        QUrl endpoint;
        QByteArray body;
        Completion completion;
    };

    void post(const QUrl& endpoint, const QByteArray& jsonBody, Completion completion) override
    {
        posts.push_back({ endpoint, jsonBody, std::move(completion) });
    }

    // Answers the latest post with an HTTP status, or with none (no answer came).
    void answer(std::optional<int> httpStatus)
    {
        if (!posts.empty() && posts.back().completion)
            std::exchange(posts.back().completion, nullptr)(httpStatus);
    }

    std::vector<Post> posts;
};

// Remembers every page it was asked to open.
class FakeUrlOpener final : public UrlOpening {
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return succeeds;
    }

    QList<QUrl> opened;
    bool succeeds { true };
};
