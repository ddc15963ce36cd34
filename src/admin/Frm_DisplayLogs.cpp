/*
 * Shows one site's usage log. Five option buttons choose the site, the warehouse database's
 * Preferences give its server, and each search opens a fresh connection to that server and loads
 * V_Logs into the grid. The view is built once in Form_Load on V_Logs1 with a condition no row
 * meets, so it starts with columns and no rows. Only the last search's connection is kept in
 * m_site, and both a new search and unloadMore close it first.
 */
#include "admin/Frm_DisplayLogs.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::admin {

// A site's key is this prefix followed by the option's object name, e.g. "LogServer_Opt_fact1" for
// the second option.
const QString Frm_DisplayLogs::kServerKeyPrefix = QStringLiteral("LogServer_");

namespace {

const QString kSiteQuery = QStringLiteral("select * from V_Logs ") + QStringLiteral(" where 1=1 ");
const QString kNotConfigured = QStringLiteral("سرور «%1» تعريف نشده است");

}  // namespace

Frm_DisplayLogs::Frm_DisplayLogs() : session::ScreenBase("Frm_DisplayLogs", QStringLiteral("گزارش استفاده از سيستم"))
{
    picG = box("picG");
    picC = box("picC");
    picN = box("picN");
    fraSite = new QGroupBox(QStringLiteral("انتخاب محل"), this);
    fraSite->setObjectName(QStringLiteral("fraSite"));
    auto *sites = new QHBoxLayout(fraSite);
    const struct {
        QRadioButton **button;
        const char *name;
        QString caption;
    } options[] = {{&Opt_center, "Opt_center", QStringLiteral("دفتر مركزي")},
                   {&Opt_fact1, "Opt_fact1", QStringLiteral("كارخانه تورلو 1")},
                   {&Opt_fact2, "Opt_fact2", QStringLiteral("كارخانه تورلو 2")},
                   {&Opt_Vemak02, "Opt_Vemak02", QStringLiteral("وماک شماره دو")},
                   {&Opt_Vemak01, "Opt_Vemak01", QStringLiteral("وماک سارول")}};
    // The object names set here also form the Preferences keys, so renaming an option changes
    // which key is read.
    for (const auto &o : options) {
        *o.button = new QRadioButton(o.caption, fraSite);
        (*o.button)->setObjectName(QString::fromLatin1(o.name));
        sites->addWidget(*o.button);
    }
    Opt_center->setChecked(true);
    cmdSearch = new QPushButton(QStringLiteral("جستجو"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));

    auto *top = new QHBoxLayout;
    top->addWidget(fraSite, 1);
    top->addWidget(cmdSearch);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picC, 1);
    bottom->addWidget(picN);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(picG, 1);
    layout->addLayout(bottom);
    resize(900, 560);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
}

Frm_DisplayLogs::~Frm_DisplayLogs()
{
    Form_Unload();
}

void Frm_DisplayLogs::Form_Load()
{
    setTahomaFonts();
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    core::CenterForm(this);
    dv.Init(picG, nullptr, picC, picN, 80);
    dv.setTableName(QStringLiteral("V_Logs1"));
    // "1<>1" matches no row, so the grid opens with the report's columns and no data until a
    // search.
    dv.setSQLWhere(QStringLiteral("1<>1"));
    dv.setAccessRight(8);
    dv.setEditInGrid(false);
    dv.Refresh(false, false);
    setTahomaFonts();
    tuneFrames();
}

void Frm_DisplayLogs::unloadMore()
{
    m_dv = nullptr;
    if (m_site) {
        m_site->Close();
        m_site.reset();
    }
}

QList<QRadioButton *> Frm_DisplayLogs::options() const
{
    // This order defines the index used by siteServer and cmdSearch: 0 is Opt_center and 4 is
    // Opt_Vemak01.
    return {Opt_center, Opt_fact1, Opt_fact2, Opt_Vemak02, Opt_Vemak01};
}

QString Frm_DisplayLogs::siteServer(int index) const
{
    const QList<QRadioButton *> list = options();
    if (index < 0 || index >= list.size())
        return {};
    // The key is bound as a parameter. A null result reads as empty, which means the site is not
    // configured, and blanks around the server are trimmed.
    const QVariant value = session::warehouseConnection().scalar(
        QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?"),
        {QString(kServerKeyPrefix + list.at(index)->objectName())});
    return dbvalue::isNull(value) ? QString() : dbvalue::toText(value).trimmed();
}

void Frm_DisplayLogs::emptyGrid()
{
    if (!m_dv)
        return;
    // An empty set of the report's columns: the rows of the last site go.
    try {
        const datalib::Recordset none = session::warehouseConnection().Execute(QStringLiteral("SELECT * FROM V_Logs1 WHERE 1<>1"));
        // Setting and then clearing the data source leaves the grid with the empty set's columns
        // and none of the previous site's rows.
        m_dv->setDataSource(&none);
        m_dv->setDataSource(nullptr);
    } catch (const DbError &) {  // NOLINT(bugprone-empty-catch): the search's own error is the one shown
    }
}

void Frm_DisplayLogs::cmdSearch_Click()
{
    if (!m_dv)
        return;
    core::Hourglass hourglass;
    const QList<QRadioButton *> list = options();
    int index = 0;
    // The last checked option wins, and with none checked the index stays 0.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->isChecked())
            index = i;
    }
    const int flags = os::MbRightAlign | os::MbRtlReading;
    QString server;
    try {
        server = siteServer(index);
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | flags, windowTitle());
        return;
    }
    if (server.isEmpty()) {
        os::messageBox(kNotConfigured.arg(list.at(index)->text()), os::MbExclamation | flags, windowTitle());
        return;
    }
    // The previous site's connection is closed before the new one opens, so at most one is held.
    if (m_site) {
        m_site->Close();
        m_site.reset();
    }
    try {
        const datalib::Connection &warehouse = session::warehouseConnection();
        std::unique_ptr<datalib::Connection> site = datalib::NewConnection(
            session::resolvedSiteServer(server, warehouse), warehouse.SQLDatabaseName(), warehouse.SQLUserId(), warehouse.SQLPassword());
        // The connection moves into m_site only after it opens. If opening throws, m_site stays
        // null and the local pointer frees the connection.
        site->OpenConnection();
        m_site = std::move(site);
        const datalib::Recordset rows = m_site->Execute(kSiteQuery);
        m_dv->setDataSource(&rows);
        datalib::FlexGrid *grid = m_dv->FlexGrid();
        // Puts the current row on the last fixed row, above the first data row.
        grid->setRow(grid->FixedRows() - 1);
        // The recordset is local, so the view is detached from it once its rows are shown.
        m_dv->setDataSource(nullptr);
    } catch (const DbError &e) {
        // The grid is emptied before the message, so no earlier site's rows stand under the newly
        // chosen site.
        emptyGrid();
        os::messageBox(e.message(), os::MbCritical | flags, windowTitle());
    }
}

}  // namespace vemak::admin
