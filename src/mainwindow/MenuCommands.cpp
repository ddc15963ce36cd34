/*
 * Runs the command of a menu entry. runMenuCommand lets it run only while isItemReachable finds
 * the item and every menu above it visible. run then picks a handler by the entry's kind: reports,
 * per-value one-window operations, special items looked up by name, and every other command kind
 * as an ordinary screen opened through the shared ScreenSteps. Usage lines go to
 * session::InsertLog under the entry's logObject, and a DbError, ConfigurationError or other
 * std::exception from a handler ends in a critical message box.
 */
#include "mainwindow/MenuCommands.h"

#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "mainwindow/CatalogueReports.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/OneWindow.h"
#include "mainwindow/mdiMain.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/os/MessageBox.h"
#include "session/AuditLog.h"
#include "session/frmSelectLocation.h"

#include <QAction>
#include <QWidget>

namespace vemak::mainwindow {

namespace {

// The site preference read by the accounting transfer; runSanadMasraf reads PrefInt1Value from its
// row to choose between the entry's two screens.
const QString kTransferPreference = QStringLiteral("Select PrefInt1Value from Preferences where PreferenceKey='VemakDB' And PrefVarCharValue='AsnadMasraf' ");
// Appended to the parent menu's caption to title the product order-parameter window: value 1 takes
// the fixed word, any other value the variable one. The blanks on each side keep the words apart.
const QString kFixedLevel = QStringLiteral(" ثابت ");
const QString kVariableLevel = QStringLiteral(" متغير ");

// Uses the built QAction's text when there is one, so the title and the log match what the menu
// shows; otherwise the table's caption. The fallback dereferences menuEntry's result, so the name
// must be in the table whenever no item is built.
QString captionOf(mdiMain &window, const char *name)
{
    const QAction *item = menuItem(window, QString::fromLatin1(name));
    return item ? item->text() : QString::fromUtf16(menuEntry(QString::fromLatin1(name))->caption);
}

// The object comes from the entry's logObject and the text from the caller; the other fields are a
// default Decimal, -1 and two empty strings.
void writeUsageLine(const MenuEntry &entry, const QString &text)
{
    session::InsertLog(QString::fromLatin1(entry.logObject), Decimal(), -1, text, QString(), QString());
}

// A screen class the program does not have yet: its item is disabled, and reached anyway
// (a shortcut, a test) it only says so.
bool screenAvailable(const QString &className)
{
    // Without a registered class, the missing-screen message is shown with the class name, right
    // to left, and the false return stops every caller before anything is opened or logged.
    if (core::screenClass(className))
        return true;
    os::messageBox(screenMissingMessage(), os::MbExclamation | os::MbRightAlign | os::MbRtlReading, className);
    return false;
}

bool screenAvailable(const char *className)
{
    return screenAvailable(QString::fromLatin1(className));
}

// The kind alone decides which steps run, always in this order. OpenFocusTitleLog: show, focus,
// title, log. TitleOpenLog: title, show, log. OpenTitle: show, title. OpenFocus: show, focus. Open
// matches none of the tests and only shows.
void runOrdinary(mdiMain &window, const MenuEntry &entry)
{
    if (!screenAvailable(entry.screen))
        return;
    ScreenSteps &steps = screenSteps();
    const QString caption = captionOf(window, entry.name);
    // The title and the log text of an item that speaks for its sub-menu are the sub-menu's.
    const QString title = entry.logText == LogText::ParentCaption ? captionOf(window, entry.parent) : caption;
    const MenuKind kind = entry.kind;

    // There is one window per class, so a second click shows the open window again.
    QWidget *screen = steps.sharedScreen(QString::fromLatin1(entry.screen));
    if (kind == MenuKind::TitleOpenLog)
        steps.setTitle(screen, title);
    steps.showScreen(screen);
    if (kind == MenuKind::OpenFocusLog || kind == MenuKind::OpenFocusTitleLog || kind == MenuKind::OpenFocus)
        steps.focusScreen(screen);
    if (kind == MenuKind::OpenTitleLog || kind == MenuKind::OpenFocusTitleLog || kind == MenuKind::OpenTitle)
        steps.setTitle(screen, title);
    if (kind == MenuKind::OpenFocusLog || kind == MenuKind::OpenLog || kind == MenuKind::OpenTitleLog ||
        kind == MenuKind::OpenFocusTitleLog || kind == MenuKind::TitleOpenLog) {
        // Only kinds ending in Log get here. ScreenTitle logs the window's title as it stands
        // after the steps above; None writes nothing, even for a logging kind.
        switch (entry.logText) {
        case LogText::ScreenTitle:
            writeUsageLine(entry, screen->windowTitle());
            break;
        case LogText::ParentCaption:
            writeUsageLine(entry, title);
            break;
        case LogText::Fixed:
            writeUsageLine(entry, QString::fromUtf16(entry.fixedLogText));
            break;
        case LogText::Caption:
            writeUsageLine(entry, caption);
            break;
        case LogText::None:
            break;
        }
    }
}

// Each operation checks the class it opens before it passes entry.value on. Only a Fixed or
// Caption log text writes a line, and only after the call has returned; OneWindowOp::None calls
// and logs nothing.
void runPerValue(mdiMain &window, const MenuEntry &entry)
{
    const QString caption = captionOf(window, entry.name);
    switch (entry.op) {
    case OneWindowOp::DocumentForm:
        if (!screenAvailable(kDocumentScreen))
            return;
        ShowDocumentForm(entry.value);
        break;
    case OneWindowOp::RialDocumentForm:
        if (!screenAvailable(kRialDocumentScreen))
            return;
        ShowRialDocumentForm(entry.value);
        break;
    case OneWindowOp::ReportList:
        if (!screenAvailable(kReportListScreen))
            return;
        ShowReportList(entry.value);
        break;
    case OneWindowOp::OrderParamsProducts:
        if (!screenAvailable(kOrderParamsScreen))
            return;
        // mnuVemakSefaresh_MahsolI has value 1, so its title is the parent caption plus the fixed
        // word; mnuVemakSefaresh_MahsolII has value 0 and gets the variable word.
        ShowOrderParamsProducts(captionOf(window, entry.parent) + (entry.value == 1 ? kFixedLevel : kVariableLevel),
                                entry.value);
        break;
    case OneWindowOp::ContractorKardex:
        if (!screenAvailable(kContractorKardexScreen))
            return;
        ShowContractorKardex(entry.value, caption);
        break;
    case OneWindowOp::AzmayeshOrKart:
        if (!screenAvailable(kLaboratoryScreen))
            return;
        ShowAzmayeshOrKart(entry.value);
        break;
    case OneWindowOp::SabteShomaresh:
        if (!screenAvailable(kCountScreen))
            return;
        ShowSabteShomaresh(entry.value);
        break;
    case OneWindowOp::None:
        return;
    }
    if (entry.logText == LogText::Fixed)
        writeUsageLine(entry, QString::fromUtf16(entry.fixedLogText));
    else if (entry.logText == LogText::Caption)
        writeUsageLine(entry, caption);
}

// No screen check and no usage line here. A null reportProcedure passes an empty string.
void runReport(mdiMain &window, const MenuEntry &entry)
{
    const QString text =
        entry.logText == LogText::Fixed ? QString::fromUtf16(entry.fixedLogText) : captionOf(window, entry.name);
    RunCatalogueReport(QString::fromLatin1(entry.reportKey),
                       entry.reportProcedure ? QString::fromLatin1(entry.reportProcedure) : QString(), text);
}

// The accounting transfer: which screen, by the site's preference row.
void runSanadMasraf(mdiMain &window, const MenuEntry &entry)
{
    // Both classes must be registered before the database is asked, though only one screen is
    // shown.
    if (!screenAvailable(entry.screen) || !screenAvailable(entry.screen2))
        return;
    const auto &connection = core::session().gConnection;
    if (!connection)
        throw DbError(QStringLiteral("ارتباط با بانك اطلاعات وماک برقرار نيست"));
    const datalib::Recordset row = connection->Execute(kTransferPreference);
    ScreenSteps &steps = screenSteps();
    const QString caption = captionOf(window, entry.name);
    if (row.isEmpty()) {
        // The title loads the full transfer screen, and a child screen shows itself when it loads.
        QWidget *screen = steps.sharedScreen(QString::fromLatin1(entry.screen));
        steps.setTitle(screen, caption);
        steps.showScreen(screen);
        writeUsageLine(entry, caption);
        return;
    }
    // NULL, or any value other than 1, takes the first screen; 1 takes screen2. This path sets no
    // title and writes no line.
    const QVariant value = row.value(u"PrefInt1Value");
    const bool monthly = !dbvalue::isNull(value) && value.toLongLong() == 1;
    QWidget *screen = steps.sharedScreen(QString::fromLatin1(monthly ? entry.screen2 : entry.screen));
    steps.showScreen(screen);
    steps.focusScreen(screen);
}

// Shown modal, so the call returns when the screen closes.
void runInitialize(mdiMain &, const MenuEntry &entry)
{
    if (!screenAvailable(entry.screen))
        return;
    screenSteps().showModal(screenSteps().sharedScreen(QString::fromLatin1(entry.screen)));
}

void runMojavezEslah(mdiMain &, const MenuEntry &entry)
{
    if (!screenAvailable(entry.screen))
        return;
    ScreenSteps &steps = screenSteps();
    QWidget *screen = steps.sharedScreen(QString::fromLatin1(entry.screen));
    steps.loadScreen(screen);
    steps.showScreen(screen);
}

// The special items that do something. mnuDefineUsers, mnuElameNiaz and mnuIni are special
// items with an empty command: they have no line here, and so stay disabled (MenuTree.h).
struct SpecialCommand {
    const char *name;
    void (*run)(mdiMain &window, const MenuEntry &entry);
};

// mnuExit, mnuVemakSelect and mnuLogin pass to the window's own click handlers; mnuSelectLocation
// opens the session's chooser, titled by the item's caption and owned by the window.
const SpecialCommand kSpecialCommands[] = {
    {"mnuSanadMasraf", runSanadMasraf},
    {"mnuInitialize", runInitialize},
    {"mnuMojavezEslah", runMojavezEslah},
    {"mnuExit", [](mdiMain &window, const MenuEntry &) { window.mnuExit_Click(); }},
    {"mnuVemakSelect", [](mdiMain &window, const MenuEntry &) { window.mnuVemakSelect_Click(); }},
    {"mnuSelectLocation",
     [](mdiMain &window, const MenuEntry &entry) { session::showSelectLocation(captionOf(window, entry.name), &window); }},
    {"mnuLogin", [](mdiMain &window, const MenuEntry &) { window.mnuLogin_Click(); }},
};

// A case-sensitive linear search where the first match wins; a null name matches nothing.
const SpecialCommand *specialCommand(const MenuEntry &entry)
{
    for (const SpecialCommand &c : kSpecialCommands)
        if (entry.name && qstrcmp(c.name, entry.name) == 0)
            return &c;
    return nullptr;
}

void runSpecial(mdiMain &window, const MenuEntry &entry)
{
    if (const SpecialCommand *command = specialCommand(entry))
        command->run(window, entry);
}

// The default case covers the open kinds only, because every other kind is listed here.
void run(mdiMain &window, const MenuEntry &entry)
{
    switch (entry.kind) {
    case MenuKind::Menu:
    case MenuKind::Separator:
    case MenuKind::WindowList:
    case MenuKind::NoCommand:
        return;
    case MenuKind::Report:
        runReport(window, entry);
        return;
    case MenuKind::PerValue:
        runPerValue(window, entry);
        return;
    case MenuKind::Special:
        runSpecial(window, entry);
        return;
    default:
        runOrdinary(window, entry);
        return;
    }
}

}  // namespace

// Because of the reachability check, a shortcut does nothing while its item or any menu above it
// is hidden. A configuration error is shown through loggedConfigurationError, together with the
// entry's name.
void runMenuCommand(mdiMain &window, const MenuEntry &entry)
{
    if (!isItemReachable(window, entry))
        return;
    try {
        run(window, entry);
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical);
    } catch (const datalib::ConfigurationError &e) {
        os::messageBox(datalib::loggedConfigurationError(e.message(), entry.nameText()),
                       os::MbCritical | os::MbRightAlign | os::MbRtlReading);
    } catch (const std::exception &e) {
        os::messageBox(QString::fromLocal8Bit(e.what()), os::MbCritical);
    }
}

// isCommandAvailable and refreshMenuAvailability use this to keep the empty special items
// disabled.
bool hasSpecialCommand(const MenuEntry &entry)
{
    return entry.kind == MenuKind::Special && specialCommand(entry) != nullptr;
}

// True for any known name, even when the reachability check stops the command.
bool runMenuCommand(mdiMain &window, const QString &name)
{
    const MenuEntry *entry = menuEntry(name);
    if (!entry)
        return false;
    runMenuCommand(window, *entry);
    return true;
}

}  // namespace vemak::mainwindow
