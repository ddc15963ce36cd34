#include "core/ui/FormHelpers.h"

#include "core/ui/EnterPassesOn.h"

#include "platform/reportman/ReportTypes.h"
#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "platform/os/IniFile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBox>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

namespace vemak::core {

namespace {

using reportman::kTwipsPerPixel;
constexpr int kFirstYear = 1350;
// The profile-string call's buffer: 4095 characters, one of them the terminating NUL.
constexpr int kIniValueLimit = 4094;

QPointer<QWidget> g_mainWindow;
GridExportDialog g_gridExportDialog;

QFont controlFont(const QString &family)
{
    QFont f;
    f.setFamily(uiFontFamily(family));
    f.setPointSize(8);
    f.setBold(false);
    return f;
}

// Containers whose controls belong to the screen; a control of its own kind (a date
// control, a combo, a grid) keeps its insides as they are.
bool holdsControls(const QWidget *w)
{
    // Exactly a plain widget or frame: a class of its own is a control of its own.
    const std::type_info &type = typeid(*w);
    return type == typeid(QWidget) || type == typeid(QFrame) || qobject_cast<const QGroupBox *>(w) ||
           qobject_cast<const QTabWidget *>(w) || qobject_cast<const QStackedWidget *>(w) ||
           qobject_cast<const QScrollArea *>(w) || qobject_cast<const QSplitter *>(w) || qobject_cast<const QToolBox *>(w);
}

void applyControlFonts(QWidget *parent, const QString &textBoxFont, const QString &labelFont)
{
    static const QString tahoma = QStringLiteral("Tahoma");
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        if (qobject_cast<QRadioButton *>(w)) {
            w->setFont(controlFont(tahoma));
        } else if (auto *grid = qobject_cast<QTableView *>(w)) {
            grid->setFont(controlFont(tahoma));
            QPalette p = grid->palette();
            p.setColor(QPalette::Base, QColor(255, 255, 255));
            p.setColor(QPalette::AlternateBase, QColor(230, 238, 251));
            grid->setPalette(p);
            grid->setAlternatingRowColors(true);
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
            w->setFont(controlFont(textBoxFont));
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QTabWidget *>(w) || qobject_cast<QPushButton *>(w) ||
                   qobject_cast<QGroupBox *>(w)) {
            w->setFont(controlFont(tahoma));
        } else if (qobject_cast<QLabel *>(w)) {
            w->setFont(controlFont(labelFont));
        }
        if (holdsControls(w))
            applyControlFonts(w, textBoxFont, labelFont);
    }
}

QWidget *clientArea(QWidget *main)
{
    if (auto *mw = qobject_cast<QMainWindow *>(main); mw && mw->centralWidget())
        return mw->centralWidget();
    return main;
}

QString digitGroups(QString digits, bool negative)
{
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return negative ? u'-' + digits : digits;
}

QString currentShamsiLong()
{
    return TodayShamsi(QStringLiteral("Long"));
}

class DigitsOnlyKeyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste))
            return true;
        if (key->key() == Qt::Key_Backspace)
            return DigitsOnlyKey(8) == 0;
        // A key held with Ctrl or Alt is a shortcut (select all, copy, a menu's letter), not
        // typing, even where the platform gives it the letter as its text.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const QString text = key->text();
        if (text.isEmpty())
            return false;
        for (const QChar c : text) {
            // Control characters are the form's keys (Enter, Tab, Escape) and shortcuts.
            if (c.unicode() < 32 || c.unicode() == 127)
                return false;
            const qint16 code = c.unicode() <= 0x7FFF ? qint16(c.unicode()) : qint16(0);
            if (DigitsOnlyKey(code) == 0)
                return true;
        }
        return false;
    }
};

