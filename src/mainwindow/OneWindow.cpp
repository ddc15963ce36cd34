/*
 * Opens the program's screens through one replaceable set of steps, mostly one window per value.
 * Most operations first check that the screen class is registered and look for an open window of
 * that class for the value, focusing it if one is found. Otherwise they write session hand-over
 * values or window properties, create the window and show it, in an order that lets the window's
 * load read what was written. ScreenSteps forwards each step to the screen registry, and
 * screenSteps() picks the installed instance or the file's own static one at each call.
 * BusyPointer and ModalWait tie the wait cursor and modal loops to a scope and to the window's
 * lifetime.
 */
#include "mainwindow/OneWindow.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "platform/os/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

namespace vemak::mainwindow {

namespace {

const QString kRialIssuesTitle = QStringLiteral("ريالي حواله");
const QString kRialReceiptsTitle = QStringLiteral("ريالي رسيد");
// The family value that selects the issues' title; any other value, 1 included, gets the receipts'
// title.
constexpr qint32 kIssues = 101;

// The default steps, a function-local static built on first use, so no install is needed before
// the first operation.
ScreenSteps &ownSteps()
{
    static ScreenSteps steps;
    return steps;
}

// Returns a reference to the pointer so setScreenSteps can overwrite it; null means the own steps
// are in force.
ScreenSteps *&installedSteps()
{
    static ScreenSteps *steps = nullptr;
    return steps;
}

// The busy pointer of a creation; it comes back however the creation ends.
class BusyPointer {
public:
    // Goes through screenSteps(), so installed steps see setBusy(true) and setBusy(false) as a
    // pair around the creation.
    BusyPointer() { screenSteps().setBusy(true); }
    ~BusyPointer() { screenSteps().setBusy(false); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

// Ends a modal wait when the window is hidden, closed or gone.
class ModalWait final : public QObject {
public:
    // Both hooks are set before showModal calls showScreen; the destroyed connection quits the
    // loop when the window is deleted.
    ModalWait(QWidget *window, QEventLoop &loop) : m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            m_loop.quit();
        // Returns false so the window still receives its own Hide and Close events.
        return false;
    }

private:
    // Refers to the loop on showModal's stack; ModalWait lives in the same scope, so the reference
    // never outlives it.
    QEventLoop &m_loop;
};

// A class the program does not have yet is said so; true then.
bool toldMissing(const QString &className)
{
    // A registered class needs no message and lets the caller go on.
    if (core::screenClass(className))
        return false;
    // The class name goes to the box with the message, so the user sees which screen is absent.
    os::messageBox(screenMissingMessage(), os::MbExclamation | os::MbRightAlign | os::MbRtlReading, className);
    return true;
}

// Looked for first: an open window of the class for the value is focused and nothing else
// happens. A class the program does not have yet is said so, and counts as handled.
bool focusOpen(const QString &className, const QVariant &key)
{
    // A missing class answers true, so callers stop without creating anything.
    if (toldMissing(className))
        return true;
    ScreenSteps &steps = screenSteps();
    if (QWidget *open = steps.findScreen(className, key)) {
        steps.focusScreen(open);
        return true;
    }
    return false;
}

}  // namespace

QString screenMissingMessage()
{
    return QStringLiteral("اين فرم هنوز در برنامه وجود ندارد");
}

// --- the registry's steps

QWidget *ScreenSteps::findScreen(const QString &className, const QVariant &key)
{
    // With a key, the lookup compares it as a 64-bit whole number (QVariant::toLongLong), so
    // qint32 and double keys are both accepted.
    if (!key.isValid())
        return core::findLoadedScreen(className);
    return core::findLoadedScreen(className, key.toLongLong());
}

QWidget *ScreenSteps::createScreen(const QString &className)
{
    return core::createScreen(className);
}

QWidget *ScreenSteps::sharedScreen(const QString &className)
{
    return core::sharedScreen(className);
}

void ScreenSteps::loadScreen(QWidget *window)
{
    core::loadScreen(window);
}

void ScreenSteps::showScreen(QWidget *window)
{
    core::showScreen(window);
}

void ScreenSteps::showModal(QWidget *window)
{
    core::loadScreen(window);
    // A QDialog runs its own exec loop and needs no ModalWait.
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->exec();
        return;
    }
    // Modality is set while the window is still hidden, so it holds when showScreen shows it.
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    ModalWait wait(window, loop);
    core::showScreen(window);
    // If showScreen left the window hidden or it closed at once, no Hide would end the loop, so
    // the wait is skipped.
    if (window->isVisible())
        loop.exec();
}

void ScreenSteps::focusScreen(QWidget *window)
{
    core::focusScreen(window);
}

void ScreenSteps::setTitle(QWidget *window, const QString &title)
{
    core::setScreenTitle(window, title);
}

void ScreenSteps::setMember(QWidget *window, const char *name, const QVariant &value)
{
    // A name the class does not declare would only become a dynamic property of the window.
    if (window->metaObject()->indexOfProperty(name) < 0)
        throw core::ScreenRegistryError("screen " + core::screenClassName(window).toStdString() + " has no member " +
                                        name);
    // A declared name reaches the property's setter or MEMBER field, with the variant converted to
    // the property's type.
    window->setProperty(name, value);
}

void ScreenSteps::setFonts(QWidget *window)
{
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(window, tahoma, tahoma, tahoma);
}

void ScreenSteps::setBusy(bool busy)
{
    // Override cursors stack, so each setBusy(true) must be matched by one setBusy(false);
    // BusyPointer keeps that pairing.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ScreenSteps::handOver(HandOver which, qint32 value)
{
    core::SessionState &s = core::session();
    switch (which) {
    case HandOver::TarakoneshID:
        s.gTarakoneshID = value;
        break;
    case HandOver::NoeTarakoneshID:
        s.gNoeTarakoneshID = value;
        break;
    case HandOver::NoeReports:
        s.gNoeReports = value;
        break;
    case HandOver::AzmayeshOrKart:
        s.gAzmayeshOrKart = value;
        break;
    case HandOver::ShomareshNo:
        // A count outside qint16's range wraps: 70000 becomes 4464.
        s.gShomareshNo = qint16(value);
        break;
    }
}

void ScreenSteps::handOverCounterparty(double aTarafeSanadID)
{
    core::session().gPeymankarInfoTarafeSanadID = aTarafeSanadID;
}

// The search starts at methodOffset, so only methods the window's own class adds are found, not
// those of QWidget or its other bases.
void ScreenSteps::callMember(QWidget *window, const char *name, const QVariant &argument)
{
    const QMetaObject *meta = window->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // The first method with this name and exactly one parameter is the one used.
        if (method.name() != name || method.parameterCount() != 1)
            continue;
        QVariant value = argument;
        // An argument that cannot be converted ends the search at once and falls through to the
        // throw; a later overload is not tried.
        if (!value.convert(method.parameterMetaType(0)))
            break;
        // The converted value's type name and data are handed over, so the method receives its own
        // parameter type.
        method.invoke(window, Qt::DirectConnection, QGenericArgument(value.typeName(), value.constData()));
        return;
    }
    // Reached both when no method matches and when the conversion fails.
    throw core::ScreenRegistryError("screen " + core::screenClassName(window).toStdString() + " has no member " + name);
}

ScreenSteps &screenSteps()
{
    ScreenSteps *steps = installedSteps();
    return steps ? *steps : ownSteps();
}

ScreenSteps *setScreenSteps(ScreenSteps *steps)
{
    ScreenSteps *previous = installedSteps();
    // Ownership stays with the caller, who must reinstall the returned steps before destroying its
    // own.
    installedSteps() = steps;
    return previous;
}

// --- the operations

void ShowDocumentForm(qint32 value)
{
    // The value is the lookup key and both hand-over values.
    if (focusOpen(kDocumentScreen, value))
        return;
    ScreenSteps &steps = screenSteps();
    // Written before createScreen, so the window's load reads them.
    steps.handOver(HandOver::TarakoneshID, value);
    steps.handOver(HandOver::NoeTarakoneshID, value);
    // The busy cursor starts after the lookup, so focusing an open window never shows it.
    BusyPointer busy;
    QWidget *window = steps.createScreen(kDocumentScreen);
    steps.showScreen(window);
}

void ShowRialDocumentForm(qint32 value)
{
    if (focusOpen(kRialDocumentScreen, value))
        return;
    ScreenSteps &steps = screenSteps();
    steps.handOver(HandOver::TarakoneshID, value);
    steps.handOver(HandOver::NoeTarakoneshID, value);
    BusyPointer busy;
    QWidget *window = steps.createScreen(kRialDocumentScreen);
    // The title runs the load, with the hand-over values already written.
    steps.setTitle(window, value == kIssues ? kRialIssuesTitle : kRialReceiptsTitle);
    steps.showScreen(window);
    steps.setFonts(window);
}

void ShowReportList(qint32 kind)
{
    if (focusOpen(kReportListScreen, kind))
        return;
    ScreenSteps &steps = screenSteps();
    // Written before creation, because frmReportSelect copies gNoeReports in its load.
    steps.handOver(HandOver::NoeReports, kind);
    BusyPointer busy;
    QWidget *window = steps.createScreen(kReportListScreen);
    steps.showScreen(window);
    steps.setFonts(window);
}

void ShowOrderParamsProducts(const QString &title, qint32 kind)
{
    if (focusOpen(kOrderParamsScreen, kind))
        return;
    ScreenSteps &steps = screenSteps();
    BusyPointer busy;
    QWidget *window = steps.createScreen(kOrderParamsScreen);
    // Members first: they do not load the window; the title then runs its load with them.
    steps.setMember(window, "V_SqlWhere", kOrderParamsSqlWhere);
    steps.setMember(window, "MatlobSituation", kind);
    steps.setTitle(window, title);
    steps.showScreen(window);
}

void ShowContractorKardex(qint32 kind, const QString &title)
{
    if (focusOpen(kContractorKardexScreen, kind))
        return;
    ScreenSteps &steps = screenSteps();
    BusyPointer busy;
    QWidget *window = steps.createScreen(kContractorKardexScreen);
    // Set before setTitle, which runs the load, as in ShowOrderParamsProducts.
    steps.setMember(window, "aPayKardex", kind);
    steps.setTitle(window, title);
    steps.showScreen(window);
}

void ShowAzmayeshOrKart(qint32 mode)
{
    if (focusOpen(kLaboratoryScreen, mode))
        return;
    ScreenSteps &steps = screenSteps();
    // No BusyPointer here, so creating and showing this window leaves the cursor as it is.
    steps.handOver(HandOver::AzmayeshOrKart, mode);
    QWidget *window = steps.createScreen(kLaboratoryScreen);
    steps.showScreen(window);
    steps.setFonts(window);
}

void ShowSabteShomaresh(qint32 count)
{
    if (focusOpen(kCountScreen, count))
        return;
    ScreenSteps &steps = screenSteps();
    // Narrowed to 16 bits by handOver.
    steps.handOver(HandOver::ShomareshNo, count);
    QWidget *window = steps.createScreen(kCountScreen);
    steps.showScreen(window);
    steps.setFonts(window);
}

void ShowKart()
{
    // An invalid QVariant makes findScreen take the first window of the class, so this operation
    // keeps a single card window.
    if (focusOpen(kCardScreen, QVariant()))
        return;
    ScreenSteps &steps = screenSteps();
    QWidget *window = steps.createScreen(kCardScreen);
    steps.showScreen(window);
    steps.setFonts(window);
}

void ShowPeymankarInfo(double aTarafeSanadID)
{
    // Registration is checked on its own because the open window is looked up by class alone, not
    // by the counterparty.
    if (toldMissing(kCounterpartyViewerScreen))
        return;
    ScreenSteps &steps = screenSteps();
    // Written before both branches, so the global holds the latest counterparty whichever path
    // runs.
    steps.handOverCounterparty(aTarafeSanadID);
    if (QWidget *open = steps.findScreen(kCounterpartyViewerScreen)) {
        // Its load read the counterparty it was opened with; a later one is handed to it.
        steps.callMember(open, "filterOn", aTarafeSanadID);
        steps.focusScreen(open);
        return;
    }
    QWidget *window = steps.createScreen(kCounterpartyViewerScreen);
    steps.showScreen(window);
    // A new window is focused after the show, just as an open one is.
    steps.focusScreen(window);
}

void ShowPeymankarDededizer(double aTarafeSanadSN)
{
    if (toldMissing(kProcurementAccessScreen))
        return;
    ScreenSteps &steps = screenSteps();
    QWidget *window = steps.createScreen(kProcurementAccessScreen);
    // Loaded but not shown here; ShowByTarafeSanadSN does its own showing.
    steps.loadScreen(window);
    steps.callMember(window, "ShowByTarafeSanadSN", aTarafeSanadSN);
}

QWidget *ShowAsnadMali(const QString &fDate, const QString &tDate, const QString &vemaks, const QString &noeVemaks,
                       const QVariant &nerkh, const QString &tarakonesh, double kalaCode, const QString &buttonCaption)
{
    const QString screen = QStringLiteral("frmV_AsnadMali");
    if (toldMissing(screen))
        return nullptr;
    ScreenSteps &steps = screenSteps();
    steps.handOver(HandOver::TarakoneshID, 1);
    steps.handOver(HandOver::NoeTarakoneshID, 1);
    QWidget *window = steps.createScreen(screen);
    steps.loadScreen(window);
    // Runs after the load and before the show, so the window appears already filled; the result is
    // not checked, so the later steps run either way.
    QMetaObject::invokeMethod(window, "Show_Asnad", Qt::DirectConnection, Q_ARG(QString, fDate), Q_ARG(QString, tDate),
                              Q_ARG(QString, vemaks), Q_ARG(QString, noeVemaks), Q_ARG(QVariant, nerkh),
                              Q_ARG(QString, tarakonesh), Q_ARG(double, kalaCode));
    steps.showScreen(window);
    // Appends to the title the window has after Show_Asnad and the show: a title T becomes "T _ "
    // followed by the caption.
    steps.setTitle(window, window->windowTitle() + QStringLiteral(" _ ") + buttonCaption);
    steps.focusScreen(window);
    // Clears only the minimised and maximised bits and keeps any other state bits.
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    steps.setFonts(window);
    return window;
}

}  // namespace vemak::mainwindow
