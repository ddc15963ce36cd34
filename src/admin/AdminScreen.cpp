#include "admin/AdminScreen.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "session/MainWindowServices.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace vemak::admin {

datalib::Connection &warehouseConnection()
{
    const auto &connection = core::session().gConnection;
    if (!connection)
        throw DbError(QStringLiteral("ارتباط با بانك اطلاعات وماک برقرار نيست"));
    return *connection;
}

AdminScreen::AdminScreen(const char *objectName, const QString &caption)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
}

AdminScreen::~AdminScreen()
{
    Form_Unload();
}

QWidget *AdminScreen::box(const char *name, QWidget *parent)
{
    auto *w = new QWidget(parent ? parent : this);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

dataview::CXDataView &AdminScreen::newView(datalib::Connection *connection)
{
    m_views.push_back(dataview::NewXDataView(connection ? *connection : warehouseConnection()));
    m_views.back()->DataView().engine().setScreenName(objectName());
    return *m_views.back();
}

void AdminScreen::loadLists(dataview::CXDataView &detail)
{
    detail.DataView().engine().refreshCombos();
}

void AdminScreen::setTahomaFonts()
{
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
}

void AdminScreen::tuneFrames()
{
    dataview::clsManiFest().ChangeCtlContainer(this, true);
    m_tuned = true;
}

void AdminScreen::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    unloadMore();
    if (m_tuned) {
        dataview::clsManiFest().RollbackTuning(this);
        m_tuned = false;
    }
    for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
        (*it)->Done();
    m_views.clear();
}

void AdminScreen::keyPressEvent(QKeyEvent *event)
{
    if (!m_helpTopic.isEmpty() && event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        session::mainWindowServices().ShowHtmlHelp(m_helpTopic);
        return;
    }
    QWidget::keyPressEvent(event);
}

void AdminScreen::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::admin
