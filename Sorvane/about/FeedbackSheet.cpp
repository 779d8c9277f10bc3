/*
 * Builds the feedback form and runs its send cycle. The constructor stacks a header, a thank-you
 * face and an entry form. refresh derives each control's visibility, enabled state, label and
 * colour from m_status and the message text. It runs on each message edit and on each status
 * change. send makes a payload, moves to sending and posts through the transport. finish maps the
 * HTTP answer to sent or failed, and setStatus refreshes the form, then emits statusChanged.
 */
#include "about/FeedbackSheet.h"

#include "BuildConfig.h"
#include "about/AboutStyle.h"
#include "about/FeedbackPayload.h"
#include "about/FeedbackTransport.h"
#include "about/SheetControls.h"
#include "about/WrappingText.h"
#include "design/Environment.h"
#include "design/Palette.h"
#include "design/PlainInteractiveButtonStyle.h"
#include "design/Shape.h"
#include "design/SymbolCatalog.h"
#include "model/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The dark ink used for the Send label and the spinner, which sit on the accent-coloured button.
QColor ink()
{
    return QColor::fromRgbF(0, 0, 0, 0.85f);
}

QColor errorRed()
{
    return QColor::fromRgbF(1.0f, 0.27f, 0.23f, 0.85f);
}

// A rounded field background that holds one editor.
class FieldFrame final : public QWidget {
public:
    // The editor fills the frame inside the given padding; the frame only paints the rounded card
    // behind it.
    FieldFrame(QWidget* field, QMargins padding)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding);
        layout->addWidget(field);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AboutStyle::paintCard(painter, QRectF(rect()), 12, Palette::glassFill(), Palette::hairline());
    }
};

// The small indeterminate indicator beside "Sending…": a turning arc in ink.
class Spinner final : public QWidget {
public:
    explicit Spinner(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(14, 14);
        // A 16 ms interval gives about 60 repaints a second while the spinner is shown.
        m_timer.setInterval(16);
        connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    }

protected:
    void showEvent(QShowEvent*) override
    {
        // Under Reduce Motion the timer does not start, and the arc stays at whatever angle it was
        // last painted at.
        if (!Environment::reduceMotion(this))
            m_timer.start();
    }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double turn = Environment::timeSource(this).steadySeconds();
        // drawArc takes sixteenths of a degree, and the negative sign turns the arc clockwise once
        // a second. At 0.25 s, −0.25 × 5760 = −1440, and −1440 % 5760 = −1440, so the arc starts
        // at −90°.
        const int start = static_cast<int>(-turn * 360.0 * 16) % (360 * 16);
        painter.setPen(QPen(ink(), 1.8, Qt::SolidLine, Qt::RoundCap));
        // A 270° span leaves a quarter-turn gap. The 1.5 px inset keeps the 1.8 px pen inside the
        // 14 × 14 widget.
        painter.drawArc(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), start, 270 * 16);
    }

private:
    QTimer m_timer;
};

void styleEditor(QWidget* editor, const QFont& font)
{
    editor->setFont(font);
    QPalette palette = editor->palette();
    // A transparent base lets the FieldFrame card show through the editor.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Palette::textPrimary());
    palette.setColor(QPalette::PlaceholderText, Palette::textTertiary());
    palette.setColor(QPalette::Highlight, withOpacity(Palette::accent(), 0.35));
    palette.setColor(QPalette::HighlightedText, Palette::textPrimary());
    editor->setPalette(palette);
}

}

