/*
 * Builds a two-pane screen: a goods list from akala on the left, and on the right the
 * aKalaImportant factor rows of the current goods item, edited in their grid. The goods view's
 * FillDetailsWithData signal re-filters the factor view to KalaId equal to the current goods row's
 * KalaSN. The check box narrows the goods list, and the date button narrows the factors. Form_Load
 * must run before either handler, because both dereference the two views. Form_Unload releases the
 * factor view before the goods view, and a second call does nothing because both pointers are
 * reset.
 */
#include "basedata/frmaKalaImportant.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/LibraryDates.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::basedata {

const QString frmaKalaImportant::kBadDateMessage = QStringLiteral("تاريخ وارد شده صحيح نيست");

frmaKalaImportant::frmaKalaImportant()
{
    setObjectName(QStringLiteral("frmaKalaImportant"));
    setWindowTitle(QStringLiteral("ضريب اهميت کالا براي محاسبه کارانه تدارکات "));
    setLayoutDirection(Qt::RightToLeft);
    Pic_1 = core::named<QWidget>(this, "Pic_1");
    Pic_2 = core::named<QWidget>(this, "Pic_2");
    picKalaImportant = core::named<QWidget>(this, "picKalaImportant");
    PicComand = core::named<QWidget>(this, "PicComand");
    picNav = core::named<QWidget>(this, "picNav");
    Chk_JustActiveKala = core::named<QCheckBox>(this, "Chk_JustActiveKala", QStringLiteral("نمايش فقط كالاهاي داراي ضريب"));
    lblFdate = core::named<QLabel>(this, "lblFdate", QStringLiteral("از تاريخ"));
    TxtFdate = core::named<core::ShamsiD>(this, "TxtFdate");
    CmdFilterDate = core::named<QPushButton>(this, "CmdFilterDate", QStringLiteral("اعمال شرط تاريخ"));

    auto *goodsSide = new QVBoxLayout;
    goodsSide->addWidget(Chk_JustActiveKala);
    goodsSide->addWidget(Pic_1, 1);
    goodsSide->addWidget(Pic_2);
    auto *dateBand = new QHBoxLayout;
    dateBand->addWidget(lblFdate);
    dateBand->addWidget(TxtFdate);
    dateBand->addWidget(CmdFilterDate);
    dateBand->addStretch(1);
    auto *bars = new QHBoxLayout;
    bars->addWidget(PicComand, 1);
    bars->addWidget(picNav);
    auto *factorSide = new QVBoxLayout;
    factorSide->addLayout(dateBand);
    factorSide->addWidget(picKalaImportant, 1);
    factorSide->addLayout(bars);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(goodsSide, 1);
    layout->addLayout(factorSide, 1);
    resize(960, 560);

    connect(Chk_JustActiveKala, &QCheckBox::clicked, this, [this] { Chk_JustActiveKala_Click(); });
    connect(CmdFilterDate, &QPushButton::clicked, this, [this] { CmdFilterDate_Click(); });
}

frmaKalaImportant::~frmaKalaImportant()
{
    Form_Unload();
}

// Keeps the first two characters of today's stored Shamsi date and appends month and day 0101. For
// example, a stored date beginning with 03 gives 030101.
QString frmaKalaImportant::firstDayOfYear()
{
    return core::ShamsiStoredDate(core::TodayShamsi(QStringLiteral("LONG"))).left(2) + QStringLiteral("0101");
}

