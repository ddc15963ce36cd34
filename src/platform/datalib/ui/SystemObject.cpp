#include "platform/datalib/ui/SystemObject.h"

#include "platform/datalib/ui/DataView.h"

#include "platform/datalib/Connection.h"
#include "platform/datalib/LibraryDates.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FilterControl.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/QtFileDialogs.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProgramLog.h"
#include "platform/os/ShownPath.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTabWidget>
#include <QToolBox>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vemak::datalib {

// ----------------------------------------------------------------------------------------
// The error slot

struct SystemObject::ErrorState {
    std::optional<QString> lastError;
    qint32 userId = 0;
    QString logFileName;

    void note(const QString &message)
    {
        lastError = message;
        writeLog(message);
    }

    static QString masked(QString message, const QString &password)
    {
        // A driver may echo the connection text it was given.
        static const QRegularExpression kConnectionPassword(
            QStringLiteral("\\b(pwd|password)(\\s*=\\s*)(\\{[^}]*\\}|[^;\\s]*)"),
            QRegularExpression::CaseInsensitiveOption);
        message.replace(kConnectionPassword, QStringLiteral("\\1\\2****"));
        if (!password.isEmpty())
            message.replace(password, QStringLiteral("****"));
        return message;
    }

    // One line per error: time, user, message. A log that cannot be written does not
    // become a further error: the error itself still reaches the caller and ShowError.
    void writeLog(const QString &message) const { writeLines({message}, false); }

    // The lines appended in one write, not through QSaveFile: a log grows line by line, and a
    // crash costs at most the lines being written, never the lines before them. Lines the file
    // did not take whole (a full disk, the file-size limit), and with `synced` lines it could
    // not put on the disk, are cut off again; a log that cannot be opened (a read-only file or
    // folder, a folder in its place) takes none. Either way the lines go to the error output
    // with why, the one place left to tell them. True when the file holds them, on the disk
    // with `synced`.
    bool writeLines(const QStringList &messages, bool synced) const
    {
        if (logFileName.isEmpty())
            return false;
        QString lines;
        for (const QString &message : messages) {
            // A path as the file system names it, so a search of the log finds it.
            QString text = os::plainPaths(message);
            text.replace(QRegularExpression(QStringLiteral("[\\r\\n\\t]+")), QStringLiteral(" "));
            lines += os::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\t')
                     + QStringLiteral("UserID=") + QString::number(userId) + QLatin1Char('\t') + text + QLatin1Char('\n');
        }
        const QByteArray bytes = lines.toUtf8();
        const bool existed = QFileInfo::exists(logFileName);
        QFile file(logFileName);
        // Unbuffered: nothing of a refused line is left to be written when the file closes.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            tellUnwritten(file.errorString(), lines);
            return false;
        }
        const qint64 before = file.size();
        if (file.write(bytes) != bytes.size()) {
            const QString why = os::pastFileSizeLimit(before + bytes.size()) ? os::fileSizeLimitReason() : file.errorString();
            file.resize(before);
            tellUnwritten(why, lines);
            return false;
        }
        // A new file's name is on the disk once its folder is.
        if (synced && (::fsync(file.handle()) != 0 || (!existed && !syncFolderOf(logFileName)))) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            file.resize(before);
            tellUnwritten(why, lines);
            return false;
        }
        return true;
    }

    static bool syncFolderOf(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        return synced;
    }

    void tellUnwritten(const QString &why, const QString &lines) const
    {
        std::fprintf(stderr, "%s\n",
                     os::terminalPaths(QStringLiteral("Vemak: فايل گزارش خطاها %1 نوشته نشد: %2\n").arg(os::shownPath(logFileName), why)
                                       + lines.trimmed())
                         .toLocal8Bit()
                         .constData());
    }
};

// The program's log lines go into the error log, in the same form as the errors.
class SystemObject::ProgramLogWriter final : public os::LogWriter {
public:
    explicit ProgramLogWriter(std::shared_ptr<ErrorState> errors) : m_errors(std::move(errors)) {}
    void writeLine(const QString &text) override { m_errors->writeLog(text); }
    bool writeLinesSynced(const QStringList &lines) override { return m_errors->writeLines(lines, true); }

private:
    std::shared_ptr<ErrorState> m_errors;
};

