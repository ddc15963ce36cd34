#include "contractors/frmKardexPaimankaranMavad.h"

#include "contractors/GridColours.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/DateRangeReport.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/KeyList.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/ReportTypes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace vemak::contractors {

namespace {

constexpr int kMaterialUseViewOptions = 64;
using reportman::kTwipsPerPixel;
const QString kMaterialUseInputTitle = QStringLiteral("خطاي ورود داده کاربر");

// The captions of each report's columns by field name, letter case exact.
const std::pair<const char *, const char *> kTotalCaptions[] = {
    {"Sal", "سال"},
    {"peymankar", "پيمانکار"},
    {"productCode", "کد محصول"},
    {"ProductDsc", "عنوان محصول"},
    {"MeghdareVaredeh", "مقدار محصول"},
    {"RialVaredeh", "ريال محصول"},
    {"Rial", "ريال مواد"},
    {"mavadCode", "کد مواد"},
    {"Mavad", "مواداوليه"},
    {"meghdare", "مقدار مواد"},
};
const std::pair<const char *, const char *> kPerDocCaptions[] = {
    {"Sal", "سال"},
    {"peymankar", "پيمانکار"},
    {"ProductCode", "کد محصول"},
    {"product", "محصول"},
    {"shomarehsanad", "شماره سند"},
    {"DocDate", "تاريخ سند"},
    {"MeghdareVaredeh", " مقدار"},
    {"Rial", "ريال"},
    {"VaznStd", "وزن ساختار"},
    {"VaznAzmayesh", "وزن آزمايش"},
    {"KalaCode", "کد مواد"},
    {"Material", "مواد اوليه"},
    {"MMeghdar", "مقدار مواد اوليه"},
    {"MRial", "ريال مواد اوليه"},
};

// The two-digit Shamsi year of a date text of either short form (4 for 14040101 or 040101,
// 99 for 990101); a text that is no date gives its first two characters, as typed.
int materialUseYear(const QString &dateText)
{
    if (const std::optional<shamsi::Date> d = shamsi::parseText(dateText))
        return d->year % 100;
    return dateText.trimmed().left(2).toInt();
}

}  // namespace

const QString frmKardexPaimankaranMavad::kCaption = QStringLiteral("گزارش محل مصرف مواد در کاردکس پيمانکاران");

