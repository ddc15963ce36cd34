#include "planning/frmVemakSefaresh_Mahsol.h"

#include "core/ShamsiCalendar.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "planning/OrderingParamGrid.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/os/MessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::planning {

namespace {

const QString kWithRows = QStringLiteral(" and kalasn in(select Kalaid from aSefareshParam)");

// The fields of the rows in their order: kind, shown in the fixed window, shown in the
// variable one. Darsad_Sale, Roz_Sale and L are filled elsewhere and neither shown nor edited.
struct ProductField {
    const char *name;
    const char *kind;
    bool fixed;
    bool variable;
};
constexpr ProductField kProductFields[] = {
    {"Matlob", "TextBox", true, false},
    {"Darsad_Sale", "TextBox<Disabled>", false, false},
    {"Roz_Sale", "TextBox<Disabled>", false, false},
    {"M", "TextBox", false, true},
    {"K", "TextBox", false, true},
    {"L", "TextBox<Disabled>", false, false},
    {"MinL", "TextBox", false, true},
    {"PFlow", "TextBox", false, true},
};

}  // namespace

frmVemakSefaresh_Mahsol::frmVemakSefaresh_Mahsol()
    : session::ScreenBase("frmVemakSefaresh_Mahsol", QStringLiteral("پارامترهاي سفارش دهي محصول"))
{
    setHelpTopic(QStringLiteral("Html\\Parametrhay Sefareshdehi3.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    Pic_1 = box("Pic_1");
    Pic_2 = box("Pic_2");
    Pic_10 = box("Pic_10");
    Pic_11 = box("Pic_11");
    Chk_JustActiveKala = new QCheckBox(QStringLiteral("نمايش فقط كالاهاي داراي سطح مطلوب"), this);
    Chk_JustActiveKala->setObjectName(QStringLiteral("Chk_JustActiveKala"));
    TxtFdate = new core::ShamsiD(this);
    TxtFdate->setObjectName(QStringLiteral("TxtFdate"));
    CmdFilterDate = new QPushButton(QStringLiteral("اعمال شرط تاريخ"), this);
    CmdFilterDate->setObjectName(QStringLiteral("CmdFilterDate"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(Chk_JustActiveKala);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("از تاريخ"), this));
    bar->addWidget(TxtFdate);
    bar->addWidget(CmdFilterDate);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(Pic_1, 2);
    layout->addWidget(Pic_2);
    layout->addWidget(Pic_10, 3);
    layout->addWidget(Pic_11);
    resize(820, 620);
    connect(Chk_JustActiveKala, &QCheckBox::clicked, this, [this] { Chk_JustActiveKala_Click(); });
    connect(CmdFilterDate, &QPushButton::clicked, this, [this] { CmdFilterDate_Click(); });
}

frmVemakSefaresh_Mahsol::~frmVemakSefaresh_Mahsol()
{
    Form_Unload();
}

void frmVemakSefaresh_Mahsol::Form_Load()
{
    // The first day of the current year in today's own digit form (yy or yyyy, then 0101).
    const QString today = core::TodayShamsi(QString());
    TxtFdate->setDateString(today.left(today.size() - 4) + QStringLiteral("0101"));

    dataview::CXDataView &products = newView();
    m_products = &products;
    products.Init(Pic_1, nullptr, nullptr, Pic_2, 127);
    products.setTableName(QStringLiteral("akala"));
    products.setAccessRight(8);
    products.setSQLOrderBy(QStringLiteral("KalaCode"));
    products.setSQLWhere(V_SqlWhere);
    products.Fields().Add(QStringLiteral("KalaSN"), QString(), 1);
    products.Fields().Add(QStringLiteral("KalaCode"));
    products.Fields().Add(QStringLiteral("Dsc"));

    const bool fixedLevel = MatlobSituation == 1;
    dataview::CXDataView &rows = newView();
    DV_aSefareshParam = &rows;
    setUpParameterView(rows, Pic_10, Pic_11, QString(), 1);
    datalib::DataViewFields &f = rows.Fields();
    f.Add(QStringLiteral("ISFix"), QString(), 1).setDefaultValue(qint64(fixedLevel ? 1 : 0));
    for (const ProductField &p : kProductFields) {
        const bool shown = fixedLevel ? p.fixed : p.variable;
        f.Add(QString::fromLatin1(p.name), QString::fromLatin1(p.kind), shown ? 0 : 1);
    }
    setDateFilter();
    rows.setParent(&products);
    connect(&rows, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) {
                if (DV_aSefareshParam)
                    reofferNew(*DV_aSefareshParam);
            },
            Qt::DirectConnection);
    products.Refresh(false, false);

    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
}

bool frmVemakSefaresh_Mahsol::setDateFilter()
{
    const QString date = TxtFdate->DateString().trimmed();
    shamsi::StoredCondition range;
    try {
        if (date.isEmpty())
            throw shamsi::DateError(QString());
        range = datalib::dateRangeCondition(QStringLiteral("SefareshDate"), date, QString());
    } catch (const shamsi::DateError &) {
        os::messageBox(QStringLiteral("تاريخ وارد شده صحيح نيست"), os::MbExclamation | os::MbRightAlign | os::MbRtlReading,
                       windowTitle());
        return false;
    }
    const QString kind = MatlobSituation == 1 ? QStringLiteral("isFix= 1 And ") : QStringLiteral("isnull(isFix,0)= 0 And ");
    DV_aSefareshParam->setSQLWhere(kind + range.sql, range.params);
    return true;
}

void frmVemakSefaresh_Mahsol::CmdFilterDate_Click()
{
    if (DV_aSefareshParam && setDateFilter())
        DV_aSefareshParam->Refresh(false, false);
}

void frmVemakSefaresh_Mahsol::Chk_JustActiveKala_Click()
{
    if (!m_products)
        return;
    m_products->setSQLWhere(Chk_JustActiveKala->isChecked() ? V_SqlWhere + kWithRows : V_SqlWhere);
    m_products->Refresh(false, false);
}

void frmVemakSefaresh_Mahsol::unloadMore()
{
    m_products = DV_aSefareshParam = nullptr;
}

}  // namespace vemak::planning
