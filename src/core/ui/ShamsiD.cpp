#include "core/ui/ShamsiD.h"

#include "platform/base/ShamsiArithmetic.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vemak::core {

namespace {

// Geometry is given in twips; the program lays out at 96 DPI, 15 twips to a pixel.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

struct Place {
    int left;
    int width;
    int height;
};

constexpr int kTop = px(30);
constexpr Place kYearPlace{px(25), px(375), px(255)};
constexpr Place kFirstSlashPlace{px(410), px(120), px(225)};
constexpr Place kMonthPlace{px(525), px(235), px(255)};
constexpr Place kSecondSlashPlace{px(750), px(120), px(225)};
constexpr Place kDayPlace{px(855), px(255), px(255)};
constexpr QSize kCreatedSize{px(1200), px(345)};

const QString kSixBlanks = QStringLiteral("      ");
const QString kTwoBlanks = QStringLiteral("  ");

// A box's text read as a number, as the boxes have always been read: blanks are
// skipped, a sign and the leading digits count, anything else ends the number.
int boxNumber(const QString &text)
{
    QString compact;
    for (const QChar c : text)
        if (!c.isSpace())
            compact += c;
    qsizetype i = 0;
    bool negative = false;
    if (i < compact.size() && (compact[i] == u'-' || compact[i] == u'+'))
        negative = compact[i++] == u'-';
    long long value = 0;
    for (; i < compact.size() && compact[i] >= u'0' && compact[i] <= u'9'; ++i) {
        value = value * 10 + (compact[i].unicode() - u'0');
        if (value > std::numeric_limits<qint16>::max() + 1LL)
            break;
    }
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, std::numeric_limits<qint16>::min(),
                                     std::numeric_limits<qint16>::max()));
}

bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The year a year box holds. One or two digits are a year within the century (00-49
// are 1400-1449, 50-99 are 1350-1399): "00" is a real year, not an empty one.
int boxYear(const QString &yearText)
{
    const QString trimmed = yearText.trimmed();
    const int number = boxNumber(yearText);
    return (trimmed.size() <= 2 && isDigits(trimmed)) ? shamsi::yearFromTwoDigits(number) : number;
}

bool isTypedCharacter(const QString &keyText)
{
    return !keyText.isEmpty() && keyText.at(0).unicode() > 26 && keyText.at(0).isPrint();
}

bool isAcceptedCharacter(const QString &keyText)
{
    return keyText.size() == 1 && QStringLiteral("0123456789 ").contains(keyText.at(0));
}

// Backspace, Enter, Tab and the control letters: the character codes 1 to 26.
bool isControlKey(const QString &keyText)
{
    return keyText.size() == 1 && keyText.at(0).unicode() >= 1 && keyText.at(0).unicode() <= 26;
}

// The key's text as the boxes read key codes: a letter held with Ctrl is its control
// code (Ctrl+A is 1), as the keyboard gives it on most platforms, so it passes as a control
// key (select all, copy, paste) whatever text the platform or the layout puts on it.
QString keyTextOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && event.key() >= Qt::Key_A &&
        event.key() <= Qt::Key_Z)
        return QString(QChar(char16_t(event.key() - Qt::Key_A + 1)));
    return event.text();
}

}  // namespace

// One box of the indexed group; it hands its focus and key events to the control.
class ShamsiDBox final : public QLineEdit {
public:
    ShamsiDBox(ShamsiD *owner, int index, QWidget *parent)
        : QLineEdit(parent), m_owner(owner), m_index(index)
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString keyText = keyTextOf(*event);
        // Only digits and the blank may be typed; control keys (editing, Enter, Escape)
        // keep their ordinary meaning.
        if (isTypedCharacter(keyText) && !isAcceptedCharacter(keyText)) {
            event->accept();
            return;
        }
        const bool advance = m_owner->advancesAfter(m_index, keyText);
        QLineEdit::keyPressEvent(event);
        // A key that has emptied its box (Backspace on its one digit) keeps the cursor there:
        // an empty day box left behind would clear the whole date, and the digit typed to
        // correct it would land in the next box.
        if (advance && !text().trimmed().isEmpty())
            m_owner->box(m_index + 1)->setFocus(Qt::OtherFocusReason);
    }

    void changeEvent(QEvent *event) override
    {
        QLineEdit::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            m_owner->fitToFont();
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        m_owner->boxFocusIn(m_index, event->reason());
        // The press that gave the focus puts the cursor where it clicked and drops the
        // selection just made: the box is selected again when the button comes up.
        m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        // A text the user selected by dragging is left as it is.
        if (std::exchange(m_selectOnRelease, false) && !hasSelectedText())
            m_owner->selectBox(m_index);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        m_selectOnRelease = false;
        QLineEdit::focusOutEvent(event);
        m_owner->boxFocusOut(m_index, event->reason());
    }

