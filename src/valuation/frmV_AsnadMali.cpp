/*
 * Shows, read-only, the final documents that carry a financial status and hold a row of one goods
 * code at one rate, together with their rows, money rows and financial headers. Show_Asnad is the
 * entry point: it stores the filter, builds the four data views, lays out the screen and refreshes
 * the document view. The document view is the master; the rows view and the financial header view
 * are given it as parent, and the money view is given the rows view. Each fetched document sets
 * m_tarakoneshID, and SetTarakoneshLayout then shows the header boxes and row columns that type
 * uses. cmdFactor opens the invoice viewer for the current row.
 */
#include "valuation/frmV_AsnadMali.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/UserSettings.h"
#include "session/Rights.h"
#include "valuation/AsnadMaliRules.h"
#include "valuation/FactorViewer.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::valuation {

namespace {

// Passed as the rights of every view, so each one opens for viewing.
constexpr int kAmViewOnly = session::RightView;
// Divided by 15 to give the status frame's height in pixels: 855 / 15 = 57.
constexpr int kAmStatusFrameTwips = 855;
// The least width the goods-code column is widened to; it is compared directly with ColWidth.
constexpr int kAmGoodsCodeTwips = 825;
// Index of the grid column whose header cell (row 0) is retitled, and only when the grid has more
// than 16 columns.
constexpr int kAmWasteColumn = 16;
// Types below 101 are treated as receipts, with quantity and price in the Varedeh columns; 101 and
// above use the Sadereh columns.
constexpr qint32 kAmFirstIssue = 101;

// Whether a list is keys separated by commas, as dbo.ator splits it; anything else would
// fail the cast on the server.
bool amKeyList(const QString &list)
{
    // Every part must parse on its own once trimmed: "3, 7" passes, and "3,x" fails on "x".
    for (const QString &item : list.split(u','))
        if (!Decimal::parse(item.trimmed()))
            return false;
    return true;
}

}  // namespace

const QString frmV_AsnadMali::kCaption = QStringLiteral("نمايش اسناد مالي");