class EnterMovesFocusFilter final : public QObject {
public:
    EnterMovesFocusFilter(QWidget *form, bool passesOn) : QObject(form), m_form(form), m_passesOn(passesOn) { watch(form); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType())
                watch(static_cast<QWidget *>(child));
            return false;
        }
        if (event->type() != QEvent::KeyPress || m_passing)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)))
            return false;
        // The key may reach the form from a control that let it pass (a button): the
        // field is the one with the focus.
        QWidget *w = QApplication::focusWidget();
        if (!w || (w != m_form && !m_form->isAncestorOf(w)) || keepsOwnEnter(w))
            return false;
        if (m_passesOn) {
            // The field (and, unhandled, its parents) gets the Enter first; this filter lets
            // that one through, and the Tab goes where the focus then is.
            QKeyEvent enter(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            m_passing = true;
            QCoreApplication::sendEvent(w, &enter);
            m_passing = false;
            w = QApplication::focusWidget();
            if (!w || (w != m_form && !m_form->isAncestorOf(w)))
                return true;
        }
        // What the session dialogs' off-screen default button does: a Tab keystroke.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }

private:
    void watch(QWidget *w)
    {
        w->installEventFilter(this);
        for (QObject *child : w->children())
            if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
                watch(static_cast<QWidget *>(child));
    }

    bool keepsOwnEnter(const QWidget *w) const
    {
        if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTextEdit *>(w) ||
            qobject_cast<const QPlainTextEdit *>(w))
            return true;
        // A grid and the editors it opens in its cells.
        for (const QWidget *p = w; p && p != m_form; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView *>(p))
                return true;
        return false;
    }

    QWidget *m_form;
    bool m_passesOn;
    bool m_passing = false;
};

}  // namespace

// --- fonts

QString uiFontFamily(const QString &requested)
{
    static QHash<QString, QString> chosen;
    const QString key = requested.toLower();
    if (const auto it = chosen.constFind(key); it != chosen.constEnd())
        return *it;
    QString family = requested;
    if (!QFontDatabase::hasFamily(requested)) {
        static const QString persian = QStringLiteral("Noto Sans Arabic");
        if (QFontDatabase::hasFamily(persian))
            family = persian;
    }
    chosen.insert(key, family);
    return family;
}

void SetFormFonts(QWidget *form, const QString &formFont, const QString &textBoxFont, const QString &labelFont)
{
    if (!form)
        return;
    QFont f = form->font();
    f.setFamily(uiFontFamily(formFont));
    form->setFont(f);
    applyControlFonts(form, textBoxFont, labelFont);
}

// --- placing a screen

void setMainWindow(QWidget *mainWindow)
{
    g_mainWindow = mainWindow;
}

QWidget *mainWindow()
{
    if (g_mainWindow)
        return g_mainWindow;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}

void CenterForm(QWidget *form)
{
    QWidget *frame = form;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        frame = sub;
    const SessionState &s = session();
    QSize size = frame->frameGeometry().size();
    // A dialog not yet shown and never sized takes the size its contents ask for at its first
    // show: it is centred at that size, not at the size it has before it is laid out.
    if (frame->isWindow() && !frame->isVisible() && !frame->testAttribute(Qt::WA_Resized))
        size = frame->sizeHint().expandedTo(frame->minimumSize()).boundedTo(frame->maximumSize());
    const float left = (s.gMdiWidth - float(size.width()) * kTwipsPerPixel) / 2;
    const float top = (s.gMdiHeight - float(size.height()) * kTwipsPerPixel) / 2;
    QPoint at(qRound(left / kTwipsPerPixel), qRound(top / kTwipsPerPixel));
    QWidget *main = mainWindow();
    // A screen of its own window is placed over the main window's client area.
    if (frame->isWindow() && main && main != frame)
        at = clientArea(main)->mapToGlobal(at);
    frame->move(at);
    if (main && main != form) {
        form->setWindowIcon(main->windowIcon());
        if (frame != form)
            frame->setWindowIcon(main->windowIcon());
    }
}

void SelectAllText(QLineEdit *box)
{
    box->setSelection(0, int(box->text().size()));
}

// --- start-up files

QString ReadIniString(const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    const std::optional<QString> value = os::IniFile(file).value(section, key);
    QString result;
    if (value) {
        result = os::IniFile::withoutQuotes(*value);
    } else {
        result = defaultValue;
        while (result.endsWith(u' '))
            result.chop(1);
    }
    return result.left(kIniValueLimit);
}

// --- year and month lists

int lastListedYear()
{
    // The list runs into the years users work in: the working year's next year, and the
    // current year when the clock is later still.
    return std::max(int(session().gWorkYear) + 1, currentShamsiLong().left(4).toInt());
}

void FillYearCombo(QComboBox *combo)
{
    FillYearCombo(combo, kFirstYear);
}