SystemObject::SystemObject()
    : m_errors(std::make_shared<ErrorState>()),
      m_logWriter(std::make_unique<ProgramLogWriter>(m_errors)),
      m_filterCtrl(std::make_unique<FilterControl>())
{
    m_encodeKey = defaultEncodeKey();
    os::setLogWriter(m_logWriter.get());
    FilterControl::setProgramControl(m_filterCtrl.get());
    // A test that set its own clock before the object was made keeps it.
    if (dynamic_cast<const os::SystemClock *>(&os::clock())) {
        m_installedClock = &m_machineClock;
        os::setClock(m_installedClock);
    }
    if (!os::fileDialogHandler() && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        installQtFileDialogs();
        m_installedFileDialogs = true;
    }
}

SystemObject::~SystemObject()
{
    Done();
}

void SystemObject::setInterface(ReportForms *forms)
{
    m_interface = forms;
    GridReportCtrl::setProgramForms(forms);
    DataViewEngine::setDefaultPrintHandler(forms ? std::function<void(DataViewEngine &)>(printViewGrid) : nullptr);
}

void SystemObject::Done()
{
    if (m_interface && GridReportCtrl::programForms() == m_interface)
        setInterface(nullptr);
    if (FilterControl::programControl() == m_filterCtrl.get())
        FilterControl::setProgramControl(nullptr);
    if (os::logWriter() == m_logWriter.get())
        os::setLogWriter(nullptr);
    if (m_installedClock && &os::clock() == m_installedClock)
        os::setClock(nullptr);
    m_installedClock = nullptr;
    if (m_installedFileDialogs) {
        // Only while ours is still the one in force; a test's scripted dialogs stay.
        const os::FileDialogHandler *current = os::fileDialogHandler();
        if (current && dynamic_cast<const QtFileDialogs *>(current))
            os::setFileDialogHandler(nullptr);
        m_installedFileDialogs = false;
    }
}

void SystemObject::fail(const QString &message)
{
    m_errors->note(message);
    throw LibraryError(message);
}

template <class F>
auto SystemObject::recorded(F &&work) -> decltype(work())
{
    try {
        return work();
    } catch (const shamsi::DateError &e) {
        m_errors->note(e.message());
        throw;
    } catch (const DbError &e) {
        m_errors->note(e.message());
        throw;
    } catch (const std::exception &e) {
        m_errors->note(QString::fromUtf8(e.what()));
        throw;
    }
}

// ----------------------------------------------------------------------------------------
// Connections, messages, errors

std::shared_ptr<Connection> SystemObject::NewConnection(const QString &server, const QString &database,
                                                        const QString &user, const QString &password)
{
    std::shared_ptr<Connection> connection = datalib::NewConnection(server, database, user, password);
    // The connection tells the object of each error as it happens; a connection that
    // outlives the object tells nobody.
    std::weak_ptr<ErrorState> errors = m_errors;
    connection->setErrorObserver([errors, password](const QString &message) {
        if (const std::shared_ptr<ErrorState> state = errors.lock())
            state->note(ErrorState::masked(message, password));
    });
    return connection;
}

int SystemObject::MsgBox(const QVariant &prompt, qint32 flags, const QVariant &title, const QVariant &helpFile,
                         const QVariant &context)
{
    return os::messageBox(dbvalue::toText(prompt), flags, dbvalue::toText(title));
}

QString SystemObject::InputBox(const QVariant &prompt, const QVariant &title, const QVariant &defaultText)
{
    return os::inputBox(dbvalue::toText(prompt), dbvalue::toText(title), dbvalue::toText(defaultText));
}

bool SystemObject::ShowError(qint32 n)
{
    if (!m_errors->lastError)
        return false;
    QString text = *m_errors->lastError;
    m_errors->lastError.reset();
    if (n != 0)
        text += QLatin1Char('\n') + QStringLiteral("شماره خطا : ") + QString::number(n);
    showErrorBox(text);
    return true;
}

void SystemObject::showErrorBox(const QString &text)
{
    os::messageBox(text, os::MbCritical | os::MbRightAlign | os::MbRtlReading, QStringLiteral("خطا"));
}

QString SystemObject::lastError()
{
    return m_errors->lastError.value_or(QString());
}

void SystemObject::RecordError(const QString &message, const QStringList &secrets)
{
    m_errors->note(masked(message, secrets));
}

QString SystemObject::masked(const QString &message, const QStringList &secrets)
{
    QString text = ErrorState::masked(message, QString());
    for (const QString &secret : secrets)
        text = ErrorState::masked(text, secret);
    return text;
}

qint32 SystemObject::UserID() const
{
    return m_errors->userId;
}