// The first tab holds the single-document detail boxes and the second the grid of all documents.
// picTempDetails is created hidden and handed to makeHeaderBoxes along with picDetails.
frmV_AsnadMali::frmV_AsnadMali() : DocumentScreenBase("frmV_AsnadMali", kCaption)
{
    sstParent = core::named<QTabWidget>(this, "sstParent");
    auto *tab0 = new QWidget;
    auto *tab1 = new QWidget;
    sstParent->addTab(tab0, QStringLiteral("مشاهده سند خاص"));
    sstParent->addTab(tab1, QStringLiteral("مشاهده كليه اسناد"));
    picDetails = box("picDetails", tab0);
    auto *picTempDetails = box("picTempDetails", tab0);
    picTempDetails->setVisible(false);
    (new QVBoxLayout(tab0))->addWidget(picDetails);
    picGrid = box("picGrid", tab1);
    (new QVBoxLayout(tab1))->addWidget(picGrid);
    Picture1 = box("Picture1");
    picNavigation = box("picNavigation");

    auto *details = new QGridLayout(picDetails);
    const auto label = [&](const char *name, const char16_t *caption) {
        return core::named<QLabel>(picDetails, name, QString::fromUtf16(caption));
    };
    makeHeaderBoxes(picDetails, picTempDetails, false);
    lblTarafeSanadID = label("lblTarafeSanadID", u"فرستنده");
    lblEDVemakID = label("lblEDVemakID", u"وماک دريافت");
    lblEDNoeVemakID = label("lblEDNoeVemakID", u"نوع وماک دريافت");
    lblMarjaSanadID = label("lblMarjaSanadID", u"سندمرجع");
    lblShomareh1 = label("lblShomareh1", u"شماره مدرك");
    lblShomareh2 = label("lblShomareh2", u"شماره برگ درخواست خريد");
    lblMoaserDate = label("lblMoaserDate", u"تاريخ موثر");
    Label4 = label("Label4", u"سند جايگزين");
    lblBarnamehID = label("lblBarnamehID", u"شماره اطلاعيه ورود");
    fraVaziyat = core::optionFrame(picDetails, "fraVaziyat", QStringLiteral("وضعيت"));
    core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("موقت"));
    // Only the temporary (1) and final (4) status options are visible; options 2 and 3 stay
    // hidden.
    core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("رزرو2"))->setVisible(false);
    core::addOption(fraVaziyat, "opnVaziyat3", QStringLiteral("رزرو3"))->setVisible(false);
    core::addOption(fraVaziyat, "opnVaziyat4", QStringLiteral("نهايي"));
    const struct {
        QLabel *label;
        QWidget *box;
    } cells[] = {{label("lblShomareh", u"شماره"), txtShomareh},
                 {label("lblVemakID", u"وماک"), dcbVemakID},
                 {label("lblNoeVemakID", u"نوع وماک"), dcbNoeVemakID},
                 {label("lblTarakoneshID", u"نوع سند"), dcbTarakoneshID},
                 {label("lblDate", u"تاريخ"), txtDate},
                 {lblTarafeSanadID, dcbTarafeSanadID},
                 {lblEDVemakID, dcbEDVemakID},
                 {lblEDNoeVemakID, dcbEDNoeVemakID},
                 {lblMarjaSanadID, dcbMarjaSanadID},
                 {Label4, dcbESSanadID},
                 {lblShomareh1, txtShomareh1},
                 {lblShomareh2, txtShomareh2},
                 {lblMoaserDate, txtMoaserDate},
                 {lblBarnamehID, dcbBarnamehID},
                 {label("lblTozih", u"توضيحات"), txtTozih}};
    // The pairs fill the grid three to a row. Cell n goes to row n / 3, with its label in column
    // (n % 3) * 2 and its box beside it, so cell 4 (the date) lands on row 1, columns 2 and 3.
    int cell = 0;
    for (const auto &c : cells) {
        details->addWidget(c.label, cell / 3, (cell % 3) * 2);
        details->addWidget(c.box, cell / 3, (cell % 3) * 2 + 1);
        ++cell;
    }
    // The status frame sits to the right of the pairs, in column 6, spanning the first three rows.
    details->addWidget(fraVaziyat, 0, 6, 3, 1);
    // These boxes start hidden; SetTarakoneshLayout shows the ones the current document type uses.
    for (QWidget *w : std::initializer_list<QWidget *>{lblTarafeSanadID, dcbTarafeSanadID, lblEDVemakID, dcbEDVemakID, lblEDNoeVemakID,
                                                       dcbEDNoeVemakID, lblMarjaSanadID, dcbMarjaSanadID, Label4, dcbESSanadID, lblShomareh1,
                                                       txtShomareh1, lblShomareh2, txtShomareh2, lblMoaserDate, txtMoaserDate, lblBarnamehID,
                                                       dcbBarnamehID})
        w->setVisible(false);

    picDetails2 = box("picDetails2");
    picGrid2 = box("picGrid2");
    picCommands = box("picCommands");
    dcbTarafeSanadID2 = core::named<datalib::DataCombo>(picDetails2, "dcbTarafeSanadID2");
    dcbTarakoneshID2 = core::named<datalib::DataCombo>(picDetails2, "dcbTarakoneshID2");
    auto *mali = new QHBoxLayout(picDetails2);
    mali->addWidget(new QLabel(QStringLiteral("طرف سند"), picDetails2));
    mali->addWidget(dcbTarafeSanadID2, 1);
    mali->addWidget(new QLabel(QStringLiteral("نوع سند"), picDetails2));
    mali->addWidget(dcbTarakoneshID2, 1);

    picGrid1 = box("picGrid1");
    picNavigation1 = box("picNavigation1");
    sstChild = core::named<QTabWidget>(this, "sstChild");
    auto *change = new QWidget;
    auto *view = new QWidget;
    sstChild->addTab(change, QStringLiteral("تغيير"));
    sstChild->addTab(view, QStringLiteral("مشاهده"));
    picDetails1 = box("picDetails1", change);
    picDetails11 = box("picDetails11", change);
    picGrid11 = box("picGrid11", view);
    (new QVBoxLayout(view))->addWidget(picGrid11);
    auto *changeLayout = new QVBoxLayout(change);
    changeLayout->addWidget(picDetails1);
    changeLayout->addWidget(picDetails11);
    // Price, rate and note of a money row. BuildDataViews binds the price box to the incoming or
    // the outgoing price column, depending on the type.
    lblGheymat = core::named<QLabel>(picDetails11, "lblGheymat", QStringLiteral("قيمت "));
    txtGheymat = core::named<QLineEdit>(picDetails11, "txtGheymat");
    txtNerkh = core::named<QLineEdit>(picDetails11, "txtNerkh");
    txtToziheMali = core::named<QLineEdit>(picDetails11, "txtToziheMali");
    auto *money = new QGridLayout(picDetails11);
    money->addWidget(lblGheymat, 0, 0);
    money->addWidget(txtGheymat, 0, 1);
    money->addWidget(new QLabel(QStringLiteral("نرخ"), picDetails11), 0, 2);
    money->addWidget(txtNerkh, 0, 3);
    money->addWidget(new QLabel(QStringLiteral("توضيحات"), picDetails11), 1, 0);
    money->addWidget(txtToziheMali, 1, 1, 1, 3);
    picCommands1 = box("picCommands1");
    cmdFactor = core::named<QPushButton>(this, "cmdFactor", QStringLiteral("فاكتور"));

    auto *top = new QVBoxLayout;
    top->addWidget(sstParent, 2);
    auto *bars = new QHBoxLayout;
    bars->addWidget(picNavigation, 1);
    bars->addWidget(Picture1);
    top->addLayout(bars);
    auto *accounting = new QVBoxLayout;
    accounting->addWidget(picDetails2);
    accounting->addWidget(picGrid2, 1);
    accounting->addWidget(picCommands);
    auto *upper = new QHBoxLayout;
    upper->addLayout(top, 3);
    upper->addLayout(accounting, 1);
    auto *lower = new QHBoxLayout;
    auto *rowsBox = new QVBoxLayout;
    rowsBox->addWidget(picGrid1, 1);
    rowsBox->addWidget(picNavigation1);
    lower->addLayout(rowsBox, 3);
    auto *moneyBox = new QVBoxLayout;
    moneyBox->addWidget(sstChild, 1);
    moneyBox->addWidget(picCommands1);
    moneyBox->addWidget(cmdFactor);
    lower->addLayout(moneyBox, 2);
    // The upper band (document tabs and financial header) and the lower band (rows and money rows)
    // share the height 3 to 2.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper, 3);
    layout->addLayout(lower, 2);
    resize(980, 660);

    connect(cmdFactor, &QPushButton::clicked, this, [this] { cmdFactor_Click(); });
    // While m_noeTarakoneshID is 1, as Show_Asnad sets it, every change of the price recomputes
    // the rate from the price and the current row's incoming quantity.
    connect(txtGheymat, &QLineEdit::textChanged, this, [this] {
        if (m_noeTarakoneshID == 1)
            txtNerkh->setText(asnadmali::rateText(txtGheymat->text(), dbvalue::toDecimal(rowQuantity())));
    });
    // Focus changes of these two boxes go through eventFilter, which links price and rate.
    for (QWidget *w : {static_cast<QWidget *>(txtGheymat), static_cast<QWidget *>(txtNerkh)})
        w->installEventFilter(this);
    // Focusing the other-warehouse type combo fills it from the stored setting when the combo is
    // empty.
    connect(dcbEDNoeVemakID, &datalib::DataCombo::GotFocus, this, [this] { rememberedType(); });
}

