/*
 * Builds the monthly plan, production and sales screen. Form_Load fills the year box and the two
 * month boxes and makes a view-only data view. Cmd_Run_Click checks the year, binds the procedure
 * call with the year's last two digits and the two month numbers, refreshes the view, and then
 * lays out the grid's columns. FillMounthText serves two uses: filling a box, and, when given no
 * box, turning a month name into its number. The call of each run is kept in m_call.
 */
#include "reports/management/Frm_Tolid_Foroosh.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ReportGrid.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::reports {

namespace {

// The view-only grid with find, refresh and close, and Print for the grid's print-out.
constexpr int kPlanOptions = 224 | datalib::OptPrint;

}  // namespace

Frm_Tolid_Foroosh::Frm_Tolid_Foroosh()
    : ScreenBase("Frm_Tolid_Foroosh", QStringLiteral("گزارش ميزان برنامه توليد ، توليد و فروش ماهيانه به تفكيك كارخانه"))
{
    Lbl_Sal = core::named<QLabel>(this, "Lbl_Sal", QStringLiteral("انتخاب سال:"));
    cmb_sal = core::named<QComboBox>(this, "cmb_sal");
    Lbl_Mah = core::named<QLabel>(this, "Lbl_Mah", QStringLiteral("از ماه :"));
    cmbMah = core::named<QComboBox>(this, "cmbMah");
    Lbl_Mah2 = core::named<QLabel>(this, "Lbl_Mah2", QStringLiteral("تا ماه :"));
    Cmb_Mah2 = core::named<QComboBox>(this, "Cmb_Mah2");
    // Editable, so a year or month can be typed. The run checks the typed year, and a typed month
    // that matches no name sends 0.
    for (QComboBox *c : {cmb_sal, cmbMah, Cmb_Mah2})
        c->setEditable(true);
    Cmd_Run = core::named<QPushButton>(this, "Cmd_Run", QStringLiteral("اجراي گزارش"));
    Cmd_Exit = core::named<QPushButton>(this, "Cmd_Exit", QStringLiteral("خروج"));
    PicMaster = box("PicMaster");
    PicCR = box("PicCR");
    PicNR = box("PicNR");

    auto *top = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Lbl_Sal, cmb_sal, Lbl_Mah, cmbMah, Lbl_Mah2, Cmb_Mah2, Cmd_Run, Cmd_Exit})
        top->addWidget(w);
    top->addStretch(1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(PicCR);
    bar->addStretch(1);
    bar->addWidget(PicNR);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PicMaster, 1);
    layout->addLayout(bar);
    resize(900, 560);

    connect(Cmd_Run, &QPushButton::clicked, this, [this] { Cmd_Run_Click(); });
    connect(Cmd_Exit, &QPushButton::clicked, this, [this] { close(); });
}

Frm_Tolid_Foroosh::~Frm_Tolid_Foroosh()
{
    Form_Unload();
}

void Frm_Tolid_Foroosh::Form_Load()
{
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
    FillYear(cmb_sal);
    FillMounthText(cmbMah, QString(), true);
    FillMounthText(Cmb_Mah2, QString(), true);
    m_view = &newView();
    // The access right and view-only mode are set before Init.
    m_view->setAccessRight(8);
    m_view->setEditInGrid(false);
    m_view->Init(PicMaster, nullptr, PicCR, PicNR, kPlanOptions);
}

void Frm_Tolid_Foroosh::FillYear(QComboBox *cmbName)
{
    // kFirstYear is the lowest year listed. The highest comes from the shared year helper.
    core::FillYearCombo(cmbName, kFirstYear);
}

int Frm_Tolid_Foroosh::FillMounthText(QComboBox *cmbName, const QString &GetName, bool DefultMonth)
{
    // Maps the flag to 1 (select the current month) or 0.
    return core::FillMonthCombo(cmbName, GetName, DefultMonth ? 1 : 0);
}

void Frm_Tolid_Foroosh::Cmd_Run_Click()
{
    if (!m_view)
        return;
    const QString year = cmb_sal->currentText().trimmed();
    bool number = false;
    const int value = year.toInt(&number);
    // Refuses an empty, non-numeric or out-of-range year. For example, "1384" is refused, and
    // "1402" passes when the last listed year is at least 1402.
    if (year.isEmpty() || !number || value < kFirstYear || value > core::lastListedYear()) {
        os::systemMessageBox(QStringLiteral("ورودي را درست انتخاب نماييد"), os::MbOkOnly);
        return;
    }
    {
        core::Hourglass hourglass;
        // Exit stays disabled for the length of the refresh, so the screen is not closed in the
        // middle of one.
        Cmd_Exit->setEnabled(false);
        // A fresh call each run replaces the previous one, so its arguments never pile up.
        m_call = dataview::ReportCall(QStringLiteral("sp_Mizan_Barnameh_Tolid_backup_"));
        // "1402" goes as "02". Each month is turned from its shown name into its number through
        // FillMounthText with no box.
        m_call << dataview::ReportArg::text(year.right(2), false)
               << dataview::ReportArg::int16(qint16(FillMounthText(nullptr, cmbMah->currentText(), false)))
               << dataview::ReportArg::int16(qint16(FillMounthText(nullptr, Cmb_Mah2->currentText(), false)));
        m_view->setSQLSelect(m_call.boundStatement(), m_call.boundValues());
        m_view->Refresh(false, false);
        Cmd_Exit->setEnabled(true);
    }
    // Lays out the columns that the refresh just produced.
    FormatPlanProductionSalesGrid();
}

void Frm_Tolid_Foroosh::FormatPlanProductionSalesGrid()
{
    dataview::ReportGridLayout layout;
    // Bracketed names are the result's column names, and these five take the "(#,#)" format.
    layout.numberKeys = {QStringLiteral("[برنامه توليد]"), QStringLiteral("[ميزان توليد]"), QStringLiteral("[فروش كارتني]"),
                         QStringLiteral("[فروش ريالي]"), QStringLiteral("[فروش ريالي با كسر مارجين]")};
    layout.numberFormat = QStringLiteral("(#,#)");
    // Only the goods title column gets a fixed width.
    layout.widths = {{QStringLiteral("[عنوان كالا]"), 850}};
    layout.frozenCols = 3;
    layout.frozenColour = kFrozenColour;
    layout.backColour = false;
    dataview::layoutReportGrid(*m_view->FlexGrid(), layout);
}

}  // namespace vemak::reports