void SystemObject::setUserID(qint32 id)
{
    m_errors->userId = id;
}

QString SystemObject::LogFileName() const
{
    return m_errors->logFileName;
}

void SystemObject::setLogFileName(const QString &file)
{
    m_errors->logFileName = file;
}

// ----------------------------------------------------------------------------------------
// Dates

QString SystemObject::ShamsiDate(const QDate &date, qint32 format)
{
    return recorded([&] { return datalib::ShamsiDate(date, format); });
}

QVariant SystemObject::DateOf(qint16 year, qint16 month, qint16 day, qint32 kind)
{
    return recorded([&] { return datalib::DateOf(year, month, day, kind); });
}

qint16 SystemObject::YearOf(const QString &text)
{
    return recorded([&] { return datalib::YearOf(text); });
}

qint16 SystemObject::MonthOf(const QString &text)
{
    return recorded([&] { return datalib::MonthOf(text); });
}

qint16 SystemObject::DayOf(const QString &text)
{
    return recorded([&] { return datalib::DayOf(text); });
}

std::unique_ptr<DateCtrl> SystemObject::NewDateCtrl()
{
    return newDateCtrl();
}

// ----------------------------------------------------------------------------------------
// The text encoding

namespace {

const char kEncodeMark = 'V';
const quint8 kFirstChain = 0x5A;

quint16 fletcher16(const QByteArray &bytes)
{
    quint32 a = 0;
    quint32 b = 0;
    for (const char c : bytes) {
        a = (a + quint8(c)) % 255;
        b = (b + a) % 255;
    }
    return quint16((b << 8) | a);
}

QByteArray keyBytes(const QString &key)
{
    const QByteArray k = key.toUtf8();
    return k.isEmpty() ? SystemObject::defaultEncodeKey().toUtf8() : k;
}

bool isHexText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}

}  // namespace

QString SystemObject::defaultEncodeKey()
{
    return QStringLiteral("Vemak");
}

QString SystemObject::encodeText(const QString &text, const QString &key)
{
    if (text.isEmpty())
        return {};
    const QByteArray plain = text.toUtf8();
    const QByteArray k = keyBytes(key);
    QByteArray coded(plain.size(), '\0');
    quint8 chain = kFirstChain;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        chain = quint8(plain[i]) ^ quint8(k[i % k.size()]) ^ chain;
        coded[i] = char(chain);
    }
    return QLatin1Char(kEncodeMark) + QString::fromLatin1(coded.toHex().toUpper())
           + QStringLiteral("%1").arg(fletcher16(plain), 4, 16, QLatin1Char('0')).toUpper();
}

