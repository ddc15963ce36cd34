/*
 * The constructor builds the log window's controls and layout. Form_Load then opens one data view
 * over aLogs, which takes its filter and row limit from the text boxes each time its refresh
 * command fires. The timer, check boxes and buttons all work through that view pointer, which
 * Form_Load sets and unloadMore clears, so the public handlers that touch it check it for null
 * first. The activity grid stands apart from the view: it is filled from a stored procedure on the
 * warehouse connection and shown only while Current Activities is checked.
 */
#include "admin/frmaLogs.h"

#include "core/ui/FormBuilders.h"
#include "admin/LogCondition.h"
#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::admin {

namespace {

// The headings are split on '|'. The leading bar gives an empty heading for column 0, so the split
// yields 9 entries.
const QString kActivityHeadings = QStringLiteral("|spID|ecID|Status|Loginame|HostNme|Blk|dbName|Cmd");
// The trailing blanks let "WHERE " be appended directly.
const QString kDeleteStatement = QStringLiteral("Delete From aLogs  ");
const QString kDeleteQuestion = QStringLiteral("آيا سطرهاي گزارش كار كه با اين شرط همخواني دارند حذف شوند؟");
const QString kNoDeleteRight = QStringLiteral("شما اجازه حذف سطرهاي گزارش كار را نداريد");

QLabel *label(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    return l;
}

}  // namespace

void SetGrdProp(datalib::FlexGrid *grid, int count)
{
    // Each step on its own: a grid without rows or columns still gets the rest.
    grid->setRedraw(0);
    grid->setBackColorFixed(0x00C0E0FF);  // RGB(255, 224, 192)
    grid->setGridColor(0x00C0C0C0);
    grid->setAllowUserResizing(1);
    grid->setSelectionMode(1);
    grid->setExtendLastCol(true);
    grid->setEllipsis(1);
    // AutoSize runs only when there is at least one non-fixed column; with Cols equal to FixedCols
    // the range would be empty.
    if (grid->Cols() > grid->FixedCols())
        grid->AutoSize(grid->FixedCols(), grid->Cols() - 1);
    // Every column, including the fixed ones, is right-aligned.
    for (int c = 0; c < grid->Cols(); ++c)
        grid->setColAlignment(c, datalib::FlexGrid::AlignRightCenter);
    grid->setRedraw(1);
    // The only caller passes 0, which asks for nothing more.
    (void)count;
}