FeedbackSheet::FeedbackSheet(FeedbackTransport* transport, QWidget* parent)
    : SheetContent(parent)
    , m_transport(transport)
    , m_endpoint(QString::fromUtf8(BuildConfig::feedbackUrl))
    , m_version(AppVersionInfo::fromBuild())
{
    QVBoxLayout* stack = makeColumn(sheetWidth);
    const SheetControls::Header header = SheetControls::header(
        L10n::literal("Send feedback"), L10n::literal("What would you like to see improved, or what isn't working?"));
    m_closeButton = header.closeButton;
    m_prompt = header.intro;
    stack->addLayout(header.layout);

    // The sent face.
    m_sentFace = new QWidget;
    auto* sent = new QVBoxLayout(m_sentFace);
    sent->setContentsMargins(0, 0, 0, 0);
    sent->setSpacing(20);
    // Both faces are built up front; refresh shows either the sent face or the entry form, never
    // both.
    sent->addWidget(SheetControls::badge([](QPainter& painter, const QRectF& bounds) {
        SymbolCatalog::paint(painter, QStringLiteral("checkmark"), bounds.adjusted(16, 16, -16, -16), Palette::accent(),
            SymbolWeight::semibold);
    }),
        0, Qt::AlignHCenter);
    auto* sentTexts = new QVBoxLayout;
    sentTexts->setSpacing(6);
    sentTexts->addWidget(SheetControls::label(L10n::literal("Thank you"), AboutStyle::systemFont(14, QFont::DemiBold),
                             Palette::textPrimary()),
        0, Qt::AlignHCenter);
    sentTexts->addWidget(SheetControls::label(L10n::literal("Your feedback was sent."), AboutStyle::systemFont(12),
                             Palette::textSecondary()),
        0, Qt::AlignHCenter);
    sent->addLayout(sentTexts);
    m_doneButton = SheetControls::doneButton();
    sent->addWidget(m_doneButton);
    stack->addWidget(m_sentFace);

    // The entry form.
    m_entryForm = new QWidget;
    auto* form = new QVBoxLayout(m_entryForm);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    m_messageEditor = new QPlainTextEdit;
    m_messageEditor->setFrameShape(QFrame::NoFrame);
    m_messageEditor->viewport()->setAutoFillBackground(false);
    m_messageEditor->setPlaceholderText(L10n::literal("Your feedback…"));
    m_messageEditor->setTabChangesFocus(true);
    m_messageEditor->setAccessibleName(L10n::literal("Your feedback…"));
    styleEditor(m_messageEditor, AboutStyle::systemFont(12.5));
    m_editorFrame = new FieldFrame(m_messageEditor, QMargins(10, 10, 10, 10));
    // The message frame has a fixed height; longer text scrolls inside the editor instead of
    // growing the form.
    m_editorFrame->setFixedHeight(120);
    form->addWidget(m_editorFrame);
    m_emailField = new QLineEdit;
    m_emailField->setFrame(false);
    m_emailField->setPlaceholderText(L10n::literal("Your email (optional, if you'd like a reply)"));
    m_emailField->setAccessibleName(m_emailField->placeholderText());
    styleEditor(m_emailField, AboutStyle::systemFont(12.5));
    m_emailFrame = new FieldFrame(m_emailField, QMargins(12, 8, 12, 8));
    form->addWidget(m_emailFrame);
    m_failureLine = new WrappingText(failureText(), AboutStyle::systemFont(11), errorRed());
    form->addWidget(m_failureLine);

    // The button carries its own layout with the spinner and label centred in it, so refresh can
    // change the label to "Sending…" and show the spinner without rebuilding anything.
    m_sendButton = new InteractiveButton(InteractiveHighlightShape::capsule());
    auto* sendRow = new QHBoxLayout(m_sendButton);
    sendRow->setContentsMargins(0, 9, 0, 9);
    sendRow->setSpacing(8);
    sendRow->addStretch(1);
    m_spinner = new Spinner;
    sendRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_sendLabel = SheetControls::label(L10n::literal("Send"), AboutStyle::systemFont(13, QFont::DemiBold), ink());
    sendRow->addWidget(m_sendLabel);
    sendRow->addStretch(1);
    // The fill is read at paint time, at half opacity while the button is disabled; this is why
    // refresh calls update after setEnabled.
    m_sendButton->setBackgroundPainter([this](QPainter& painter, const QRectF& rect) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Palette::accent(), m_sendButton->isEnabled() ? 1.0 : 0.5));
        painter.drawPath(continuousCapsule(rect));
    });
    form->addWidget(m_sendButton);
    stack->addWidget(m_entryForm);

    // Only the message is watched: canSend depends on the message and the status, and e-mail edits
    // change no control.
    connect(m_messageEditor, &QPlainTextEdit::textChanged, this, &FeedbackSheet::refresh);
    connect(m_sendButton, &QAbstractButton::clicked, this, &FeedbackSheet::send);
    connect(m_closeButton, &QAbstractButton::clicked, this, &SheetContent::dismissRequested);
    connect(m_doneButton, &QAbstractButton::clicked, this, &SheetContent::dismissRequested);
    // Puts the form in its idle state: the sent face, failure line and spinner are hidden, and
    // Send stays disabled while the message is empty.
    refresh();
}