frmKardexPaimankaranMavad::frmKardexPaimankaranMavad() : ScreenBase("frmKardexPaimankaranMavad", kCaption)
{
    FraInformation = core::named<QGroupBox>(this, "FraInformation", QStringLiteral(" دريافت اطلاعات جهت ايجاد گزارش "));
    OptPerDoc = core::named<QRadioButton>(FraInformation, "OptPerDoc", QStringLiteral("گزارش به تفکيک سند"));
    OptTotal = core::named<QRadioButton>(FraInformation, "OptTotal", QStringLiteral("گزارش به ازاي سرجمع طرف حساب"));
    OptTotal->setChecked(true);
    LstVemak = core::named<dataview::KeyList>(FraInformation, "LstVemak");
    CmdSelect[0] = LstVemak->cmdSelectAll();
    CmdSelect[1] = LstVemak->cmdClear();
    // Picture buttons without a caption.
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DialogApplyButton, QStyle::SP_DialogDiscardButton};
    for (int i = 0; i < 2; ++i) {
        CmdSelect[i]->setToolTip(CmdSelect[i]->text());
        CmdSelect[i]->setText(QString());
        CmdSelect[i]->setIcon(style()->standardIcon(pictures[i]));
    }
    fDate = core::named<core::ShamsiD>(FraInformation, "fDate");
    TDate = core::named<core::ShamsiD>(FraInformation, "TDate");
    CmdCalc = core::named<QPushButton>(FraInformation, "CmdCalc", QStringLiteral("اجراي گزارش"));
    CmdExportToExcell = core::named<QPushButton>(FraInformation, "CmdExportToExcell", QStringLiteral("اکسل"));
    CmdExit = core::named<QPushButton>(FraInformation, "CmdExit", QStringLiteral("خروج"));
    PicReport = box("PicReport");
    PicCommands = box("PicCommands");
    PicNavigation = box("PicNavigation");

    auto *options = new QVBoxLayout;
    options->addWidget(OptPerDoc);
    options->addWidget(OptTotal);
    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("از تاريخ"), FraInformation), 0, 0);
    dates->addWidget(fDate, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("تا تاريخ"), FraInformation), 1, 0);
    dates->addWidget(TDate, 1, 1);
    options->addLayout(dates);
    options->addStretch(1);
    auto *contractors = new QVBoxLayout;
    contractors->addWidget(core::named<QLabel>(FraInformation, "lblVemak", QStringLiteral("طرف حساب:")));
    contractors->addWidget(LstVemak, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {CmdCalc, CmdExportToExcell, CmdExit})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *row = new QHBoxLayout(FraInformation);
    row->addLayout(contractors, 1);
    row->addLayout(options);
    row->addLayout(buttons);
    core::layOutFiltersOverGrid(this, FraInformation, PicReport, PicCommands, PicNavigation);
    resize(kMinimumWidthTwips / kTwipsPerPixel, 640);

    // The list's own buttons select every entry or none and make the first current.
    connect(CmdCalc, &QPushButton::clicked, this, [this] { CmdCalc_Click(); });
    connect(CmdExportToExcell, &QPushButton::clicked, this, [this] { CmdExportToExcell_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { close(); });
}

frmKardexPaimankaranMavad::~frmKardexPaimankaranMavad()
{
    Form_Unload();
}

void frmKardexPaimankaranMavad::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
    const QString today = core::TodayShamsi();
    fDate->setDateString(today.chopped(4) + QStringLiteral("0101"));
    TDate->setDateString(today);
    BindContractorList();

    dataview::CXDataView &v = newView(&session::warehouseConnection());
    m_view = &v;
    v.setAccessRight(8);
    v.setEditInGrid(false);
    v.Init(PicReport, nullptr, PicCommands, PicNavigation, kMaterialUseViewOptions);
}

void frmKardexPaimankaranMavad::BindContractorList()
{
    LstVemak->fill(session::warehouseConnection(), QStringLiteral(" SELECT tarafesanadsn,Dsc AS پيمانکار From Vw_Peymankaran "),
                   QStringLiteral("tarafesanadsn"), QStringLiteral("پيمانکار"));
    LstVemak->selectAll();
}

void frmKardexPaimankaranMavad::CmdSelect_Click(int index)
{
    if (index == 0)
        LstVemak->selectAll();
    else if (index == 1)
        LstVemak->clearSelection();
}

void frmKardexPaimankaranMavad::CmdCalc_Click()
{
    if (!m_view)
        return;
    const int inputFlags = os::MbCritical | os::MbOkOnly;
    if (fDate->DateString().trimmed().isEmpty()) {
        os::systemMessageBox(QStringLiteral("لطفا تاريخ شروع محاسبه را صحيح وارد بفرماييد"), inputFlags, kMaterialUseInputTitle);
        return;
    }
    if (TDate->DateString().trimmed().isEmpty()) {
        os::systemMessageBox(QStringLiteral("لطفا تاريخ پايان محاسبه را صحيح وارد بفرماييد"), inputFlags, kMaterialUseInputTitle);
        return;
    }
    bool shown = false;
    {
        core::Hourglass hourglass;
        CmdExit->setEnabled(false);
        CmdExportToExcell->setEnabled(false);
        m_totals = OptTotal->isChecked();
        m_sentYear = materialUseYear(fDate->DateString());
        // The to date in the stored form; a text that is no date goes as typed, for the
        // procedure to refuse.
        QString to = TDate->DateString().trimmed();
        if (const std::optional<shamsi::Date> d = shamsi::parseText(to))
            to = shamsi::storedText(*d);
        const QString statement = m_totals ? QStringLiteral(" exec SP_RptKardexProductMaterial_TotalProduct ? ,?,?")
                                           : QStringLiteral(" exec SP_RptKardexProductMaterial_PerDoc ? ,?,?");
        m_view->setSQLSelect(statement, {m_sentYear, LstVemak->joinedKeys(dataview::KeyListForm::Spaced), to});
        shown = m_view->Refresh(false, false);
        CmdExit->setEnabled(true);
        CmdExportToExcell->setEnabled(true);
    }
    // A failed run has shown its message; the grid is not the report's.
    if (!shown)
        return;
    MergeMaterialUseGrid();
    FormatMaterialUseGrid();
}

