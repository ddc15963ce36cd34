#include "session/ScreenBase.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "session/MainWindowServices.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace vemak::session {

datalib::Connection &warehouseConnection()
{
    const auto &connection = core::session().gConnection;
    if (!connection)
        throw DbError(QStringLiteral("ارتباط با بانك اطلاعات وماک برقرار نيست"));
    return *connection;
}

ScreenBase::ScreenBase(const char *objectName, const QString &caption)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
}

ScreenBase::~ScreenBase()
{
    Form_Unload();
}

QWidget *ScreenBase::box(const char *name, QWidget *parent)
{
    auto *w = new QWidget(parent ? parent : this);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

dataview::CXDataView &ScreenBase::newView(datalib::Connection *connection)
{
    m_views.push_back(dataview::NewXDataView(connection ? *connection : warehouseConnection()));
    m_views.back()->DataView().engine().setScreenName(objectName());
    return *m_views.back();
}

void ScreenBase::loadLists(dataview::CXDataView &detail)
{
    detail.DataView().engine().refreshCombos();
}

QString ScreenBase::stampField(const QString &table, const char *column, const char *alias)
{
    return QStringLiteral("{dbo.FDate(dbo.JToday(CONVERT(char(10), %1.%2, 20),'SHORT' )) + ' ' + CONVERT(char(10), %1.%2, 8)} "
                          "AS %3")
        .arg(table, QLatin1String(column), QLatin1String(alias));
}

void ScreenBase::setTahomaFonts()
{
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
}

void ScreenBase::tuneFrames()
{
    dataview::clsManiFest().ChangeCtlContainer(this, true);
    m_tuned = true;
}

void ScreenBase::endViewsInOrder(std::initializer_list<dataview::CXDataView *> views)
{
    for (dataview::CXDataView *view : views) {
        if (view)
            view->Done();
    }
}

void ScreenBase::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // An unloaded window answers none of its boxes: closing it moves the focus out of the box
    // that held it, and that box's focus-out handler would read views already ended. Its
    // filters go first, as a view's end may move the focus; its connections at the end, as the
    // unload's own steps may follow its boxes' and grids' signals.
    for (QObject *child : findChildren<QObject *>())
        child->removeEventFilter(this);
    const auto untune = [this] {
        if (m_tuned) {
            dataview::clsManiFest().RollbackTuning(this);
            m_tuned = false;
        }
    };
    const auto endViews = [this] {
        for (auto it = m_views.rbegin(); it != m_views.rend(); ++it)
            (*it)->Done();
        m_views.clear();
    };
    if (m_viewsEndFirst) {
        endViews();
        unloadMore();
        untune();
    } else {
        untune();
        unloadMore();
        endViews();
    }
    unloadLast();
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void ScreenBase::keyPressEvent(QKeyEvent *event)
{
    if (!m_helpTopic.isEmpty() && event->key() == Qt::Key_F1 && !(event->modifiers() & m_helpBlocking)) {
        session::mainWindowServices().ShowHtmlHelp(m_helpTopic);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScreenBase::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::session