QString FeedbackSheet::failureText()
{
    return QStringLiteral("Couldn't send feedback. Please check your connection and try again.");
}

bool FeedbackSheet::canSend() const
{
    return !message().trimmed().isEmpty() && m_status != Status::sending;
}

QString FeedbackSheet::message() const
{
    return m_messageEditor->toPlainText();
}

void FeedbackSheet::setMessage(const QString& message)
{
    m_messageEditor->setPlainText(message);
}

QString FeedbackSheet::email() const
{
    return m_emailField->text();
}

void FeedbackSheet::setEmail(const QString& email)
{
    m_emailField->setText(email);
}

void FeedbackSheet::send()
{
    // The payload is built before the status check; make trims both fields and returns none for a
    // blank message.
    const std::optional<FeedbackPayload> payload
        = FeedbackPayload::make(message(), email(), m_version, FeedbackPayload::currentOsVersion());
    // Guards against a second post while one is in flight, for example when send is called
    // directly rather than through the disabled button.
    if (!payload || m_status == Status::sending)
        return;
    // Moves to sending before posting, so the editors and the button are disabled before the
    // request goes out.
    setStatus(Status::sending);
    if (!m_transport) {
        // Without a transport, the post fails on the next event-loop turn rather than inside send.
        // This keeps the same order as a real answer.
        QTimer::singleShot(0, this, [this] { finish(std::nullopt); });
        return;
    }
    // The transport may answer after the form is gone; the answer then has nowhere to go.
    m_transport->post(m_endpoint, payload->json(), [self = QPointer<FeedbackSheet>(this)](std::optional<int> status) {
        if (self)
            self->finish(status);
    });
}

void FeedbackSheet::finish(std::optional<int> httpStatus)
{
    // Only 200 to 299 count as sent. No answer, a redirect or an error status all give failed: 204
    // is sent, 301 and 500 are failed.
    const bool sent = httpStatus && *httpStatus >= 200 && *httpStatus <= 299;
    setStatus(sent ? Status::sent : Status::failed);
}

void FeedbackSheet::setStatus(Status status)
{
    m_status = status;
    refresh();
    // The signal is emitted after refresh, so listeners see the form's new layout.
    emit statusChanged(status);
}

void FeedbackSheet::refresh()
{
    const bool sent = m_status == Status::sent;
    const bool sending = m_status == Status::sending;
    // After a failure the entry form stays, with the text as typed, and the failure line is added.
    // The next send hides the line again.
    m_prompt->setVisible(!sent);
    m_sentFace->setVisible(sent);
    m_entryForm->setVisible(!sent);
    m_failureLine->setVisible(m_status == Status::failed);
    m_messageEditor->setEnabled(!sending);
    m_emailField->setEnabled(!sending);
    m_spinner->setVisible(sending);
    m_sendLabel->setText(sending ? L10n::literal("Sending…") : L10n::literal("Send"));
    QPalette palette = m_sendLabel->palette();
    // The label is dimmed to half opacity whenever sending is impossible, matching the button's
    // half-opacity disabled fill.
    palette.setColor(QPalette::WindowText, withOpacity(ink(), canSend() ? 1.0 : 0.5));
    m_sendLabel->setPalette(palette);
    m_sendButton->setEnabled(canSend());
    m_sendButton->setAccessibleName(m_sendLabel->text());
    m_sendButton->update();
    // Showing or hiding faces changes the preferred height, so the layout is told to recompute it.
    updateGeometry();
}