private:
    ShamsiD *m_owner;
    int m_index;
    bool m_selectOnRelease = false;
};

ShamsiD::ShamsiD(QWidget *parent) : QWidget(parent)
{
    m_picture = new QFrame(this);
    m_picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_picture->setBackgroundRole(QPalette::Base);
    m_picture->setAutoFillBackground(true);

    // Made day first, so that Tab inside the control follows the cursor's own way on.
    static constexpr std::array<int, 3> kMaxLength{2, 2, 4};
    static constexpr std::array<const char *, 3> kNames{"day", "month", "year"};
    for (int i = DayBox; i <= YearBox; ++i) {
        auto *b = new ShamsiDBox(this, i, m_picture);
        b->setObjectName(QLatin1String(kNames[i]));
        b->setMaxLength(kMaxLength[i]);
        b->setFrame(false);
        b->setAlignment(Qt::AlignCenter);
        // Digits read left to right in either direction.
        b->setLayoutDirection(Qt::LeftToRight);
        connect(b, &QLineEdit::textChanged, this, [this] { m_changed = true; });
        m_boxes[i] = b;
    }
    for (QLabel *&slash : m_slashes) {
        slash = new QLabel(QStringLiteral("/"), m_picture);
        slash->setAlignment(Qt::AlignCenter);
        slash->installEventFilter(this);
    }

    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_boxes[DayBox]);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fitToFont();
    resize(m_size);
    m_changed = false;
}

ShamsiD::~ShamsiD() = default;

QSize ShamsiD::sizeHint() const
{
    return m_size;
}

void ShamsiD::fitToFont()
{
    if (!m_boxes[YearBox] || !m_slashes[1])
        return;
    // The design's places are for Tahoma 8: a taller or wider font scales them all alike,
    // so that each box holds its digits and the slashes their line.
    const QFontMetrics digits = m_boxes[YearBox]->fontMetrics();
    const QFontMetrics slash = m_slashes[0]->fontMetrics();
    // A line edit keeps two pixels free on each side of its text, and one for the cursor.
    constexpr int kTextMargins = 2 * 2 + 1;
    const double scale = std::max({1.0, double(digits.height()) / kYearPlace.height,
                                   double(slash.height()) / kFirstSlashPlace.height,
                                   double(digits.horizontalAdvance(QStringLiteral("0000")) + kTextMargins) / kYearPlace.width,
                                   double(digits.horizontalAdvance(QStringLiteral("00")) + kTextMargins) / kMonthPlace.width});
    const auto scaled = [scale](int pixels) { return int(std::ceil(pixels * scale)); };
    const auto place = [&](QWidget *w, const Place &p) {
        w->setGeometry(scaled(p.left), scaled(kTop), scaled(p.width), scaled(p.height));
    };
    // Placed by absolute position, which no layout direction mirrors: the year stays at
    // the left and the day at the right.
    place(m_boxes[YearBox], kYearPlace);
    place(m_slashes[0], kFirstSlashPlace);
    place(m_boxes[MonthBox], kMonthPlace);
    place(m_slashes[1], kSecondSlashPlace);
    place(m_boxes[DayBox], kDayPlace);
    const QSize fitted(scaled(kCreatedSize.width()), scaled(kCreatedSize.height()));
    if (fitted == m_size)
        return;
    // A control still of its own size follows its font; one a host sized keeps that size.
    const bool ownSize = size() == m_size;
    m_size = fitted;
    updateGeometry();
    if (ownSize)
        resize(m_size);
}

bool ShamsiD::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FontChange && (watched == m_slashes[0] || watched == m_slashes[1]))
        fitToFont();
    return QWidget::eventFilter(watched, event);
}

void ShamsiD::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_picture->setGeometry(rect());
}