std::optional<QString> SystemObject::decodeText(const QString &text, const QString &key)
{
    if (text.isEmpty())
        return QString();
    // The mark, at least one byte, the four-digit sum.
    if (text.size() < 7 || text.front() != QLatin1Char(kEncodeMark) || (text.size() - 1) % 2 != 0)
        return std::nullopt;
    const QStringView hex = QStringView(text).mid(1);
    if (!isHexText(hex))
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    const QByteArray coded = bytes.left(bytes.size() - 2);
    const quint16 sum = quint16((quint8(bytes[bytes.size() - 2]) << 8) | quint8(bytes[bytes.size() - 1]));

    const QByteArray k = keyBytes(key);
    QByteArray plain(coded.size(), '\0');
    quint8 chain = kFirstChain;
    for (qsizetype i = 0; i < coded.size(); ++i) {
        plain[i] = char(quint8(coded[i]) ^ quint8(k[i % k.size()]) ^ chain);
        chain = quint8(coded[i]);
    }
    if (fletcher16(plain) != sum)
        return std::nullopt;
    // A text that starts with a byte-order mark keeps it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = decoder.decode(plain);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QString SystemObject::EncodeStr(const QString &text) const
{
    return encodeText(text, m_encodeKey);
}

QString SystemObject::DecodeStr(const QString &text) const
{
    return decodeText(text, m_encodeKey).value_or(text);
}

void SystemObject::setSetFileName(const QString &file)
{
    m_setFileName = file;
    const QString key = file.isEmpty() ? QString()
                                       : os::IniFile(file).value(QStringLiteral("Dabro"), QStringLiteral("EncodeKey"),
                                                                 QString());
    m_encodeKey = key.isEmpty() ? defaultEncodeKey() : key;
}

// ----------------------------------------------------------------------------------------
// Right-to-left forms

namespace {

const char kArrangedProperty[] = "vemakArrangedRightToLeft";

// Widgets that place their own parts (a combo's edit, a scroll area's bars, a tab
// widget's bar): their children are not the form's controls.
bool placesOwnParts(const QWidget *w)
{
    static const char *const kSelfPlacing[] = {
        "QAbstractScrollArea", "QAbstractSpinBox", "QComboBox", "QTabWidget", "QStackedWidget", "QToolBox",
        "QSplitter", "QMainWindow", "QTabBar", "QAbstractButton", "QLineEdit", "QAbstractSlider",
        "QDialogButtonBox", "QMenuBar", "QStatusBar", "QToolBar", "QDockWidget", "QCalendarWidget", "QLabel",
        "QProgressBar",
    };
    for (const char *name : kSelfPlacing)
        if (w->inherits(name))
            return true;
    return false;
}

struct Page {
    QWidget *widget;
    int width;  // the width its controls are mirrored within
};

// The pages a self-placing widget holds the form's controls in. A stack sizes only the
// page on show, the others when they are turned to: all take the stack's width.
QList<Page> pagesOf(QWidget *w)
{
    QList<QWidget *> widgets;
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            widgets << tabs->widget(i);
    } else if (auto *stack = qobject_cast<QStackedWidget *>(w)) {
        for (int i = 0; i < stack->count(); ++i)
            widgets << stack->widget(i);
    } else if (auto *toolBox = qobject_cast<QToolBox *>(w)) {
        for (int i = 0; i < toolBox->count(); ++i)
            widgets << toolBox->widget(i);
    } else if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
        widgets << scroll->widget();
    } else if (auto *window = qobject_cast<QMainWindow *>(w)) {
        widgets << window->centralWidget();
        for (QDockWidget *dock : window->findChildren<QDockWidget *>(Qt::FindDirectChildrenOnly))
            widgets << dock->widget();
    } else if (auto *dock = qobject_cast<QDockWidget *>(w)) {
        widgets << dock->widget();
    }
    QList<Page> pages;
    for (QWidget *page : std::as_const(widgets)) {
        if (!page)
            continue;
        const auto *stack = qobject_cast<const QStackedWidget *>(page->parentWidget());
        pages.append({page, stack ? stack->contentsRect().width() : page->width()});
    }
    return pages;
}

bool inLayout(QLayout *layout, const QWidget *w)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || inLayout(item->layout(), w))
            return true;
    }
    return false;
}

void mirrorControls(QWidget *container, int width)
{
    if (placesOwnParts(container)) {
        for (const Page &page : pagesOf(container))
            mirrorControls(page.widget, page.width);
        return;
    }
    for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A layout mirrors its widgets itself once the direction is right to left.
        if (!inLayout(container->layout(), child))
            child->move(width - child->x() - child->width(), child->y());
        mirrorControls(child, child->width());
    }
}

// Mirrors a form's controls when it is first shown: screens arrange their forms while
// loading them, before the frames, tabs and pages have their final widths.
class MirrorOnShow final : public QObject {
public:
    explicit MirrorOnShow(QWidget *form) : QObject(form) { form->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *form = static_cast<QWidget *>(watched);
            form->removeEventFilter(this);
            mirrorControls(form, form->width());
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void SystemObject::ArrangeRightToLeft(QWidget *form)
{
    if (!form)
        fail(QStringLiteral("فرمي براي چينش راست به چپ داده نشده است"));
    if (form->property(kArrangedProperty).toBool())
        return;
    form->setProperty(kArrangedProperty, true);
    form->setLayoutDirection(Qt::RightToLeft);
    if (form->isVisible())
        mirrorControls(form, form->width());
    else
        new MirrorOnShow(form);
}

// ----------------------------------------------------------------------------------------
// Clock and file dialogs

const os::Clock &SystemObject::clock() const
{
    return os::clock();
}

void SystemObject::setClock(const os::Clock *clock)
{
    m_installedClock = clock ? clock : &m_machineClock;
    os::setClock(m_installedClock);
}

QString SystemObject::ChooseFileName(const QString &filter, const QString &defaultExtension, bool showOpen,
                                     const QString &title, const QString &initialFile)
{
    return os::chooseFile({showOpen ? os::FileDialogRequest::Open : os::FileDialogRequest::Save, title, filter,
                           defaultExtension, initialFile});
}

void SystemObject::setCellTextInTooltip(bool on)
{
    m_cellTextInTooltip = on;
    DataView::setDefaultCellTextInTooltip(on);
}

}  // namespace vemak::datalib