void frmaKalaImportant::Form_Load()
{
    core::SessionState &s = core::session();
    core::CenterForm(this);
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
    TxtFdate->setDateString(firstDayOfYear());

    // The goods view has a grid in Pic_1 and navigation in Pic_2, with no detail panel and no
    // command bar.
    m_kala = dataview::NewXDataView(*s.gConnection);
    dataview::CXDataView &kala = *m_kala;
    kala.Init(Pic_1, nullptr, nullptr, Pic_2, 127);
    kala.setTableName(QStringLiteral("akala"));
    kala.setSQLOrderBy(QStringLiteral("KalaCode"));
    kala.Fields().Add(QStringLiteral("KalaSN"), QString(), 1);
    kala.Fields().Add(QStringLiteral("KalaCode"));
    kala.Fields().Add(QStringLiteral("Dsc"));
    // A direct connection runs the handler inside the view's own signal. The Refresh just below
    // therefore reaches the handler while m_factors is still empty, and the handler returns early.
    connect(&kala, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool aFetched) { DV_kala_FillDetailsWithData(aFetched); },
            Qt::DirectConnection);
    kala.Refresh(false, false);

    m_factors = dataview::NewXDataView(*s.gConnection);
    dataview::CXDataView &factors = *m_factors;
    factors.Init(picKalaImportant, nullptr, PicComand, picNav, 143);
    factors.setEditInGrid(true);
    factors.setTableName(QStringLiteral("aKalaImportant"));
    factors.setAccessRight(session::GetAccessRight(QStringLiteral("aKalaImportant")));
    datalib::DataViewFields &f = factors.Fields();
    // A new factor row's key defaults to the session's identifier.
    f.Add(QStringLiteral("KalaImportantsn"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("KalaId"), QString(), 1);
    f.Add(QStringLiteral("Zarib"), QStringLiteral("TextBox"));
    // A new factor's date defaults to the session's working Shamsi date.
    f.Add(QStringLiteral("ZaribDate"), QStringLiteral("TextBox"), 2).setDefaultValue(s.gWorkShamsiDate);
    factors.setParent(&kala);
    // Fills the factor view for the goods row already fetched, because the signal raised by the
    // earlier Refresh came before the factor view existed. An empty goods list leaves the factor
    // view unfiltered and unrefreshed.
    DV_kala_FillDetailsWithData(kala.DataRows() > 0);
}

void frmaKalaImportant::Form_Unload()
{
    // Factors go first because they were parented to the goods view.
    if (m_factors) {
        m_factors->Done();
        m_factors.reset();
    }
    if (m_kala) {
        m_kala->Done();
        m_kala.reset();
    }
}

// The factors of the goods item shown; before the factor view exists there is nothing to do.
void frmaKalaImportant::DV_kala_FillDetailsWithData(bool aFetched)
{
    // A signal without a fetched row leaves the factor filter as it was.
    if (!aFetched || !m_factors || !m_kala)
        return;
    // The goods key is bound as a parameter, and this replaces any date condition set by
    // CmdFilterDate_Click, so moving to another goods item drops the date filter.
    m_factors->setSQLWhere(QStringLiteral("KalaId = ?"), {m_kala->Fields()(QStringLiteral("KalaSN")).Value()});
    m_factors->Refresh(false, false);
}

void frmaKalaImportant::Chk_JustActiveKala_Click()
{
    // When checked, only goods whose KalaSN appears as a KalaId in aKalaImportant are listed. When
    // unchecked, the empty condition lists every goods item again.
    m_kala->setSQLWhere(Chk_JustActiveKala->isChecked() ? QStringLiteral(" kalasn in(select Kalaid from aKalaImportant)")
                                                        : QString());
    m_kala->Refresh(false, false);
}

// The date condition keeps the goods item's own: the factors of the goods shown, from the day.
void frmaKalaImportant::CmdFilterDate_Click()
{
    // The box's digits read as every typed date is; an empty box gives no day to start from.
    const std::optional<QString> from =
        TxtFdate->ISDataOK() ? datalib::storedFormOfTypedDate(TxtFdate->DateString()) : std::nullopt;
    // An invalid entry or an empty stored form shows the message and keeps the current filter.
    if (!from || from->isEmpty()) {
        core::TemplateMsgBox(kBadDateMessage, 0);
        return;
    }
    // With no goods row there is no KalaSN to filter by.
    if (m_kala->DataRows() == 0)
        return;
    // From the day on, across 1399/1400 too, on the index of the goods item and date.
    const shamsi::StoredCondition range = datalib::dateRangeCondition(QStringLiteral("ZaribDate"), *from, QString());
    // The goods placeholder comes first in the SQL, so its value must lead the parameter list,
    // followed by the range's own parameters in their order.
    m_factors->setSQLWhere(QStringLiteral("KalaId = ? AND ") + range.sql,
                           QVariantList{m_kala->Fields()(QStringLiteral("KalaSN")).Value()} + range.params);
    m_factors->Refresh(false, false);
}

void frmaKalaImportant::keyPressEvent(QKeyEvent *event)
{
    // Only F1 without Shift opens the help page; Shift+F1 and every other key go to the base
    // handler.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        session::mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\aKalaImportant.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmaKalaImportant::closeEvent(QCloseEvent *event)
{
    // The views are released when the window closes, so the destructor's later Form_Unload finds
    // nothing left to do.
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::basedata
