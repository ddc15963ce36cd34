/*
 * Builds a goods search window with a search line on top, a grid in the middle, and a bar below
 * holding navigation, export and exit. Form_Load creates the data view over aKala only when the
 * session has a connection, and gives it a condition no row meets, so the grid opens empty. Enter
 * in the search box calls search, which swaps in the code-or-name condition and refreshes.
 * Form_Unload releases the view and is reached from both closeEvent and the destructor, and each
 * method that uses the view first checks that it exists.
 */
#include "basedata/frmKalaSearch.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/os/MessageBox.h"
#include "session/MainWindowServices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::basedata {

frmKalaSearch::frmKalaSearch()
{
    setObjectName(QStringLiteral("frmKalaSearch"));
    setWindowTitle(QStringLiteral("جستجوي كالا"));
    setLayoutDirection(Qt::RightToLeft);
    lblSearch = core::named<QLabel>(this, "lblSearch", QStringLiteral("نام يا كد كالاي مورد جستجو را وارد كنيد :"));
    dbcKakaSearch = core::named<QComboBox>(this, "dbcKakaSearch");
    // Editable so the user can type free text, while NoInsert keeps those typed searches out of
    // the combo's own item list.
    dbcKakaSearch->setEditable(true);
    dbcKakaSearch->setInsertPolicy(QComboBox::NoInsert);
    picG = core::named<QWidget>(this, "picG");
    picN = core::named<QWidget>(this, "picN");
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("ارسال به اکسل"));
    cmdExit = core::named<QPushButton>(this, "cmdExit", QStringLiteral("خروج"));

    auto *top = new QHBoxLayout;
    top->addWidget(lblSearch);
    top->addWidget(dbcKakaSearch, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picN, 1);
    bottom->addWidget(cmdExcel);
    bottom->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(picG, 1);
    layout->addLayout(bottom);
    resize(960, 560);

    // The filter sits on both the combo and its line edit, because while the combo is editable the
    // key presses arrive at the line edit.
    dbcKakaSearch->installEventFilter(this);
    dbcKakaSearch->lineEdit()->installEventFilter(this);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

frmKalaSearch::~frmKalaSearch()
{
    Form_Unload();
}

datalib::TextCondition frmKalaSearch::searchCondition(const QString &text)
{
    // Both halves take the same text and the same Contains match; one tests KalaCode, the other
    // Dsc.
    const datalib::TextCondition code = datalib::textCondition(QStringLiteral("aKala.KalaCode"), datalib::TextMatch::Contains, text);
    const datalib::TextCondition name = datalib::textCondition(QStringLiteral("aKala.Dsc"), datalib::TextMatch::Contains, text);
    // Joins the two SQL pieces with OR and appends the parameters code first, then name, in the
    // same order as the pieces appear in the text. For the text "12" this gives the code
    // condition, OR, the name condition, with the code's parameters ahead of the name's.
    return {code.sql + QStringLiteral(" OR ") + name.sql + u' ', code.params + name.params};
}

void frmKalaSearch::Form_Load()
{
    os::SetPersianKeyboard();
    core::SessionState &s = core::session();
    // Without a connection no view is made, and search, export and unload then return at once; the
    // font and container tuning below still run.
    if (s.gConnection) {
        m_dv = dataview::NewXDataView(*s.gConnection);
        dataview::CXDataView &dv = *m_dv;
        // No detail or command container is passed, only the grid and navigation holders.
        dv.Init(picG, nullptr, nullptr, picN, 127);
        dv.setTableName(QStringLiteral("aKala"));
        // "1>1" is never true, so the Refresh at the end of Form_Load loads no rows until search
        // replaces this condition.
        dv.setSQLWhere(QStringLiteral("1>1"));
        // Links aKala.ForooshCode to the master-data ProductCode; the ForooshCode field below
        // reads through this join.
        dv.AddJoin(QStringLiteral("aKala"), 1, QStringLiteral("VW_ProductMasterData"), QStringLiteral("ForooshCode"),
                   QStringLiteral("ProductCode"));
        datalib::DataViewFields &f = dv.Fields();
        f.Add(QStringLiteral("KalaSN"));
        f.Add(QStringLiteral("KalaCode"), QStringLiteral("TextBox"));
        // The search box only takes the text searched for: bound to the name it would show
        // the name of the row found in place of what was typed.
        f.Add(QStringLiteral("Dsc"));
        f.Add(QStringLiteral("VahedeSanjeshID"), QStringLiteral("DataCombo"));
        f.Add(QStringLiteral("IsActive"), QStringLiteral("Frame (فعال,غير فعال موقت,غير فعال نهايي)"))
            .setCaption(QStringLiteral("وضعيت كالا"));
        f.Add(QStringLiteral("ForooshCode->VW_ProductMasterData.ProductCode")).setCaption(QStringLiteral("کد فروش مرتبط با مسترديتا"));
        // An SQL expression column: a MaterialID that is neither null nor zero shows the first
        // text, and a null or zero one shows the second.
        f.Add(QStringLiteral("{CASE WHEN ISNULL(MaterialID,0)<>0 THEN 'ارتباط دارد' ELSE 'ارتباط ندارد' end} as kalamasterStatus"))
            .setCaption(QStringLiteral(" ارتباط مواد/ملزومات با مسترديتا "));
        f.Add(QStringLiteral("GorooheKalaID"), QStringLiteral("DataCombo"));
        // The next field shows the kind's code under the dictionary's "كد نوع كالا"; this one
        // shows the kind's name, and two columns of one title left the user guessing.
        f.Add(QStringLiteral("NoeKalaID"), QStringLiteral("DataCombo")).setCaption(QStringLiteral("نوع كالا"));
        f.Add(QStringLiteral("NoekalaID->NoekalaCode AS NoekalaCode"), QStringLiteral("DataCombo"));
        f.Add(QStringLiteral("DateEjad"), QStringLiteral("TextBox"), 2);
        f.Add(QStringLiteral("NoeMahsoolID"), QStringLiteral("DataCombo"));
        f.Add(QStringLiteral("Moshakhasat"), QStringLiteral("TextBox"));
        f.Add(QStringLiteral("ManbaeTahiyeh"), QStringLiteral("Frame (داخلي,خارجي,هر دو)"));
        dv.Refresh(false, false);
    }
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
}

void frmKalaSearch::Form_Unload()
{
    // This guard makes the second call, from the destructor after closeEvent has already unloaded,
    // do nothing.
    if (!m_dv)
        return;
    // The tuning is rolled back before the view is finished and then released.
    dataview::clsManiFest().RollbackTuning(this);
    m_dv->Done();
    m_dv.reset();
}

void frmKalaSearch::search()
{
    if (!m_dv)
        return;
    const datalib::TextCondition condition = searchCondition(dbcKakaSearch->currentText());
    m_dv->setSQLWhere(condition.sql, condition.params);
    m_dv->Refresh(false, false);
}

void frmKalaSearch::cmdExcel_Click()
{
    if (m_dv)
        dataview::SaveGridAsExcelText(*m_dv->FlexGrid());
}

bool frmKalaSearch::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == dbcKakaSearch || watched == dbcKakaSearch->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter from either the main keyboard or the keypad runs the search and is consumed, so
        // the combo does not also act on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmKalaSearch::keyPressEvent(QKeyEvent *event)
{
    // Shift+F1 is not caught here and falls through to the base handler.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        session::mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\MS Search Kala.htm"));
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // close runs closeEvent, which unloads the view.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmKalaSearch::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is set after the base show, so typing starts in the search box.
    dbcKakaSearch->setFocus();
}

void frmKalaSearch::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::basedata