frmV_AsnadMali::~frmV_AsnadMali()
{
    Form_Unload();
}

void frmV_AsnadMali::Form_Load()
{
    const core::SessionState &s = core::session();
    // Starts from the session's current types. Show_Asnad later sets m_noeTarakoneshID to 1, and
    // each fetched document overrides m_tarakoneshID.
    m_tarakoneshID = s.gTarakoneshID;
    m_noeTarakoneshID = s.gNoeTarakoneshID;
    setTahomaFonts();
}

void frmV_AsnadMali::unloadMore()
{
    datalib::UnboundComponent(dcbESSanadID);
    // With the pointers cleared, SetTarakoneshLayout, rowQuantity and cmdFactor_Click skip the
    // views once the screen is unloading.
    m_sanad = m_rows = m_money = m_mali = nullptr;
}

void frmV_AsnadMali::setTarakoneshID(qint32 type)
{
    m_tarakoneshID = type;
    SetTarakoneshLayout();
}

QString frmV_AsnadMali::rateCondition(QVariantList &params) const
{
    // A null or non-numeric m_nerkh counts as 0 before filterRate. The goods code is cut to a
    // whole number by the qint64 cast, so 1234.0 becomes "1234" and 12.7 becomes "12".
    const Decimal rate = asnadmali::filterRate(dbvalue::toDecimal(m_nerkh).value_or(Decimal()));
    // Appends exactly two parameters, the rate and then the goods code, matching the two ? marks
    // in that order, so callers must append it after their own parameters. The returned text
    // starts with FROM and ends with the ) that closes the caller's "IN (SELECT ..." subquery. For
    // example, money rows of 1000 and 500 on a row with incoming quantity 3 give ROUND(1500 / 3,
    // 3) = 500.000, which must equal the bound rate.
    params << dbvalue::fromDecimal(rate) << QString::number(qint64(m_kalaCode));
    // A row's money value is the sum of its money rows (a price and its carriage are one
    // value), as the rate-type report rates it. The quantity test sits inside the expression:
    // the server need not test it first.
    return QStringLiteral(" FROM aSanad INNER JOIN aRadifeSanad ON aSanad.SanadSN = aRadifeSanad.SanadID "
                          "INNER JOIN aKala ON aRadifeSanad.KalaID = aKala.KalaSN "
                          "WHERE ROUND(CASE WHEN ISNULL(aRadifeSanad.MeghdareVaredeh, 0) <> 0 "
                          "THEN (SELECT SUM(aRialeSanad.GheymateVaredeh) FROM aRialeSanad "
                          "WHERE aRialeSanad.RadifeSanadID = aRadifeSanad.RadifeSanadSN) / aRadifeSanad.MeghdareVaredeh END, 3) = ? "
                          "AND aKala.KalaCode = ? AND ISNULL(aRadifeSanad.MeghdareVaredeh, 0) <> 0)");
}

