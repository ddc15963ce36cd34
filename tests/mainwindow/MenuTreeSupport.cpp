#include "mainwindow/MenuTreeSupport.h"

#include "core/SessionState.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/mdiMain.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QTimer>

namespace vemak::test {

namespace {

using core::ScreenPlacement;

QString nameOf(const QWidget *window)
{
    return core::screenClassName(window);
}

// The screens that open as windows of their own rather than inside the main window.
const QStringList &topLevelScreens()
{
    static const QStringList names{
        QStringLiteral("FrmAllowEditSanad"),   QStringLiteral("Frm_Accept_Edit_Sanad"), QStringLiteral("Frm_Sanad_Edit"),
        QStringLiteral("FrmaKarteShenasaee"),  QStringLiteral("Frm_TransportationRequest"),
        QStringLiteral("FrmSendAsnadMali"),    QStringLiteral("frmKardexPaimankaranMavad"),
        QStringLiteral("FrmRptMojavez"),       QStringLiteral("FrmTafkikBaha"),        QStringLiteral("frm_SanadBeMali"),
        QStringLiteral("Frm_Price_Kala"),      QStringLiteral("frm_TotalReport"),      QStringLiteral("frm_forooshBeShobeh"),
        QStringLiteral("Frm_Tolid_Foroosh"),
    };
    return names;
}

// The result becomes the key field of the class's ScreenClass in registerStandIns; classes not
// listed get an empty key. Each name matches a member that StandInScreen::Form_Load reports.
QByteArray keyPropertyOf(const QString &className)
{
    if (className == QLatin1String("frmAsnad_New") || className == QLatin1String("frmAsnadMali"))
        return "NoeTarakoneshID";
    if (className == QLatin1String("frmVemakSefaresh_Mahsol"))
        return "MatlobSituation";
    if (className == QLatin1String("FrmKardexPay"))
        return "aPayKardex";
    if (className == QLatin1String("frmAzmayeshShenasaee"))
        return "AzmayeshOrKart";
    if (className == QLatin1String("frmShomaresh"))
        return "ShomareshNo";
    return {};
}

}  // namespace

QStringList &screenTrace()
{
    // A function-local static, so every caller shares one list for the whole run; the fixture
    // clears it in both SetUp and TearDown.
    static QStringList trace;
    return trace;
}

QStringList stepsOnly()
{
    // Keeps the step records and filterOn lines, dropping the screens' own load lines.
    QStringList steps;
    for (const QString &s : screenTrace())
        if (!s.startsWith(QLatin1String("Form_Load:")))
            steps << s;
    return steps;
}

int loadsOf(const QString &className)
{
    int n = 0;
    const QString prefix = QStringLiteral("Form_Load:") + className;
    for (const QString &s : screenTrace())
        if (s == prefix || s.startsWith(prefix + u' '))
            ++n;
    return n;
}

// --- stand-ins

StandInScreen::StandInScreen(const QString &name) : className(name)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(300, 200);
}

void StandInScreen::Form_Load()
{
    const core::SessionState &s = core::session();
    QString line = QStringLiteral("Form_Load:") + className;
    // Some classes copy session values into their own members here. The Sefaresh and KardexPay
    // branches only report members as they already stand, so the line shows what was set on the
    // screen before loading.
    if (className == QLatin1String("frmAsnad_New") || className == QLatin1String("frmAsnadMali")) {
        TarakoneshID = s.gTarakoneshID;
        NoeTarakoneshID = s.gNoeTarakoneshID;
        line += QStringLiteral(" gTarakoneshID=%1 gNoeTarakoneshID=%2").arg(TarakoneshID).arg(NoeTarakoneshID);
    } else if (className == QLatin1String("frmAzmayeshShenasaee")) {
        AzmayeshOrKart = s.gAzmayeshOrKart;
        line += QStringLiteral(" gAzmayeshOrKart=%1").arg(AzmayeshOrKart);
    } else if (className == QLatin1String("frmShomaresh")) {
        ShomareshNo = s.gShomareshNo;
        line += QStringLiteral(" gShomareshNo=%1").arg(ShomareshNo);
    } else if (className == QLatin1String("frmVemakSefaresh_Mahsol")) {
        line += QStringLiteral(" V_SqlWhere=") + V_SqlWhere + QStringLiteral(" MatlobSituation=%1").arg(MatlobSituation);
    } else if (className == QLatin1String("FrmKardexPay")) {
        line += QStringLiteral(" aPayKardex=%1").arg(aPayKardex);
    } else if (className == QLatin1String("FrmaKarteShenasaee")) {
        // Reads the session value without storing it on the screen.
        line += QStringLiteral(" gNoeTarakoneshID=%1").arg(s.gNoeTarakoneshID);
    } else if (className == QLatin1String("frmPeymankarInfo")) {
        PeymankarInfoTarafeSanadID = s.gPeymankarInfoTarafeSanadID;
        line += QStringLiteral(" gPeymankarInfoTarafeSanadID=%1").arg(PeymankarInfoTarafeSanadID);
    }
    screenTrace() << line;
    setWindowTitle(designTitle(className));
}

