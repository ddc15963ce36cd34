#include "platform/datalib/ui/GuardedApplication.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/datalib/ui/TitleFit.h"
#include "platform/os/ProgramLog.h"

#include <QLibraryInfo>
#include <QMetaEnum>
#include <QProxyStyle>
#include <QThread>
#include <QTranslator>
#include <exception>

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

namespace vemak::datalib {

QList<QTranslator *> installQtTranslations(const QString &folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    QList<QTranslator *> installed;
    // Qt 6 keeps the print support's texts in qtbase's catalogue.
    for (const char *catalogue : {"qtbase_fa"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString::fromLatin1(catalogue), from) && QCoreApplication::installTranslator(translator))
            installed << translator;
        else
            delete translator;
    }
    // Qt turns the direction by the catalogue only while nobody set one; the program did.
    if (!installed.isEmpty())
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    return installed;
}

namespace {

// Labels and buttons keep their "&" shortcuts (Alt with the letter still moves there), but the
// letter is not underlined: under a Persian letter the line read as a stray underscore, where
// Windows shows it only while Alt is held.
class ProgramStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *data) const override
    {
        if (hint == SH_UnderlineShortcut)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setStyle(new ProgramStyle);
    installEventFilter(newTitleFit(this));
}

GuardedApplication::~GuardedApplication() = default;

QString GuardedApplication::unknownErrorText()
{
    return QStringLiteral("خطاي ناشناخته");
}

QString GuardedApplication::logLineOf(const QString &message, QEvent::Type event, const char *receiverClass,
                                      const QString &receiverName)
{
    const char *eventName = QMetaEnum::fromType<QEvent::Type>().valueToKey(event);
    QString receiver = QString::fromLatin1(receiverClass ? receiverClass : "");
    if (!receiverName.isEmpty())
        receiver += QStringLiteral(" «") + receiverName + QStringLiteral("»");
    return QStringLiteral("خطا در رسيدگي به رويداد %1 براي %2؛ برنامه ادامه يافت: %3")
        .arg(eventName ? QString::fromLatin1(eventName) : QString::number(int(event)), receiver, message);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Taken before the delivery: a handler may delete its object before it fails.
    const char *receiverClass = receiver ? receiver->metaObject()->className() : "";
    const QString receiverName = receiver ? receiver->objectName() : QString();
    const QEvent::Type type = event ? event->type() : QEvent::None;
    QString message;
    QString shown;
    try {
        return QApplication::notify(receiver, event);
#if defined(__GLIBCXX__)
    } catch (const abi::__forced_unwind &) {
        throw;  // a thread being cancelled must go on unwinding
#endif
    } catch (const DbError &e) {
        message = e.message();
    } catch (const ConfigurationError &e) {
        // The program's own fault: its words are for whoever reads the log, not the clerk.
        message = e.message();
        shown = configurationErrorNotice();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = unknownErrorText();
    }
    // Out of the handler: nothing of the error is in flight while the log is written.
    if (event)
        event->ignore();
    escaped(message, shown, type, receiverClass, receiverName);
    return false;
}

void GuardedApplication::escaped(const QString &message, const QString &shown, QEvent::Type event,
                                 const char *receiverClass, const QString &receiverName)
{
    const QString line = logLineOf(SystemObject::masked(message), event, receiverClass, receiverName);
    const QString masked = SystemObject::masked(shown.isEmpty() ? message : shown);
    if (QThread::currentThread() != thread()) {
        // The log and the boxes belong to the application's thread.
        QMetaObject::invokeMethod(
            this,
            [this, line, masked] {
                os::logLine(line);
                queueBox(masked);
            },
            Qt::QueuedConnection);
        return;
    }
    os::logLine(line);
    queueBox(masked);
}

void GuardedApplication::queueBox(const QString &message)
{
    if (m_waiting.contains(message))
        return;
    m_waiting.append(message);
    if (m_showQueued)
        return;
    m_showQueued = true;
    QMetaObject::invokeMethod(this, [this] { showWaitingBoxes(); }, Qt::QueuedConnection);
}

void GuardedApplication::showWaitingBoxes()
{
    m_showQueued = false;
    // A box of ours is open (this call came through its loop): that call shows the rest.
    if (m_showing)
        return;
    m_showing = true;
    while (!m_waiting.isEmpty()) {
        try {
            SystemObject::showErrorBox(m_waiting.first());
        } catch (const std::exception &e) {
            // The box's own failure: logged, and the box counts as shown.
            os::logLine(QString::fromUtf8(e.what()));
        } catch (...) {
            os::logLine(unknownErrorText());
        }
        m_waiting.removeFirst();
    }
    m_showing = false;
}

}  // namespace vemak::datalib