void frmKardexPaimankaranMavad::MergeMaterialUseGrid()
{
    datalib::FlexGrid &g = *m_view->FlexGrid();
    g.setAutoSizeMode(0);
    g.setOutlineCol(1);
    g.setOutlineBar(4);
    g.setEllipsis(2);
    g.setRedraw(2);
    g.setExtendLastCol(true);
    if (g.Rows() <= 1) {
        os::systemMessageBox(QStringLiteral("گزارشي براي نمايش وجود ندارد !"), os::MbOkOnly);
        return;
    }
    for (const char *key : {"Sal", "peymankar"}) {
        const int col = g.ColIndex(QString::fromLatin1(key));
        if (col >= 0)
            g.setMergeCol(col, true);
    }
    for (const char *key : {"Rial", m_totals ? "RialVaredeh" : "MRial"}) {
        const int col = g.ColIndex(QString::fromLatin1(key));
        if (col >= 0)
            g.setColFormat(col, QStringLiteral("#,#"));
    }
    g.setOutlineCol(0);
    g.setOutlineBar(4);
    g.setEllipsis(2);
    g.setSubtotalPosition(1);
    g.setMergeCells(datalib::FlexGrid::MergeFree);
    g.setAllowUserResizing(3);
    g.setAllowUserFreezing(3);
    g.setExplorerBar(5);
    g.setBackColorFrozen(gridColour(103, 250, 180));
    g.setBackColor(gridColour(0, 255, 0));
    for (int c = 0; c < g.Cols(); ++c)
        g.setColAlignment(c, datalib::FlexGrid::AlignRightCenter);
    g.setFrozenCols(2);
    for (int c = 0; c < g.Cols(); ++c)
        g.setColAlignment(c, datalib::FlexGrid::AlignRightCenter);
    g.AutoSize(0, g.Cols() - 1);
    g.setRedraw(1);
}

void frmKardexPaimankaranMavad::FormatMaterialUseGrid()
{
    datalib::FlexGrid &g = *m_view->FlexGrid();
    const int header = g.FixedRows() - 1;
    if (header < 0)
        return;
    for (int c = 0; c < g.Cols(); ++c) {
        const QString key = g.ColKey(c);
        const auto caption = [&](const auto &table) -> const char * {
            for (const auto &[name, text] : table)
                if (key == QLatin1String(name))
                    return text;
            return nullptr;
        };
        if (const char *text = m_totals ? caption(kTotalCaptions) : caption(kPerDocCaptions))
            g.setTextMatrix(header, c, QString::fromUtf8(text));
    }
}

void frmKardexPaimankaranMavad::CmdExportToExcell_Click()
{
    if (!m_view)
        return;
    core::exportWholeGrid(this, *m_view->FlexGrid());
}

void frmKardexPaimankaranMavad::resizeEvent(QResizeEvent *event)
{
    ScreenBase::resizeEvent(event);
    const int least = kMinimumWidthTwips / kTwipsPerPixel;
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) && width() < least)
        resize(least, height());
}

}  // namespace vemak::contractors
