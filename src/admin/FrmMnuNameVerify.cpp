#include "admin/FrmMnuNameVerify.h"

#include "session/Login.h"
#include "core/ui/FormBuilders.h"
#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "session/Rights.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::admin {

const QString FrmMnuNameVerify::kSettingsSection = QStringLiteral("MnuNameVerify");

namespace {

const QString kFinished = QStringLiteral("Finished ....");
const QString kWorkTable = QStringLiteral(" if (select Object_id('Tempdb..#TAccess')) is not null drop table #TAccess") +
                           QStringLiteral(" Create table #TAccess(Name varchar(50) ,Sharh VARCHAR(50)) ");
const QString kInsertItem = QStringLiteral("insert into #TAccess(Name,Sharh) values(?,?)");
const QString kNewItems = QStringLiteral(
    "SELECT t.Sharh, t.Name FROM #TAccess t WHERE NOT EXISTS (SELECT 1 FROM uAccess a WHERE a.Name = t.Name)");
const QString kChangedItems = QStringLiteral(
    "SELECT a.Name, a.Sharh AS Sharh_Original, t.Sharh AS Sharh_Current FROM uAccess a "
    "INNER JOIN #TAccess t ON a.Name = t.Name INNER JOIN uSystem s ON a.SystemID = s.SystemSN "
    "WHERE s.SystemNO = ? AND ISNULL(a.Sharh, '') <> ISNULL(t.Sharh, '')");
const QString kUpdateItems = QStringLiteral(
    "UPDATE uAccess SET Sharh = (SELECT TOP 1 t.Sharh FROM #TAccess t WHERE t.Name = uAccess.Name), Type = 'Mnu' "
    "WHERE SystemID IN (SELECT SystemSN FROM uSystem WHERE SystemNO = ?) AND Name IN (SELECT Name FROM #TAccess)");

QString setting(const QString &key, const QString &fallback)
{
    return os::GetSetting(os::programSettingsApp(), FrmMnuNameVerify::kSettingsSection, key, fallback);
}

QString defaultServer()
{
    const auto &common = core::session().gCommonConnection;
    return common ? common->SQLServerName() : QString();
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The main window's menu items in menu order (sub-menus before their items, separators
// included): name and caption.
void collectMenuItems(const QList<QAction *> &actions, QList<QPair<QString, QString>> &items)
{
    for (QAction *action : actions) {
        const QString name = session::menuItemName(action);
        QString caption = action->menu() ? action->menu()->title() : action->text();
        if (action->isSeparator() && caption.isEmpty())
            caption = QStringLiteral("-");
        if (!name.isEmpty())
            items.append({name, caption});
        if (QMenu *menu = action->menu())
            collectMenuItems(menu->actions(), items);
    }
}

QMenuBar *menuBarOf(QWidget *window)
{
    if (!window)
        return nullptr;
    if (auto *main = qobject_cast<QMainWindow *>(window))
        return main->menuBar();
    return window->findChild<QMenuBar *>();
}

}  // namespace

FrmMnuNameVerify::FrmMnuNameVerify() : session::ScreenBase("FrmMnuNameVerify", QStringLiteral("FrmMnuNameVerify"))
{
    setLayoutDirection(Qt::LeftToRight);
    txtServerIP = core::named<QLineEdit>(this, "txtServerIP", setting(QStringLiteral("Server"), defaultServer()));
    txtUserID = core::named<QLineEdit>(this, "txtUserID", setting(QStringLiteral("User"), QStringLiteral("sa")));
    txtPass = core::named<QLineEdit>(this, "txtPass", setting(QStringLiteral("Password"), QStringLiteral("talquren")));
    txtPass->setEchoMode(QLineEdit::Password);
    cmdConnect = button(this, "cmdConnect", QStringLiteral("Connect"));
    CmdData = button(this, "CmdData", QStringLiteral("GetData"));
    CmdInsert = button(this, "CmdInsert", QStringLiteral("Insert New Item"));
    ChkJustCompareInsert = new QCheckBox(QStringLiteral("Just Compare(New)"), this);
    ChkJustCompareInsert->setObjectName(QStringLiteral("ChkJustCompareInsert"));
    CmdUpdate = button(this, "CmdUpdate", QStringLiteral("Update Exist Items"));
    ChkJustCompareUpdate = new QCheckBox(QStringLiteral("Just Compare(Inner join)"), this);
    ChkJustCompareUpdate->setObjectName(QStringLiteral("ChkJustCompareUpdate"));
    GrdData = new datalib::FlexGrid(this);
    GrdData->setObjectName(QStringLiteral("GrdData"));
    GrdData->setCols(3);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Server IP :"), this), 0, 0);
    top->addWidget(txtServerIP, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("User ID :"), this), 1, 0);
    top->addWidget(txtUserID, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Password :"), this), 2, 0);
    top->addWidget(txtPass, 2, 1);
    top->addWidget(cmdConnect, 0, 2);
    top->addWidget(CmdData, 1, 2);
    top->addWidget(CmdInsert, 0, 3);
    top->addWidget(ChkJustCompareInsert, 0, 4);
    top->addWidget(CmdUpdate, 1, 3);
    top->addWidget(ChkJustCompareUpdate, 1, 4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GrdData, 1);
    resize(800, 560);

    connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdConnect_Click(); });
    connect(CmdData, &QPushButton::clicked, this, [this] { CmdData_Click(); });
    connect(CmdInsert, &QPushButton::clicked, this, [this] { CmdInsert_Click(); });
    connect(CmdUpdate, &QPushButton::clicked, this, [this] { CmdUpdate_Click(); });
}