void frmV_AsnadMali::Show_Asnad(const QString &F_Date, const QString &T_Date, const QString &IN_Vemaks,
                                const QString &IN_NoeVemaks, const QVariant &IN_Nerkh, const QString &IN_Tarakonesh,
                                double IN_KalaCode)
{
    // Turns on the price-to-rate link of txtGheymat for this screen.
    m_noeTarakoneshID = 1;
    m_fDate = F_Date;
    m_tDate = T_Date;
    m_vemaks = IN_Vemaks;
    m_noeVemaks = IN_NoeVemaks;
    m_nerkh = IN_Nerkh;
    m_tarakonesh = IN_Tarakonesh;
    m_kalaCode = IN_KalaCode;
    // The views must exist before m_sanad is refreshed; the layout step then shows their panels
    // and arranges the detail boxes.
    BuildDataViews();
    InitScreenLayout();
    m_sanad->Refresh(false, false);
}

void frmV_AsnadMali::BuildDataViews()
{
    const core::SessionState &s = core::session();
    const auto afterCommand = [this](dataview::CXDataView &v) {
        connect(&v, &dataview::CXDataView::AfterCommandClick, this,
                [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    };

    dataview::CXDataView &sanad =
        newDocumentView(QStringLiteral("aSanad"), picGrid, picDetails, Picture1, picNavigation, 128, QString(),
                        kAmViewOnly);
    m_sanad = &sanad;
    // The date condition brings its own SQL and parameters, which are spliced in between the
    // warehouse-type list and the type list.
    const shamsi::StoredCondition days = datalib::dateRangeCondition(QStringLiteral("aSanad.Date"), m_fDate, m_tDate);
    // Parameter order follows the ? marks: warehouse list, warehouse-type list, date parameters,
    // type list, and then the rate and goods code added by rateCondition.
    QVariantList params{m_vemaks, m_noeVemaks};
    params << days.params << m_tarakonesh;
    // Keeps only final documents (Vaziyat 4 and above) that have a financial status, and leaves a
    // subquery open for rateCondition to finish.
    const QString documents =
        QStringLiteral("aSanad.VemakID IN (SELECT CAST(col1 AS DECIMAL(18,3)) FROM ator(?)) "
                       "AND aSanad.NoeVemakID IN (SELECT CAST(col1 AS DECIMAL(18,3)) FROM ator(?)) AND ")
        + days.sql
        + QStringLiteral(" AND aSanad.TarakoneshID IN (SELECT CAST(col1 AS DECIMAL(18,3)) FROM ator(?)) "
                         "AND aSanad.Vaziyat >= 4 AND aSanad.VaziyateMali IS NOT NULL "
                         "AND aSanad.SanadSN IN (SELECT aSanad.SanadSN");
    // A list that is not keys matches nothing.
    if (amKeyList(m_vemaks) && amKeyList(m_noeVemaks) && amKeyList(m_tarakonesh))
        sanad.setSQLWhere(documents + rateCondition(params), params);
    else
        sanad.setSQLWhere(QStringLiteral("1 = 0"));
    sanad.setSQLOrderBy(QStringLiteral("aSanad.TarakoneshID, aSanad.Shomareh"));
    datalib::DataViewFields &f = sanad.Fields();
    f.Add(QStringLiteral("SanadSN"), txtSanadSN, s.gSNOption);
    // The type combo lists only enabled types from 1 to 99.
    f.Add(QStringLiteral("TarakoneshID"), dcbTarakoneshID)
        .setComboWhereCondition(QStringLiteral("TarakoneshID BETWEEN 1 AND 99") + QStringLiteral(" AND Disabled = 0"));
    f.Add(QStringLiteral("VemakID"), dcbVemakID);
    dcbVemakID->setEnabled(false);
    f.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID);
    f.Add(QStringLiteral("Shomareh"), txtShomareh);
    f.Add(QStringLiteral("Date"), txtDate, 2);
    f.Add(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID);
    f.Add(QStringLiteral("BarnamehID"), dcbBarnamehID).setCaption(QStringLiteral("اطلاعيه ورود"));
    f.Add(QStringLiteral("EDVemakID"), dcbEDVemakID);
    f.Add(QStringLiteral("EDNoeVemakID"), dcbEDNoeVemakID);
    f.Add(QStringLiteral("MoaserDate"), txtMoaserDate, 3);
    f.Add(QStringLiteral("MarjaSanadID"), dcbMarjaSanadID, 1);
    f.Add(QStringLiteral("ESSanadID"), dcbESSanadID, 1);
    f.Add(QStringLiteral("Shomareh1"), txtShomareh1, 1);
    f.Add(QStringLiteral("Tozih"), txtTozih, 1);
    f.Add(QStringLiteral("Shomareh2"), txtShomareh2, 1);
    f.Add(QStringLiteral("Vaziyat"), QString(), 1);
    f.Add(QStringLiteral("VaziyateMali"), fraVaziyat);
    afterCommand(sanad);

    // The financial header view lists the document's aSanadeMali rows and has no navigation bar.
    dataview::CXDataView &mali =
        newDocumentView(QStringLiteral("aSanadeMali"), picGrid2, picDetails2, picCommands, nullptr, 79, QStringLiteral("1"),
                        kAmViewOnly);
    m_mali = &mali;
    mali.Fields().Add(QStringLiteral("SanadID"));
    mali.Fields().Add(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID2);
    mali.Fields().Add(QStringLiteral("TarakoneshID"), dcbTarakoneshID2).setComboWhereCondition(QStringLiteral("TarakoneshID BETWEEN 1 AND 99  "));
    afterCommand(mali);

    dataview::CXDataView &rows =
        newDocumentView(QStringLiteral("aRadifeSanad"), picGrid1, picDetails1, nullptr, picNavigation1, 31, QStringLiteral("1"),
                        kAmViewOnly);
    m_rows = &rows;
    rows.setSQLOrderBy(QStringLiteral("aRadifeSanad.RadifeSanadSN"));
    rows.setEditInGrid(false);
    QVariantList rowParams;
    // The rows view gets its own parameter list, filled by a second rateCondition call, so only
    // rows of the same goods at the same rate are listed under each document.
    const QString rowFilter = QStringLiteral("aRadifeSanad.RadifeSanadSN IN (SELECT aRadifeSanad.RadifeSanadSN") + rateCondition(rowParams);
    rows.setSQLWhere(rowFilter, rowParams);
    datalib::DataViewFields &r = rows.Fields();
    r.Add(QStringLiteral("RadifeSanadSN"), QStringLiteral("TextBox <Disabled>"), s.gSNOption);
    r.Add(QStringLiteral("SanadID"), QStringLiteral("TextBox <Disabled>"), 1);
    r.Add(QStringLiteral("MarjaRadifeSanadID"), QString(), 1);
    r.Add(QStringLiteral("KalaID->KalaCode as KalaID1"), QStringLiteral("DataCombo <Disabled>"));
    r.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo <Disabled>"));
    r.Add(QStringLiteral("KalaID->VahedeSanjeshID as KalaID2"), QStringLiteral("DataCombo <Disabled>"), 1);
    r.Add(QStringLiteral("aKala.VahedeSanjeshID"), QStringLiteral("DataCombo <Disabled>"));
    r.Add(QStringLiteral("MeghdareVaredeh"), QStringLiteral("TextBox <Disabled>"));
    r.Add(QStringLiteral("MeghdareDarkhasti"), QStringLiteral("TextBox <Disabled>"));
    r.Add(QStringLiteral("MeghdareSadereh"), QStringLiteral("TextBox <Disabled>"));
    r.Add(QStringLiteral("Tartib"), QString(), 1);
    r.Add(QStringLiteral("NoeZayeatID"), QStringLiteral("DataCombo <Disabled>"), 1);
    r.Add(QStringLiteral("MarkazeArzeshID"), QStringLiteral("DataCombo"), 1);
    // The row detail boxes stay hidden; rows are shown only in the grid, which cannot be edited.
    picDetails1->setVisible(false);
    afterCommand(rows);

    dataview::CXDataView &money =
        newDocumentView(QStringLiteral("aRialeSanad"), picGrid11, picDetails11, picCommands1, nullptr, 31, QStringLiteral("1"),
                        kAmViewOnly);
    m_money = &money;
    datalib::DataViewFields &m = money.Fields();
    m.Add(QStringLiteral("RialeSanadSN"), QString(), s.gSNOption);
    m.Add(QStringLiteral("SanadID"), QString(), 1);
    m.Add(QStringLiteral("RadifeSanadID"), QString(), 1);
    // Chosen once, when the views are built, from m_tarakoneshID at that moment. For receipts
    // txtGheymat shows GheymateVaredeh and GheymateSadereh has no box; for issues it is the
    // reverse. Both prices are formatted as #,###.
    const bool receipts = m_tarakoneshID < kAmFirstIssue;
    (receipts ? m.Add(QStringLiteral("GheymateVaredeh"), txtGheymat) : m.Add(QStringLiteral("GheymateVaredeh"), QString(), 1))
        .setFormat(QStringLiteral("#,###"));
    (receipts ? m.Add(QStringLiteral("GheymateSadereh"), QString(), 1) : m.Add(QStringLiteral("GheymateSadereh"), txtGheymat))
        .setFormat(QStringLiteral("#,###"));
    m.Add(QStringLiteral("Tozih"), txtToziheMali);
    afterCommand(money);

    // The rows view and the financial header view are given the document view as parent, and the
    // money view is given the rows view.
    rows.setParent(&sanad);
    money.setParent(&rows);
    mali.setParent(&sanad);

    connect(&sanad, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool aFetched) {
                // Only a fetched document changes the layout; a fill without data keeps the last
                // type. Being a direct connection, the handler runs inside the view's own call.
                if (!aFetched)
                    return;
                setTarakoneshID(aClip(QStringLiteral("TarakoneshID")).toInt());
                SetTarakoneshLayout();
            },
            Qt::DirectConnection);
    // Each time the rows grid is set up again, the layout reapplies its column hiding, caption and
    // widths.
    connect(&rows, &dataview::CXDataView::GetGridProperties, this, [this] { SetTarakoneshLayout(); }, Qt::DirectConnection);
    connect(&mali, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) {
                datalib::FlexGrid *g = m_mali->FlexGrid();
                // Command 0 is enabled only while the header grid has no data row. With Rows 1 and
                // FixedRows 1 the count is 0, so it is enabled; a document with one header row
                // disables it.
                m_mali->setCommandEnabled(0, g->Rows() - g->FixedRows() < 1);
            },
            Qt::DirectConnection);
}

