#include "session/Rights.h"

#include "session/Startup.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "session/AuditLog.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>


namespace vemak::session {

namespace {

bool s_loginLineWritten = false;

bool flagSet(const QString &cell)
{
    return !cell.isEmpty() && cell != QLatin1String("0");
}

// Every menu action of the window once: the menu bars' menus and items, depth first, then
// menus of the window that no bar holds.
QList<QAction *> menuActions(QWidget *window)
{
    QList<QAction *> found;
    QSet<QAction *> seen;
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (seen.contains(action))
                continue;
            seen.insert(action);
            found << action;
            if (QMenu *menu = action->menu())
                walk(menu->actions());
        }
    };
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        walk(bar->actions());
    for (QMenu *menu : window->findChildren<QMenu *>())
        walk({menu->menuAction()});
    return found;
}

}  // namespace

datalib::FlexGrid *accessGrid()
{
    return static_cast<datalib::FlexGrid *>(core::session().gAccessGrid.get());
}

quint8 GetAccessFlags(const QString &name)
{
    const datalib::FlexGrid *grid = accessGrid();
    if (!grid)
        return 0;
    const int nameCol = grid->ColIndex(QStringLiteral("Name"));
    if (nameCol < 0)
        return 0;
    // A plain text comparison: the grid's FindRow would also take "10" and "10.0" as equal.
    const QString wanted = name.toUpper();
    const int rows = grid->Rows();
    for (int row = grid->FixedRows(); row < rows; ++row) {
        if (grid->TextMatrix(row, nameCol).toUpper() != wanted)
            continue;
        quint8 flags = 0;
        const struct {
            const char *column;
            quint8 bit;
        } columns[] = {{"Enabled", 1}, {"Ins", 2}, {"Upd", 4}, {"Del", 8}};
        for (const auto &c : columns) {
            const int col = grid->ColIndex(QString::fromLatin1(c.column));
            if (col >= 0 && flagSet(grid->TextMatrix(row, col)))
                flags |= c.bit;
        }
        return flags;
    }
    return 0;
}

qint32 rightsMaskOf(quint8 flags)
{
    return ((flags & 1) ? RightView : 0) | ((flags & 2) ? RightInsert : 0) | ((flags & 4) ? RightUpdate : 0) |
           ((flags & 8) ? RightDelete : 0);
}

qint32 GetAccessRight(const QString &name)
{
    return rightsMaskOf(GetAccessFlags(name));
}

std::function<bool()> classRightGate(const QString &className)
{
    return [className] {
        if (GetAccessRight(className) != 0)
            return true;
        core::TemplateMsgBox(QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد"),
                             os::MbCritical | os::MbRightAlign | os::MbRtlReading, QStringLiteral("توجه"));
        return false;
    };
}

bool HasAccess(const QString &name, qint32 flag)
{
    return (GetAccessRight(name) & flag) != 0;
}

QString menuItemName(const QAction *action)
{
    if (!action->objectName().isEmpty())
        return action->objectName();
    if (const QMenu *menu = action->menu())
        return menu->objectName();
    return QString();
}

void ApplyUserAccess()
{
    ApplyUserAccess(core::mainWindow());
}

void ApplyUserAccess(QWidget *mainWindow)
{
    if (mainWindow) {
        for (QAction *action : menuActions(mainWindow))
            action->setVisible(GetAccessFlags(menuItemName(action)) != 0);
    }
    core::session().gSNOption = GetAccessRight(QStringLiteral("gSNFieldOption")) == RightView ? 0 : 1;
    if (!s_loginLineWritten) {
        InsertLog(QStringLiteral("Login"), Decimal(), -1, QStringLiteral("Login to System Vemak"), programVersion(),
                  QString());
        s_loginLineWritten = true;
    }
}

bool loginLineWritten()
{
    return s_loginLineWritten;
}

void forgetLoginLine()
{
    s_loginLineWritten = false;
}

}  // namespace vemak::session
