#pragma once

#include "about/AppVersionInfo.h"
#include "about/SheetContent.h"

#include <QPointer>
#include <QUrl>

class FeedbackTransport;
class InteractiveButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class WrappingText;

// The feedback form: a message, an optional e-mail address for a reply, and Send. It posts one
// JSON request with the app and system versions and shows the answer: "Sending…", a failure line
// under the fields (the text stays as typed), or a thank-you face in place of the fields after a
// 2xx answer. It keeps its text only while it exists and never logs it.
class FeedbackSheet final : public SheetContent {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 440;

    enum class Status { idle, sending, sent, failed };

    // Posts through the transport to the endpoint (the build's feedback address unless given).
    explicit FeedbackSheet(FeedbackTransport* transport, QWidget* parent = nullptr);

    static QString failureText();

    void setEndpoint(const QUrl& endpoint) { m_endpoint = endpoint; }
    void setVersionInfo(const AppVersionInfo& version) { m_version = version; }

    Status status() const { return m_status; }
    // The trimmed message is not empty and nothing is in flight.
    bool canSend() const;
    void send();

    QString message() const;
    void setMessage(const QString& message);
    QString email() const;
    void setEmail(const QString& email);

    QPlainTextEdit* messageEditor() const { return m_messageEditor; }
    QLineEdit* emailField() const { return m_emailField; }
    InteractiveButton* sendButton() const { return m_sendButton; }
    InteractiveButton* closeButton() const { return m_closeButton; }
    InteractiveButton* doneButton() const { return m_doneButton; }
    // The failure line, shown only after a failed post.
    WrappingText* failureLine() const { return m_failureLine; }

signals:
    // The form changed face or gained or lost its failure line: its height may have changed.
    void statusChanged(FeedbackSheet::Status status);

private:
    void finish(std::optional<int> httpStatus);
    void setStatus(Status status);
    void refresh();

    FeedbackTransport* m_transport { nullptr };
    QUrl m_endpoint;
    AppVersionInfo m_version;
    Status m_status { Status::idle };

    WrappingText* m_prompt { nullptr };
    QWidget* m_entryForm { nullptr };
    QWidget* m_sentFace { nullptr };
    QWidget* m_editorFrame { nullptr };
    QWidget* m_emailFrame { nullptr };
    QPlainTextEdit* m_messageEditor { nullptr };
    QLineEdit* m_emailField { nullptr };
    WrappingText* m_failureLine { nullptr };
    InteractiveButton* m_sendButton { nullptr };
    QLabel* m_sendLabel { nullptr };
    QWidget* m_spinner { nullptr };
    InteractiveButton* m_closeButton { nullptr };
    InteractiveButton* m_doneButton { nullptr };
};