void frmV_AsnadMali::InitScreenLayout()
{
    core::CenterForm(this);
    // Opens on the all-documents tab and on the change tab.
    sstParent->setCurrentIndex(1);
    sstChild->setCurrentIndex(0);
    // 855 / 15 gives a 57-pixel frame.
    fraVaziyat->setFixedHeight(kAmStatusFrameTwips / 15);
    dcbVemakID->setEnabled(false);
    core::setScreenTitle(this, kCaption + QStringLiteral(" __ ") + QStringLiteral("رسيد ها"));
    // Raises the window by 200 / 15 after centring it, which is 13 pixels with integer division.
    move(x(), y() - 200 / 15);
    for (QWidget *w : {picDetails2, picDetails11, picGrid2, picGrid11})
        w->setVisible(true);
    // Types below 101 read "incoming price" and the rest "outgoing price", matching the column
    // bound to txtGheymat.
    lblGheymat->setText(QStringLiteral("قيمت ") + (m_tarakoneshID < kAmFirstIssue ? QStringLiteral("وارده") : QStringLiteral("صادره")));
    core::ArrangeFormRightToLeft(picDetails);
    core::ArrangeFormRightToLeft(picDetails1);
    tuneFrames();
}

void frmV_AsnadMali::SetTarakoneshLayout()
{
    // The layout for the type decides which header boxes show. Boxes the layout does not turn on
    // keep the hidden state set in the constructor.
    const asnadmali::TypeLayout l = asnadmali::typeLayout(m_tarakoneshID);
    for (QWidget *w : {static_cast<QWidget *>(dcbTarafeSanadID), static_cast<QWidget *>(lblTarafeSanadID)})
        w->setVisible(l.counterparty);
    for (QWidget *w : std::initializer_list<QWidget *>{dcbEDVemakID, lblEDVemakID, dcbEDNoeVemakID, lblEDNoeVemakID})
        w->setVisible(l.otherWarehouse);
    const bool reference = l.reference != asnadmali::ReferenceKind::None;
    dcbMarjaSanadID->setVisible(reference);
    dcbMarjaSanadID->setEnabled(reference);
    lblMarjaSanadID->setVisible(reference);
    for (QWidget *w : {static_cast<QWidget *>(txtShomareh1), static_cast<QWidget *>(lblShomareh1)})
        w->setVisible(l.number);
    // The effective date and the second number are hidden for every type.
    for (QWidget *w : std::initializer_list<QWidget *>{txtMoaserDate, lblMoaserDate, txtShomareh2, lblShomareh2})
        w->setVisible(false);
    // The reference combo is filtered by the layout's condition for the session's warehouse key,
    // which is passed as text.
    if (m_sanad && reference)
        m_sanad->Fields()(QStringLiteral("MarjaSanadID"))
            .setComboWhereCondition(asnadmali::referenceCondition(l, dbvalue::toText(dbvalue::fromDecimal(core::session().gVemakSN))));
    // For correction types the quantity column gets the correction caption (incoming for type 81,
    // outgoing otherwise), and the replacement-document combo is shown.
    if (l.correction && m_rows) {
        m_rows->Fields()(m_tarakoneshID == 81 ? QStringLiteral("MeghdareVaredeh") : QStringLiteral("MeghdareSadereh"))
            .setCaption(QStringLiteral("مقدار اصلاحي"));
        dcbESSanadID->setVisible(true);
        dcbESSanadID->setEnabled(true);
        Label4->setVisible(true);
    }
    if (m_rows) {
        datalib::FlexGrid &g = *m_rows->FlexGrid();
        const bool receipts = m_tarakoneshID < kAmFirstIssue;
        // A column the grid lacks (ColIndex below 0) is skipped, so a missing name does not fail.
        const auto hide = [&g](const char *column, bool hidden) {
            const int col = g.ColIndex(QString::fromLatin1(column));
            if (col >= 0)
                g.setColHidden(col, hidden);
        };
        // Receipts show only the incoming quantity and issues only the outgoing one. The requested
        // quantity, waste type and value-centre columns are always hidden.
        hide("MeghdareVaredeh", !receipts);
        hide("MeghdareSadereh", receipts);
        hide("MeghdareDarkhasti", true);
        hide("aNoeZayeat_NoeZayeatID", true);
        hide("aMarkazeArzesh_MarkazeArzeshID", true);
        hide("aVahedeSanjesh_aKala_VahedeSanjeshID", false);
        const int code = g.ColIndex(QStringLiteral("KalaID1"));
        // Widens the goods-code column only when it is narrower than 825; a wider column is left
        // alone.
        if (code >= 0 && g.ColWidth(code) < kAmGoodsCodeTwips)
            g.setColWidth(code, kAmGoodsCodeTwips);
        if (g.Cols() > kAmWasteColumn)
            g.setTextMatrix(0, kAmWasteColumn, QStringLiteral("نوع ضايعات"));
    }
    dcbBarnamehID->setVisible(l.notice);
    lblBarnamehID->setVisible(l.notice);
    // Captions change only when the layout supplies one, so an empty caption keeps the previous
    // text.
    if (!l.counterpartyCaption.isEmpty())
        lblTarafeSanadID->setText(l.counterpartyCaption);
    if (!l.numberCaption.isEmpty())
        lblShomareh1->setText(l.numberCaption);
    if (!l.otherWarehouseCaption.isEmpty())
        lblEDVemakID->setText(l.otherWarehouseCaption);
    if (!l.otherTypeCaption.isEmpty())
        lblEDNoeVemakID->setText(l.otherTypeCaption);
}