void StandInScreen::filterOn(double aTarafeSanadID)
{
    // Replaces any value that Form_Load copied from the session.
    PeymankarInfoTarafeSanadID = aTarafeSanadID;
    screenTrace() << QStringLiteral("filterOn:%1=%2").arg(className).arg(aTarafeSanadID);
}

StandInDialog::StandInDialog(const QString &className)
{
    setObjectName(className);
}

void StandInDialog::Form_Load()
{
    screenTrace() << QStringLiteral("Form_Load:") + objectName();
}

void StandInDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    wasShown = true;
    // The zero-delay timer rejects the dialog once the event loop runs again, which ends a modal
    // wait with no user input; wasShown lets a test check that the dialog really appeared.
    QTimer::singleShot(0, this, &QDialog::reject);
}

QStringList menuTreeScreenClasses()
{
    QStringList names;
    // Collects both screen names of each menu entry in table order, skipping null names and
    // duplicates, then appends the fixed screen constants not already present.
    for (const mainwindow::MenuEntry &e : mainwindow::menuTable()) {
        for (const char *screen : {e.screen, e.screen2})
            if (screen && !names.contains(QString::fromLatin1(screen)))
                names << QString::fromLatin1(screen);
    }
    for (const QString &name : {mainwindow::kDocumentScreen, mainwindow::kRialDocumentScreen,
                                mainwindow::kOrderParamsScreen, mainwindow::kContractorKardexScreen,
                                mainwindow::kLaboratoryScreen, mainwindow::kCountScreen, mainwindow::kCardScreen,
                                mainwindow::kCounterpartyViewerScreen})
        if (!names.contains(name))
            names << name;
    // The session's own dialogs are opened by the session's calls, not through the registry.
    for (const char *session : {"frmSelectVemak", "frmSelectLocation", "frmXLogin"})
        names.removeAll(QString::fromLatin1(session));
    return names;
}

void registerStandIns()
{
    for (const QString &name : menuTreeScreenClasses()) {
        if (core::screenClass(name))
            continue;
        if (name == QLatin1String("frmInitialize")) {
            core::registerScreen(core::ScreenClass{name, [name] { return static_cast<QWidget *>(new StandInDialog(name)); },
                                                   ScreenPlacement::TopLevel, {}});
            continue;
        }
        core::registerScreen(core::ScreenClass{name, [name] { return static_cast<QWidget *>(new StandInScreen(name)); },
                                               topLevelScreens().contains(name) ? ScreenPlacement::TopLevel
                                                                                : ScreenPlacement::MdiChild,
                                               keyPropertyOf(name)});
    }
}

// --- recording steps

RecordingSteps::RecordingSteps() : m_previous(mainwindow::setScreenSteps(this)) {}

RecordingSteps::~RecordingSteps()
{
    // Puts back whatever steps object was installed before, so nested RecordingSteps objects must
    // be destroyed in reverse order of creation.
    mainwindow::setScreenSteps(m_previous);
}

QWidget *RecordingSteps::findScreen(const QString &className, const QVariant &key)
{
    // The key is appended only when it is valid, giving for example "find:frmShomaresh=3" or plain
    // "find:frmShomaresh".
    screenTrace() << QStringLiteral("find:") + className + (key.isValid() ? u'=' + key.toString() : QString());
    return ScreenSteps::findScreen(className, key);
}

QWidget *RecordingSteps::createScreen(const QString &className)
{
    screenTrace() << QStringLiteral("create:") + className;
    return ScreenSteps::createScreen(className);
}

QWidget *RecordingSteps::sharedScreen(const QString &className)
{
    screenTrace() << QStringLiteral("shared:") + className;
    return ScreenSteps::sharedScreen(className);
}

void RecordingSteps::loadScreen(QWidget *window)
{
    screenTrace() << QStringLiteral("load:") + nameOf(window);
    ScreenSteps::loadScreen(window);
}

void RecordingSteps::showScreen(QWidget *window)
{
    screenTrace() << QStringLiteral("show:") + nameOf(window);
    ScreenSteps::showScreen(window);
}

void RecordingSteps::showModal(QWidget *window)
{
    // A dialog deleted when it closes is gone once the wait is over.
    const QString name = nameOf(window);
    screenTrace() << QStringLiteral("modal:") + name;
    ScreenSteps::showModal(window);
    // Anything recorded between the modal and modal-end lines happened while the modal wait was
    // running.
    screenTrace() << QStringLiteral("modal-end:") + name;
}

