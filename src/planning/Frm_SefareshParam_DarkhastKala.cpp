/*
 * Collects the report filters and prints the results. The constructor lays out three framed groups
 * and chains the tab order through every field and both buttons. Form_Load binds the six lists to
 * queries on the warehouse connection and dates the filter today. CmdOk_Click requires a
 * warehouse, calls the procedure with positional arguments, and fills and shows one printout that
 * is created on first use and reused afterwards. unloadMore closes that printout if it still
 * exists and unbinds the six lists.
 */
#include "planning/Frm_SefareshParam_DarkhastKala.h"

#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ReportCall.h"
#include "planning/Rpt_SefareshParam_DarkhastKala.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/Recordset.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::planning {

const QString Frm_SefareshParam_DarkhastKala::kCaption = QStringLiteral("گزارش پارامترهاي سفارش دهي درخواست / كالا");

namespace {

// An unchosen list sends 0, as the procedure reads an open filter.
double chosenNumber(const datalib::DataCombo *combo)
{
    // Takes the number at the start of the trimmed bound text, so the chosen key or code is sent
    // as a number.
    return datalib::leadingNumber(dbvalue::toText(combo->BoundText()).trimmed());
}

}  // namespace

Frm_SefareshParam_DarkhastKala::Frm_SefareshParam_DarkhastKala() : ScreenBase("Frm_SefareshParam_DarkhastKala", kCaption)
{
    auto *filters = core::named<QGroupBox>(this, "Frame1", QString());
    TxtFdate = core::named<core::ShamsiD>(filters, "TxtFdate");
    DcbVemak = core::named<datalib::DataCombo>(filters, "DcbVemak");
    DcbDarkhast = core::named<datalib::DataCombo>(filters, "DcbDarkhast");
    auto *groups = core::named<QGroupBox>(this, "FraGroup", QStringLiteral("گروه كالا"));
    DcbFGKala = core::named<datalib::DataCombo>(groups, "DcbFGKala");
    DcbTGKala = core::named<datalib::DataCombo>(groups, "DcbTGKala");
    auto *goods = core::named<QGroupBox>(this, "FraKala", QStringLiteral("كالا"));
    DcbFkala = core::named<datalib::DataCombo>(goods, "DcbFkala");
    DcbTkala = core::named<datalib::DataCombo>(goods, "DcbTkala");
    CmdOk = core::named<QPushButton>(this, "CmdOk", QStringLiteral("تاييد"));
    Command1 = core::named<QPushButton>(this, "Command1", QStringLiteral("بازگشت"));

    auto *top = new QGridLayout(filters);
    const struct {
        QWidget *box;
        QString label;
    } rows[] = {{TxtFdate, QStringLiteral("تا تاريخ")}, {DcbVemak, QStringLiteral("انتخاب وماک")}, {DcbDarkhast, QStringLiteral("نوع خدمات")}};
    int row = 0;
    for (const auto &r : rows) {
        top->addWidget(new QLabel(r.label, filters), row, 0);
        top->addWidget(r.box, row++, 1);
    }
    // Shared by the group range and the goods range: "from" on the first row, "to" on the second.
    const auto range = [](QGroupBox *frame, QWidget *from, const QString &fromLabel, QWidget *to, const QString &toLabel) {
        auto *grid = new QGridLayout(frame);
        grid->addWidget(new QLabel(fromLabel, frame), 0, 0);
        grid->addWidget(from, 0, 1);
        grid->addWidget(new QLabel(toLabel, frame), 1, 0);
        grid->addWidget(to, 1, 1);
    };
    range(groups, DcbFGKala, QStringLiteral("از گروه كالا"), DcbTGKala, QStringLiteral("تا گروه كالا"));
    range(goods, DcbFkala, QStringLiteral("از كالا"), DcbTkala, QStringLiteral("تا كالا"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdOk);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addWidget(groups);
    layout->addWidget(goods);
    layout->addLayout(buttons);
    resize(560, 380);
    // Tab follows the visual order from the date down to the return button.
    QWidget *order[] = {TxtFdate, DcbVemak, DcbDarkhast, DcbFGKala, DcbTGKala, DcbFkala, DcbTkala, CmdOk, Command1};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
}

Frm_SefareshParam_DarkhastKala::~Frm_SefareshParam_DarkhastKala()
{
    Form_Unload();
}

void Frm_SefareshParam_DarkhastKala::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    datalib::Connection &connection = session::warehouseConnection();
    // The same group query feeds both group lists, and the same goods query feeds both goods
    // lists, so the two ends of a range offer the same choices.
    const QString groups = QStringLiteral("SELECT     GorooheKalaCode + ' - ' + Dsc as Dsc, GorooheKalaCode FROM    aGorooheKala ");
    const QString goods = QStringLiteral("SELECT     Kalacode, Kalacode + ' - ' + dsc Name  From akala Order by kalaCode");
    const struct {
        datalib::DataCombo *combo;
        QString sql, bound, shown;
    } lists[] = {
        {DcbVemak, QStringLiteral("Select * from aVemak where identifier is not null"), QStringLiteral("VemakSn"), QStringLiteral("Dsc")},
        {DcbDarkhast, QStringLiteral("Select * from V_TKhadamat"), QStringLiteral("Tkhadamatsn"), QStringLiteral("Sharh")},
        {DcbFGKala, groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc")},
        {DcbTGKala, groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc")},
        {DcbFkala, goods, QStringLiteral("KalaCode"), QStringLiteral("Name")},
        {DcbTkala, goods, QStringLiteral("KalaCode"), QStringLiteral("Name")},
    };
    for (const auto &l : lists)
        datalib::BindComponent(connection, l.combo, l.sql, l.bound, l.shown);
    // A new screen starts with the date filter set to today.
    TxtFdate->setDateString(core::TodayShamsi());
    setTahomaFonts();
    tuneFrames();
}

void Frm_SefareshParam_DarkhastKala::unloadMore()
{
    // The QPointer is null once the printout has been destroyed, so only a live printout is
    // closed.
    if (m_report)
        m_report->Close();
    for (datalib::DataCombo *combo : {DcbVemak, DcbDarkhast, DcbFGKala, DcbTGKala, DcbFkala, DcbTkala})
        datalib::UnboundComponent(combo);
}

void Frm_SefareshParam_DarkhastKala::CmdOk_Click()
{
    using dataview::ReportArg;
    // Any value that is not above 0 is refused, including the 0 an unchosen list gives. The
    // procedure is then not called.
    if (!(chosenNumber(DcbVemak) > 0)) {
        core::TemplateMsgBox(QStringLiteral("انتخاب وماک اجباري ميباشد."));
        return;
    }
    dataview::ReportCall call(QStringLiteral("dbo.SP_SefareshParam_DarkhastKala"));
    // The arguments are positional: date, request type, the group range given to-then-from, the
    // goods range given from-then-to, and warehouse last. Any change must keep the procedure's
    // parameter order.
    call << ReportArg::text(TxtFdate->DateString()) << ReportArg::number(chosenNumber(DcbDarkhast))
         << ReportArg::number(chosenNumber(DcbTGKala)) << ReportArg::number(chosenNumber(DcbFGKala))
         << ReportArg::number(chosenNumber(DcbFkala)) << ReportArg::number(chosenNumber(DcbTkala))
         << ReportArg::number(chosenNumber(DcbVemak));
    datalib::Recordset rows;
    try {
        // The hourglass lives inside the try, so the cursor is restored before an error message is
        // shown.
        core::Hourglass hourglass;
        rows = call.run(session::warehouseConnection());
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), 0, windowTitle());
        return;
    }
    // A recordset at both its start and its end holds no rows, and that case shows a message
    // instead of an empty printout.
    if (rows.bof() && rows.eof()) {
        core::TemplateMsgBox(QStringLiteral("هيچ گزارشي براي نمايش موجود نميباشد."));
        return;
    }
    if (!m_report) {
        // Parented to the form so it is destroyed with the form; later runs reuse it with new
        // rows.
        m_report = new Rpt_SefareshParam_DarkhastKala;
        m_report->setParent(this);
    }
    m_report->dataControl().setRecordset(rows);
    // The headings show the lists' displayed texts, not the keys that were sent.
    m_report->setHeadings(DcbVemak->Text(), DcbDarkhast->Text(), TxtFdate->DateString());
    m_report->setMaximized(true);
    try {
        core::Hourglass hourglass;
        m_report->Show(false);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), 0, windowTitle());
        return;
    }
    // The caption is set only after Show has succeeded; a failing Show returns before this line.
    m_report->setCaption(windowTitle());
}

}  // namespace vemak::planning