frmaLogs::frmaLogs() : session::ScreenBase("frmaLogs", QStringLiteral("Logs"))
{
    // The window's own labels are English: it reads left to right.
    setLayoutDirection(Qt::LeftToRight);
    picGrid = box("picGrid");
    picCommands = box("picCommands");
    picNavigation = box("picNavigation");
    // The headings split gives 9 columns here, before any data arrives.
    flxActivity = new datalib::FlexGrid(this);
    flxActivity->setObjectName(QStringLiteral("flxActivity"));
    // The activity's columns exist from the start, so the grid's fixed look covers them all.
    flxActivity->setCols(int(kActivityHeadings.split(u'|').size()));

    // txtWhere starts with the condition " 1= 1 ", which is true for every row. txtSql starts with
    // "WHERE Status = 4".
    txtWhere = core::named<QLineEdit>(this, "txtWhere", QStringLiteral(" 1= 1 "));
    txtTop = core::named<QLineEdit>(this, "txtTop", QString());
    txtSql = core::named<QLineEdit>(this, "txtSql", QStringLiteral("WHERE Status = 4"));
    txtSecond = core::named<QLineEdit>(this, "txtSecond", QString());
    chkRefresh = new QCheckBox(QStringLiteral("Auto Refresh"), this);
    chkRefresh->setObjectName(QStringLiteral("chkRefresh"));
    chkCurrentActivity = new QCheckBox(QStringLiteral("Current Activities"), this);
    chkCurrentActivity->setObjectName(QStringLiteral("chkCurrentActivity"));
    Command1 = new QPushButton(QStringLiteral("CheckCol"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdDelAll = new QPushButton(QStringLiteral("Delete All"), this);
    cmdDelAll->setObjectName(QStringLiteral("cmdDelAll"));

    fraStatus = new QGroupBox(QStringLiteral("Status"), this);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    auto *statusLayout = new QHBoxLayout(fraStatus);
    const struct {
        QRadioButton **button;
        const char *name;
        const char *caption;
    } options[] = {{&optInsert, "optInsert", "Insert"},
                   {&optUpdate, "optUpdate", "Update"},
                   {&optDelete, "optDelete", "Delete"},
                   {&optOther, "optOther", "Other"}};
    // Each radio button is created straight into the member its table entry points at.
    for (const auto &o : options) {
        *o.button = new QRadioButton(QString::fromLatin1(o.caption), fraStatus);
        (*o.button)->setObjectName(QString::fromLatin1(o.name));
        statusLayout->addWidget(*o.button);
    }

    auto *top = new QGridLayout;
    top->addWidget(label(this, QStringLiteral("SQL Top Rows :")), 0, 0);
    top->addWidget(txtTop, 0, 1);
    top->addWidget(txtWhere, 0, 2, 1, 3);
    top->addWidget(chkRefresh, 1, 0);
    top->addWidget(label(this, QStringLiteral("Seconds:")), 1, 1);
    top->addWidget(txtSecond, 1, 2);
    top->addWidget(chkCurrentActivity, 1, 3);
    top->addWidget(Command1, 1, 4);
    top->addWidget(txtSql, 2, 0, 1, 4);
    top->addWidget(cmdDelAll, 2, 4);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picCommands, 1);
    bottom->addWidget(picNavigation);
    bottom->addWidget(fraStatus);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(picGrid, 3);
    layout->addWidget(flxActivity, 2);
    layout->addLayout(bottom);
    resize(1000, 640);

    m_timer.setObjectName(QStringLiteral("tmrRefresh"));
    // Each tick calls tmrRefresh_Timer. The timer is started only in chkRefresh_Click; Form_Load
    // and unloadMore stop it.
    connect(&m_timer, &QTimer::timeout, this, [this] { tmrRefresh_Timer(); });
    connect(chkRefresh, &QCheckBox::clicked, this, [this] { chkRefresh_Click(); });
    connect(chkCurrentActivity, &QCheckBox::clicked, this, [this] { chkCurrentActivity_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdDelAll, &QPushButton::clicked, this, [this] { cmdDelAll_Click(); });
    // The filter catches double-clicks on txtWhere; see eventFilter.
    txtWhere->installEventFilter(this);
}

frmaLogs::~frmaLogs()
{
    Form_Unload();
}

void frmaLogs::Form_Load()
{
    // Each load starts from the same state: the activity grid hidden, a 10-second interval, a
    // 20-row limit and the timer stopped.
    flxActivity->hide();
    txtSecond->setText(QStringLiteral("10"));
    txtTop->setText(QStringLiteral("20"));
    m_timer.stop();
    core::CenterForm(this);

    core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(picGrid, nullptr, picCommands, picNavigation, 223);
    dv.setTableName(QStringLiteral("aLogs"));
    dv.setSQLOrderBy(QStringLiteral("aLogs.LogSN Desc"));
    // The initial row clause agrees with txtTop's starting value of 20, so the first refresh and
    // later ones show the same number of rows until the box is changed.
    dv.setSQLRows(QStringLiteral("Top 20 "));
    dv.setEditInGrid(true);
    dv.FlexGrid()->setFontSize(9);
    dv.setAccessRight(session::GetAccessRight(QStringLiteral("mnuLogs")));

    datalib::DataViewFields &f = dv.Fields();
    const QVariant identifier = dbvalue::fromDecimal(s.gIdentifier);
    // LogSN and Identifier both default to the session's gIdentifier. gSNOption is passed as
    // LogSN's third argument.
    f.Add(QStringLiteral("LogSN"), QString(), s.gSNOption).setDefaultValue(identifier);
    f.Add(QStringLiteral("SysHostName"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("UserID->{CONVERT(varchar, Users.UserId) + ' - ' + Users.UserName} AS UserID"),
          QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("TableName"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("PrimaryKey"), QStringLiteral("TextBox"));
    // Status is bound to the fraStatus radio group rather than given a grid control type.
    f.Add(QStringLiteral("Status"), fraStatus);
    for (const char *column : {"FieldsName", "FieldsValueOld", "FieldsValueNew", "SysDateTime", "SysUser", "SysAppName",
                               "CompanyAppID"})
        f.Add(QString::fromLatin1(column), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("CompanyID"), QStringLiteral("TextBox")).setDefaultValue(s.gCompanyID);
    f.Add(QStringLiteral("Identifier"), QStringLiteral("TextBox")).setDefaultValue(identifier);

    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) {
                // Only the refresh command is screened; every other command goes through
                // untouched.
                if (aCommand != datalib::CmdRefresh)
                    return;
                // The typed condition becomes the filter only when it reads as one.
                try {
                    const LogCondition c = parseLogCondition(txtWhere->text());
                    // The row limit and filter are set only once the condition parses. A refused
                    // condition cancels the refresh and leaves the previous filter and limit in
                    // place.
                    applyRowLimit();
                    m_dv->setSQLWhere(c.condition, c.params);
                } catch (const LogConditionError &e) {
                    showRefused(e.message());
                    aCancel = true;
                }
            },
            Qt::DirectConnection);

    dv.Refresh(false, false);
    setTahomaFonts();
    tuneFrames();
}

void frmaLogs::unloadMore()
{
    m_timer.stop();
    m_dv = nullptr;
}

void frmaLogs::applyRowLimit()
{
    // Called before each refresh so that a changed txtTop takes effect on the next load.
    const QString rows = rowLimitOf(txtTop->text());
    m_dv->setSQLRows(rows);
}

void frmaLogs::showRefused(const QString &message)
{
    os::messageBox(message, os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
}

void frmaLogs::chkRefresh_Click()
{
    // The interval is read again on each click, so editing txtSecond and then ticking the box
    // applies the new period.
    m_timer.setInterval(refreshIntervalOf(txtSecond->text()));
    if (chkRefresh->isChecked())
        m_timer.start();
    else
        m_timer.stop();
}

void frmaLogs::tmrRefresh_Timer()
{
    if (!m_dv)
        return;
    // The interval is read again on every tick, so a new value in txtSecond takes effect from the
    // next tick without toggling auto refresh.
    m_timer.setInterval(refreshIntervalOf(txtSecond->text()));
    applyRowLimit();
    // The administrator reading down the log keeps the lines in sight; the new ones come in above.
    m_dv->RefreshInPlace(false, false);
    // While Current Activities is checked, each tick also reloads the activity grid.
    if (chkCurrentActivity->isChecked()) {
        setActivityShown(true);
        fillActivity();
    }
}

void frmaLogs::chkCurrentActivity_Click()
{
    if (chkCurrentActivity->isChecked()) {
        // The fixed look is applied each time the box is checked. The grid is then shown and
        // filled at once rather than at the next tick.
        SetGrdProp(flxActivity, 0);
        setActivityShown(true);
        fillActivity();
    } else {
        setActivityShown(false);
    }
}

void frmaLogs::setActivityShown(bool shown)
{
    // The log grid takes the activity grid's place while that is hidden.
    flxActivity->setVisible(shown);
}

void frmaLogs::fillActivity()
{
    datalib::Recordset rs;
    // A failed call is reported and leaves the grid with its previous rows.
    try {
        rs = session::warehouseConnection().SPRecordset(QStringLiteral("sp_GetActivity"),
                                               {datalib::SpArg::in(QStringLiteral("Vemak"), DbType::Text),
                                                datalib::SpArg::in(QStringLiteral("Vemak"), DbType::Text)});
    } catch (const DbError &e) {
        showRefused(e.message());
        return;
    }
    // LoadArray can change the column count, so the headings are written after it. The columns are
    // widened back to 9 if fewer came.
    flxActivity->LoadArray(rs.rows().rows);
    const QStringList headings = kActivityHeadings.split(u'|');
    if (flxActivity->Cols() < headings.size())
        flxActivity->setCols(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c)
        flxActivity->setTextMatrix(0, c, headings.at(c));
    // Every column is sized, taking the row 0 headings into account.
    flxActivity->AutoSize(0, flxActivity->Cols() - 1);
}

void frmaLogs::Command1_Click()
{
    if (!m_dv)
        return;
    datalib::FlexGrid &g = *m_dv->FlexGrid();
    const int statusCol = g.ColIndex(QStringLiteral("Status"));
    const int oldCol = g.ColIndex(QStringLiteral("FieldsValueOld"));
    const int newCol = g.ColIndex(QStringLiteral("FieldsValueNew"));
    // last is the final data row. With no data rows it is FixedRows minus 1, and the loop does not
    // run.
    const int last = g.FixedRows() + int(m_dv->DataRows()) - 1;
    for (int r = g.FixedRows(); r <= last; ++r) {
        // Moving the current row on each pass leaves it on the last data row.
        g.setRow(r);
        const QString oldValues = g.TextMatrix(r, oldCol);
        // A row is marked only when its Status reads "2", its old values contain "<~>" and they
        // differ from its new values. Only the old-values cell is coloured.
        if (g.TextMatrix(r, statusCol) == u"2" && oldValues.contains(QStringLiteral("<~>")) &&
            g.TextMatrix(r, newCol) != oldValues)
            g.setCell(datalib::FlexGrid::CellBackColor, r, oldCol, kChangedColor);
    }
}

void frmaLogs::cmdDelAll_Click()
{
    if (!m_dv)
        return;
    // The right is checked before the condition is read, so a user without it sees only the
    // refusal.
    if (!session::HasAccess(QStringLiteral("mnuLogs"), session::RightDelete)) {
        showRefused(kNoDeleteRight);
        return;
    }
    LogCondition c;
    try {
        // txtSql goes through the same parser as the refresh condition and is never sent as typed.
        c = parseLogCondition(txtSql->text());
    } catch (const LogConditionError &e) {
        showRefused(e.message());
        return;
    }
    // No is the default button, so pressing Enter cancels the deletion.
    if (os::messageBox(kDeleteQuestion, os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRightAlign | os::MbRtlReading,
                       windowTitle()) != os::MbResultYes)
        return;
    try {
        // When the parsed condition is empty, the bare statement is sent and every row of aLogs is
        // deleted. Otherwise the bound condition follows WHERE, with its parameters.
        session::warehouseConnection().Execute(c.condition.isEmpty() ? kDeleteStatement
                                                            : kDeleteStatement + QStringLiteral("WHERE ") + c.condition,
                                      c.params);
    } catch (const DbError &e) {
        showRefused(e.message());
        return;
    }
    // The grid is refreshed only after a successful delete, so it shows the rows that remain.
    m_dv->Refresh(false, false);
}

void frmaLogs::txtWhere_DblClick()
{
    // Fills in the start of a user filter and leaves the value for the user to type.
    txtWhere->setText(QStringLiteral(" aLogs.UserID =  "));
}

bool frmaLogs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtWhere && event->type() == QEvent::MouseButtonDblClick) {
        txtWhere_DblClick();
        // The double-click is consumed so the line edit does not also select a word.
        return true;
    }
    return session::ScreenBase::eventFilter(watched, event);
}

}  // namespace vemak::admin