void RecordingSteps::focusScreen(QWidget *window)
{
    screenTrace() << QStringLiteral("focus:") + nameOf(window);
    ScreenSteps::focusScreen(window);
}

void RecordingSteps::setTitle(QWidget *window, const QString &title)
{
    screenTrace() << QStringLiteral("title:") + nameOf(window) + u'=' + title;
    ScreenSteps::setTitle(window, title);
}

void RecordingSteps::setMember(QWidget *window, const char *name, const QVariant &value)
{
    screenTrace() << QStringLiteral("member:") + nameOf(window) + u'.' + QString::fromLatin1(name) + u'=' + value.toString();
    ScreenSteps::setMember(window, name, value);
}

void RecordingSteps::setFonts(QWidget *window)
{
    screenTrace() << QStringLiteral("fonts:") + nameOf(window);
    ScreenSteps::setFonts(window);
}

void RecordingSteps::setBusy(bool busy)
{
    screenTrace() << (busy ? QStringLiteral("busy:on") : QStringLiteral("busy:off"));
    ScreenSteps::setBusy(busy);
}

void RecordingSteps::handOver(mainwindow::HandOver which, qint32 value)
{
    static const char *const names[] = {"gTarakoneshID", "gNoeTarakoneshID", "gNoeReports", "gAzmayeshOrKart",
                                        "gShomareshNo"};
    // Indexes the name array by the enumerator's integer value, so the array order has to match
    // the order of HandOver's enumerators.
    screenTrace() << QStringLiteral("handOver:%1=%2").arg(QString::fromLatin1(names[int(which)])).arg(value);
    ScreenSteps::handOver(which, value);
}

void RecordingSteps::handOverCounterparty(double aTarafeSanadID)
{
    screenTrace() << QStringLiteral("handOver:gPeymankarInfoTarafeSanadID=%1").arg(aTarafeSanadID);
    ScreenSteps::handOverCounterparty(aTarafeSanadID);
}

void RecordingSteps::callMember(QWidget *window, const char *name, const QVariant &argument)
{
    screenTrace() << QStringLiteral("call:%1.%2=%3").arg(nameOf(window), QString::fromLatin1(name), argument.toString());
    ScreenSteps::callMember(window, name, argument);
}

// --- report manager

void RecordingReportManager::InitBaseData(qint16 year, const Decimal &warehouse)
{
    // Each report manager method only appends a line to calls, so tests check the sequence of
    // calls and nothing is run.
    calls << QStringLiteral("InitBaseData:%1,%2").arg(year).arg(warehouse.toString());
}

void RecordingReportManager::GetReport(const QVariant &key, const QString &name, const QString &description)
{
    calls << QStringLiteral("GetReport:%1,%2,%3").arg(key.toString(), name, description);
}

void RecordingReportManager::ShowReport(const QString &name, const QString &source, const QVariantList &arguments)
{
    // Only the number of arguments is recorded, not their values.
    calls << QStringLiteral("ShowReport:%1,%2,%3").arg(name, source).arg(arguments.size());
}

// --- windows

void closeRegisteredScreens(mainwindow::mdiMain *window)
{
    // Only windows of registered classes are closed. TearDown calls this before clearing the
    // registry, because an empty registry would match no window.
    const QStringList registered = core::registeredScreens();
    for (QWidget *w : core::loadedWindows())
        if (registered.contains(core::screenClassName(w)))
            w->close();
    if (window)
        window->mdiArea()->closeAllSubWindows();
    // Flushes pending deferred deletes so closed windows are destroyed now, before the next test
    // or the registry clear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- usage log

double lastLogSN()
{
    const QVariant v = core::session().gConnection->scalar(QStringLiteral("SELECT MAX(LogSN) FROM aLogs"));
    // MAX over an empty table gives NULL, mapped to 0.0. Passing that to usageLinesAfter then
    // returns every row with a positive LogSN.
    return dbvalue::isNull(v) ? 0.0 : v.toDouble();
}

QStringList usageLinesAfter(double afterLogSN)
{
    QStringList lines;
    datalib::Recordset rs = core::session().gConnection->Execute(
        QStringLiteral("SELECT TableName, PrimaryKey, Status, FieldsName, FieldsValueOld, FieldsValueNew FROM aLogs "
                       "WHERE LogSN > ? ORDER BY LogSN"),
        {afterLogSN});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList parts;
        for (int i = 0; i < 6; ++i)
            parts << dbvalue::toText(rs.value(i));
        // Each row becomes one line with the six columns in select order, joined by '|', for
        // example "TableName|PrimaryKey|Status|FieldsName|FieldsValueOld|FieldsValueNew".
        lines << parts.join(u'|');
    }
    return lines;
}

}  // namespace vemak::test