QVariant frmV_AsnadMali::rowQuantity() const
{
    // Null when there is no rows view; otherwise the incoming quantity of the current row, which
    // both the price-to-rate and the rate-to-price conversions use.
    if (!m_rows)
        return {};
    return m_rows->Fields()(QStringLiteral("MeghdareVaredeh")).Value();
}

bool frmV_AsnadMali::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the price moves focus to the rate box, which then raises the FocusIn case below.
    if (watched == txtGheymat && event->type() == QEvent::FocusOut)
        txtNerkh->setFocus();
    // Entering the rate records whether the price held a value at that moment. Leaving the rate
    // fills the price from rate and quantity only when it did not, so a price typed first is not
    // overwritten here.
    if (watched == txtNerkh && event->type() == QEvent::FocusIn)
        m_priceWasSet = asnadmali::hasPrice(txtGheymat->text());
    if (watched == txtNerkh && event->type() == QEvent::FocusOut && !m_priceWasSet)
        txtGheymat->setText(asnadmali::priceText(txtNerkh->text(), dbvalue::toDecimal(rowQuantity())));
    // Every event is passed on; the filter only adds behaviour.
    return ScreenBase::eventFilter(watched, event);
}

void frmV_AsnadMali::rememberedType()
{
    // A combo that already has a value is left alone.
    if (!dbvalue::isNull(dcbEDNoeVemakID->BoundText()) && !dbvalue::toText(dcbEDNoeVemakID->BoundText()).isEmpty())
        return;
    const QString stored = os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"));
    dcbEDNoeVemakID->setBoundText(stored.isEmpty() ? QVariant() : QVariant(stored));
    // A stored value that is not in the combo's list is cleared rather than kept.
    if (!dcbEDNoeVemakID->MatchedWithList())
        dcbEDNoeVemakID->setBoundText(QVariant());
}

void frmV_AsnadMali::cmdFactor_Click()
{
    // Without a current row the viewer opens empty.
    const QVariant key = m_rows && m_rows->DataRows() > 0 ? m_rows->Fields()(QStringLiteral("RadifeSanadSN")).Value() : QVariant();
    showFactorViewer(key);
}

}  // namespace vemak::valuation