QLineEdit *ShamsiD::box(int index) const
{
    return (index >= DayBox && index <= YearBox) ? m_boxes[index] : nullptr;
}

void ShamsiD::setDateString(const QString &strNewValue)
{
    m_dateString = strNewValue;
    const qsizetype n = strNewValue.size();
    // Split from the right so that every length the control itself gives back (six,
    // seven or eight digits) fills the boxes it came from. A seven-digit text comes from a
    // three-digit year; read as a two-digit year it would lose its fifth digit and show
    // another date (1391109, year 139, would come back as 13/91/09 and be refused).
    m_boxes[DayBox]->setText(strNewValue.right(2));
    const qsizetype monthFrom = std::max<qsizetype>(0, n - 4);
    m_boxes[MonthBox]->setText(strNewValue.mid(monthFrom, std::max<qsizetype>(0, n - 2 - monthFrom)));
    m_boxes[YearBox]->setText(n > 4 ? strNewValue.left(n - 4) : QString());
}

void ShamsiD::setLocked(bool bNewValue)
{
    m_locked = bNewValue;
    for (ShamsiDBox *b : m_boxes)
        b->setReadOnly(bNewValue);
}

bool ShamsiD::ISDataOK()
{
    const int day = boxNumber(m_boxes[DayBox]->text());
    const int month = boxNumber(m_boxes[MonthBox]->text());
    const int year = boxNumber(m_boxes[YearBox]->text());

    bool ok = day >= 1 && day <= 31 && month >= 1 && month <= 12
              && boxYear(m_boxes[YearBox]->text()) >= 1 && !(day == 31 && month >= 7);
    // An empty date is acceptable; all three must be empty (a sum of zero could hide a
    // negative part typed through the property).
    if (!ok && day == 0 && month == 0 && year == 0)
        ok = true;
    if (!ok)
        m_dateString = kSixBlanks;
    return ok;
}

bool ShamsiD::advancesAfter(int index, const QString &keyText) const
{
    // Every key that goes into the box counts, control keys such as Enter included.
    if (index == YearBox || m_locked || !(isAcceptedCharacter(keyText) || isControlKey(keyText)))
        return false;
    return m_boxes[index]->text().trimmed().size() == 1;
}

void ShamsiD::boxFocusIn(int index, Qt::FocusReason reason)
{
    m_focusBox = index;
    // Coming back to the window or from a context menu is not entering the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    selectBox(index);
}

void ShamsiD::selectBox(int index)
{
    const int length = (index == YearBox && m_dateString.size() == 8) ? 4 : 2;
    m_boxes[index]->setSelection(0, length);
}

void ShamsiD::boxFocusOut(int index, Qt::FocusReason reason)
{
    // Another window or a context menu takes the focus for a while; it comes back here.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // A box that never had the focus (the focus was put back elsewhere while moving
    // towards it) has nothing to finish.
    if (m_focusBox != index)
        return;
    m_focusBox = -1;

    // The box is padded before the control's own check reads it, so the check sees what
    // the user sees.
    padBox(index);

    QWidget *newFocus = QApplication::focusWidget();
    for (ShamsiDBox *b : m_boxes)
        if (newFocus == b)
            return;
    leaveControl(newFocus);
}

void ShamsiD::padBox(int index)
{
    ShamsiDBox *b = m_boxes[index];
    const int number = boxNumber(b->text());
    if (index == DayBox && number == 0) {
        for (ShamsiDBox *each : m_boxes)
            each->setText(kTwoBlanks);
        return;
    }
    if (number >= 1 && number <= 9) {
        b->setText(QLatin1Char('0') + QString::number(number));
        return;
    }
    if (index == YearBox && b->text().trimmed() == QLatin1String("0"))
        b->setText(QStringLiteral("00"));  // the year 1400
}

void ShamsiD::leaveControl(QWidget *newFocus)
{
    if (ISDataOK()) {
        m_dateString = m_boxes[YearBox]->text() + m_boxes[MonthBox]->text() + m_boxes[DayBox]->text();
        if (m_changed) {
            m_changed = false;
            Q_EMIT Changed();
        }
        return;
    }
    // The focus went nowhere (the control or its window is going away): nothing to hold.
    if (!newFocus || !isVisible())
        return;
    QApplication::beep();
    m_boxes[DayBox]->setFocus(Qt::OtherFocusReason);
}

}  // namespace vemak::core
