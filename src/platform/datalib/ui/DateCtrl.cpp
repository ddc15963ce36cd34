#include "platform/datalib/ui/DateCtrl.h"

#include "platform/datalib/LibraryDates.h"
#include "platform/os/MessageBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace vemak::datalib {

namespace {

constexpr int kMaxTextLength = 10;   // yyyy/mm/dd

const QString kNotADate = QStringLiteral("تاريخ وارد شده صحيح نيست");
const QString kNotADateTitle = QStringLiteral("توجه");
constexpr int kNotADateFlags = os::MbExclamation | os::MbRightAlign | os::MbRtlReading;

bool isLatinDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

DateCtrl::DateCtrl(QObject *parent) : QObject(parent) {}

DateCtrl::~DateCtrl()
{
    release();
}

std::optional<QString> DateCtrl::storedForm(const QString &text)
{
    return storedFormOfTypedDate(text);
}

QString DateCtrl::shownForm(const QString &stored)
{
    if (stored.size() != 6)
        return stored;
    return stored.left(2) + QLatin1Char('/') + stored.mid(2, 2) + QLatin1Char('/') + stored.right(2);
}

void DateCtrl::setTextBox(QLineEdit *box)
{
    if (box == m_box)
        return;
    release();
    if (!box)
        return;
    m_box = box;
    m_boxMaxLength = box->maxLength();
    box->setMaxLength(kMaxTextLength);
    if (m_valueBeforeBox)
        box->setText(m_text);
    else
        m_text = box->text();
    connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_text = text; });
    box->installEventFilter(this);
}

void DateCtrl::release()
{
    if (!m_box)
        return;
    m_box->removeEventFilter(this);
    disconnect(m_box, nullptr, this, nullptr);
    m_box->setMaxLength(m_boxMaxLength);
    m_box = nullptr;
    m_valueBeforeBox = false;
}

void DateCtrl::Done()
{
    release();
}

QString DateCtrl::Value() const
{
    return storedForm(m_text).value_or(QString());
}

void DateCtrl::setValue(const QString &value)
{
    const std::optional<QString> stored = storedForm(value);
    const QString shown = (stored && !stored->isEmpty()) ? shownForm(*stored) : stored ? QString() : value;
    m_text = shown;
    if (m_box)
        m_box->setText(shown);  // resets the box's edited mark: a set value is not typed
    else
        m_valueBeforeBox = true;
}

bool DateCtrl::IsValid() const
{
    return storedForm(m_text).has_value();
}

bool DateCtrl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a context menu holds the focus for a while; it comes back.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            boxLeft();
        return false;
    }
    default:
        return false;
    }
}

bool DateCtrl::keyPressed(QKeyEvent *event)
{
    // A key held with Ctrl is a command of the box, not a character typed into it, whatever
    // text the platform or the keyboard layout gives it (offscreen and some layouts give
    // "a" for Ctrl+A): it goes to the box, which selects, copies, pastes or undoes. Ctrl+A
    // is answered here, so it selects the whole date also where the box would not read it.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
        if (event->key() == Qt::Key_A || event->matches(QKeySequence::SelectAll)) {
            m_box->selectAll();
            event->accept();
            return true;
        }
        return false;
    }
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    // Control characters keep their meaning (editing, Enter, Escape).
    if (c.unicode() <= 26 || !c.isPrint())
        return false;
    if (isLatinDigit(c) || c == QLatin1Char('/'))
        return false;
    const QChar latin = latinDigitOf(c);
    if (!latin.isNull() && !m_box->isReadOnly())
        m_box->insert(QString(latin));  // counts as the user's edit, as the key would
    event->accept();
    return true;
}

void DateCtrl::boxLeft()
{
    const std::optional<QString> stored = storedForm(m_box->text());
    if (stored) {
        const QString shown = shownForm(*stored);
        if (!stored->isEmpty() && shown != m_box->text())
            m_box->setText(shown);
        return;
    }
    // Only what the user typed is questioned: a value a screen restored is its own
    // business (it asks IsValid), and two such boxes would otherwise pull the focus
    // from each other.
    if (!m_box->isModified() || m_messagePending)
        return;
    // Shown once the focus change has ended: a modal box in the middle of it would
    // swallow the click that moved the focus.
    m_messagePending = true;
    QTimer::singleShot(0, this, [this, box = m_box] {
        m_messagePending = false;
        if (!box || box != m_box || !box->isVisible() || IsValid())
            return;
        os::messageBox(kNotADate, kNotADateFlags, kNotADateTitle);
        if (box && box == m_box && box->isVisible()) {
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
        }
    });
}

std::unique_ptr<DateCtrl> newDateCtrl()
{
    return std::make_unique<DateCtrl>();
}

}  // namespace vemak::datalib