FrmMnuNameVerify::~FrmMnuNameVerify()
{
    Form_Unload();
}

void FrmMnuNameVerify::unloadMore()
{
    if (m_conn)
        m_conn->Close();
    m_conn.reset();
    m_connected = false;
}

void FrmMnuNameVerify::finished()
{
    core::TemplateMsgBox(kFinished);
}

void FrmMnuNameVerify::showError(const QString &message)
{
    os::messageBox(message, os::MbCritical, windowTitle());
}

void FrmMnuNameVerify::cmdConnect_Click()
{
    m_connected = false;
    if (m_conn)
        m_conn->Close();
    m_conn = datalib::NewConnection(txtServerIP->text().trimmed(), QStringLiteral("Common"), txtUserID->text(), txtPass->text());
    m_conn->setConnectionTimeout(60);
    try {
        m_conn->OpenConnection();
        // New access items take the key .021 and the next serial of that site.
        m_conn->setIdentifier(*Decimal::parse(QStringLiteral("0.021")));
        m_conn->setCreateSetSNTrigger(true);
    } catch (const DbError &e) {
        os::systemMessageBox(QString::number(e.code()) + u' ' + e.message());
        m_conn.reset();
        return;
    }
    m_connected = true;
    finished();
}

void FrmMnuNameVerify::clearGrid()
{
    GrdData->setRows(GrdData->FixedRows());
    for (int c = 0; c < GrdData->Cols(); ++c)
        GrdData->setTextMatrix(0, c, QString());
}

void FrmMnuNameVerify::showRows(const QVector<QVector<QVariant>> &rows, const QStringList &headings)
{
    clearGrid();
    GrdData->LoadArray(rows);
    if (GrdData->Cols() < headings.size() + 1)
        GrdData->setCols(int(headings.size()) + 1);
    for (int c = 0; c < headings.size(); ++c)
        GrdData->setTextMatrix(0, c + 1, headings.at(c));
    GrdData->AutoSize(0, GrdData->Cols() - 1);
}

void FrmMnuNameVerify::CmdData_Click()
{
    clearGrid();
    if (!m_connected || !m_conn)
        return;
    // Each step on its own: an item that cannot be written is left out, the others go on.
    try {
        m_conn->executeBatch(kWorkTable);
    } catch (const DbError &) {  // NOLINT(bugprone-empty-catch): the items' inserts tell
    }
    QList<QPair<QString, QString>> items;
    if (QMenuBar *bar = menuBarOf(core::mainWindow()))
        collectMenuItems(bar->actions(), items);
    QVector<QVector<QVariant>> rows;
    for (const auto &[name, caption] : items) {
        try {
            m_conn->Execute(kInsertItem, {name, caption});
            rows.append({caption, name});
        } catch (const DbError &) {  // NOLINT(bugprone-empty-catch): the item is skipped
        }
    }
    GrdData->LoadArray(rows);
    GrdData->AutoSize(0, GrdData->Cols() - 1);
    finished();
}

void FrmMnuNameVerify::CmdInsert_Click()
{
    if (!m_connected || !m_conn)
        return;
    try {
        if (ChkJustCompareInsert->isChecked()) {
            showRows(m_conn->Execute(kNewItems).rows().rows, {QStringLiteral("Sharh"), QStringLiteral("Name")});
        } else {
            datalib::TransactionGuard transaction(*m_conn);
            const QVariant system = m_conn->scalar(QStringLiteral("SELECT SystemSN FROM uSystem WHERE SystemNO = ?"), {session::kVemakSystemNo});
            const datalib::Recordset items = m_conn->Execute(kNewItems);
            const QVariant key = dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.021")));
            for (const QVector<QVariant> &item : items.rows().rows) {
                const QVariant top = m_conn->scalar(QStringLiteral("SELECT MAX(AccessNO) FROM uAccess WHERE SystemID = ?"), {system});
                const qint64 next = dbvalue::isNull(top) ? 1 : dbvalue::coerce(top, DbType::Int64).toLongLong() + 1;
                m_conn->Execute(QStringLiteral("INSERT INTO uAccess (AccessSN, Sharh, Name, AccessNO, SystemID, DefaultEnable, Type) "
                                               "VALUES (?, ?, ?, ?, ?, 0, 'Mnu')"),
                                {key, item.value(0), item.value(1), next, system});
            }
            transaction.commit();
        }
    } catch (const DbError &e) {
        showError(e.message());
        return;
    }
    finished();
}

void FrmMnuNameVerify::CmdUpdate_Click()
{
    if (!m_connected || !m_conn)
        return;
    try {
        if (ChkJustCompareUpdate->isChecked())
            showRows(m_conn->Execute(kChangedItems, {session::kVemakSystemNo}).rows().rows,
                     {QStringLiteral("Name"), QStringLiteral("Sharh_Original"), QStringLiteral("Sharh_Current")});
        else
            m_conn->Execute(kUpdateItems, {session::kVemakSystemNo});
    } catch (const DbError &e) {
        showError(e.message());
        return;
    }
    finished();
}

}  // namespace vemak::admin