void FillYearCombo(QComboBox *combo, int firstYear)
{
    const QString current = currentShamsiLong().left(4);
    const int last = lastListedYear();
    for (int year = firstYear; year <= last; ++year)
        combo->addItem(QString::number(year));
    const int index = combo->findText(current, Qt::MatchFixedString);
    if (index >= 0)
        combo->setCurrentIndex(index);
    if (combo->isEditable())
        combo->setEditText(current);
}

qint16 FillMonthCombo(QComboBox *combo, const QString &monthName, qint16 selectCurrent)
{
    if (!combo && monthName.trimmed().isEmpty())
        return 0;
    if (combo) {
        combo->clear();
        for (qint16 month = 1; month <= 12; ++month)
            combo->addItem(ShamsiMonthName(month));
    }
    qint16 number = 0;
    for (qint16 month = 1; month <= 12 && number == 0; ++month)
        if (ShamsiMonthName(month) == monthName)
            number = month;
    if (combo) {
        if (selectCurrent) {
            // Read from the long form, whose month stands at the same place in every year.
            combo->setCurrentIndex(currentShamsiLong().mid(4, 2).toInt() - 1);
        } else {
            combo->setCurrentIndex(-1);
        }
    }
    return number;
}

// --- amounts

QString FormatAmount(const Decimal &value)
{
    if (value.isZero())
        return QStringLiteral("0");
    const Decimal whole = value.rescaled(0);
    if (whole.isZero())
        return QStringLiteral("0");
    const std::int64_t m = whole.mantissa();
    const quint64 magnitude = m < 0 ? quint64(0) - quint64(m) : quint64(m);
    return digitGroups(QString::number(magnitude), m < 0);
}

QString FormatAmount(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("FormatAmount: not a number");
    if (std::fabs(value) < 9.0e18)
        return FormatAmount(Decimal::fromDouble(value));
    const double whole = std::round(value);
    return digitGroups(QString::number(std::fabs(whole), 'f', 0), whole < 0);
}

QString FormatAmount(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatAmount(value.toDouble());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return value.toULongLong() == 0 ? QStringLiteral("0") : digitGroups(QString::number(value.toULongLong()), false);
    case QMetaType::Bool:
        break;
    default:
        if (value.metaType() == QMetaType::fromType<Decimal>())
            return FormatAmount(value.value<Decimal>());
        if (dbvalue::isNull(value))
            break;
        if (value.typeId() == QMetaType::QString) {
            if (const std::optional<Decimal> d = Decimal::parse(value.toString().trimmed()))
                return FormatAmount(*d);
            break;
        }
        if (const std::optional<Decimal> d = dbvalue::toDecimal(value))
            return FormatAmount(*d);
        break;
    }
    throw std::invalid_argument("FormatAmount: not a number");
}

// --- keys

qint16 DigitsOnlyKey(qint16 keyAscii)
{
    return (keyAscii >= 48 && keyAscii <= 57) || keyAscii == 8 ? keyAscii : qint16(0);
}

void installDigitsOnlyKeys(QWidget *box)
{
    static const char *const installed = "vemakDigitsOnlyKeys";
    if (box->property(installed).toBool())
        return;
    box->setProperty(installed, true);
    box->installEventFilter(new DigitsOnlyKeyFilter(box));
}

namespace {

void installEnterFilter(QWidget *form, bool passesOn)
{
    static const char *const installed = "vemakEnterMovesFocus";
    if (form->property(installed).toBool())
        return;
    form->setProperty(installed, true);
    new EnterMovesFocusFilter(form, passesOn);
}

}  // namespace

void installEnterMovesFocus(QWidget *form)
{
    installEnterFilter(form, false);
}

void installEnterPassesOnAndMovesFocus(QWidget *form)
{
    installEnterFilter(form, true);
}

// --- grid export

void setGridExportDialog(GridExportDialog dialog)
{
    g_gridExportDialog = std::move(dialog);
}

void ExportGridToExcel(QWidget *form, QAbstractItemView *grid, qint16 rows, qint16 cols, qint16 style,
                       const QString &sheetName)
{
    if (g_gridExportDialog)
        g_gridExportDialog(GridExportRequest{form, grid, rows, cols, style, sheetName});
}

}  // namespace vemak::core
