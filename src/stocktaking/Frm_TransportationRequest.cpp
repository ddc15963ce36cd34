/*
 * Builds the transport-request screen as two linked data views: the companies the user may request
 * for, and under them the transportation requests, with the request view made the detail of the
 * company view in Form_Load. The company view is filtered by the user's key and can't be edited in
 * its grid. The request view edits in its grid and reaches its look-ups through outer joins. Three
 * data combos hold the document, sender and receiver lists and rebind them on each focus; when the
 * grid opens a cell editor for one of those fields, the editor is kept in m_cellEditors and gets
 * the same list and focus handler.
 */
#include "stocktaking/Frm_TransportationRequest.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::stocktaking {

const QString Frm_TransportationRequest::kCaption = QStringLiteral("درخواست انتقال کالا");

namespace {

// The single ? takes the session's user key, bound in BuildCompanyView; the department must have a
// row for that user with DarKhastKonandeh 1 and Disabled 0.
const QString kTranRequestCompanyFilter = QStringLiteral(
    " aCompany.depid IN (SELECT distinct depid FROM  tDastresiDarkhast Where DarKhastKonandeh = 1 AND Disabled = 0 AND  UserId = ? )");
// The number is converted to text for the shown column; sanadsn is the key the combo binds.
const QString kTranRequestDocuments = QStringLiteral(" Select sanadsn,Convert(Varchar,shomareh) As  shomareh from Vw_SanadTranRequest ");
const QString kTranRequestSenders = QStringLiteral(" select SenderSN,SenderDsc from Vw_sender ");
const QString kTranRequestRecievers = QStringLiteral(" SELECT RecieverSN,RecieverDsc FROM  Vw_Reciever ");

// The fields of the three combos, in the order of m_cellEditors.
const char *const kTranRequestComboFields[] = {"shomarehsanad", "SenderDsc", "RecieverDsc"};

}  // namespace

Frm_TransportationRequest::Frm_TransportationRequest() : ScreenBase("Frm_TransportationRequest", kCaption)
{
    auto *frame = core::named<QGroupBox>(this, "FraTransportationRequest", QStringLiteral("فرم درخواست انتقال کالا"));
    FraTransportationRequest = frame;
    PicCompany = box("PicCompany", frame);
    PicCompanyN = box("PicCompanyN", frame);
    PicTranRequest = box("PicTranRequest", frame);
    Picture1 = box("Picture1", PicTranRequest);
    PicTranRequestC = box("PicTranRequestC", frame);
    PicTranRequestN = box("PicTranRequestN", frame);
    // The three combos sit in Picture1, which the request view gets as its second area; the field
    // table passes them as the controls of the document, sender and receiver fields.
    Dc_shomareh = core::named<datalib::DataCombo>(Picture1, "Dc_shomareh");
    dbcFVemak = core::named<datalib::DataCombo>(Picture1, "dbcFVemak");
    Dcb_Vemak_Interface = core::named<datalib::DataCombo>(Picture1, "Dcb_Vemak_Interface");

    auto *companyBar = new QHBoxLayout;
    companyBar->addStretch(1);
    companyBar->addWidget(PicCompanyN);
    auto *requestBar = new QHBoxLayout;
    requestBar->addWidget(PicTranRequestC, 1);
    requestBar->addWidget(PicTranRequestN);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(PicCompany, 1);
    inner->addLayout(companyBar);
    inner->addWidget(PicTranRequest, 3);
    inner->addLayout(requestBar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    resize(1000, 600);

    // Each combo reads its list again whenever it takes the focus, so the list matches the
    // database at that moment, not at load.
    connect(Dc_shomareh, &datalib::DataCombo::GotFocus, this, [this] { Dc_shomareh_GotFocus(); });
    connect(dbcFVemak, &datalib::DataCombo::GotFocus, this, [this] { dbcFVemak_GotFocus(); });
    connect(Dcb_Vemak_Interface, &datalib::DataCombo::GotFocus, this, [this] { Dcb_Vemak_Interface_GotFocus(); });
}

Frm_TransportationRequest::~Frm_TransportationRequest()
{
    Form_Unload();
}

void Frm_TransportationRequest::Form_Load()
{
    // Both views must exist before setParent puts the request view under the company view, and
    // that link is set before the first refresh runs.
    BuildCompanyView();
    BuildTransportRequestView();
    m_request->setParent(m_company);
    m_company->Refresh(false, false);
    tuneFrames();
}

void Frm_TransportationRequest::BuildCompanyView()
{
    dataview::CXDataView &v = newView();
    m_company = &v;
    v.Init(PicCompany, nullptr, nullptr, PicCompanyN, 127);
    v.setTableName(QStringLiteral("aCompany"));
    v.setSQLWhere(kTranRequestCompanyFilter, {core::session().gUserID});
    // The kind 3 join supplies V_Departeman.DepName, which the DepID combo field below shows.
    v.AddJoin(QStringLiteral("aCompany"), 3, QStringLiteral("V_Departeman"), QStringLiteral("DepID"), QStringLiteral("Depid"));
    v.setAccessRight(session::GetAccessRight(QStringLiteral("aCompany")));
    v.setEditInGrid(false);
    datalib::DataViewFields &f = v.Fields();
    f.Add(QStringLiteral("CompanySN"), QString(), 1);
    f.Add(QStringLiteral("DepID -> V_Departeman.DepName as DepName"), QStringLiteral("Datacombo"))
        .setCaption(QStringLiteral("نام شرکت"));
}

void Frm_TransportationRequest::BuildTransportRequestView()
{
    dataview::CXDataView &v = newView();
    m_request = &v;
    v.Init(PicTranRequest, Picture1, PicTranRequestC, PicTranRequestN, 95);
    const QString table = QStringLiteral("aTransportationRequest");
    v.setTableName(table);
    // Outer joins (kind 1): each of these columns may be empty in a stored request.
    const struct {
        const char *view, *left, *right;
    } joins[] = {
        {"Vw_Sanad_1", "SanadID", "SanadSN"},
        {"Vw_province", "SourceProvinceID", "Provincesn"},
        {"Vw_city", "SourceCityID", "CitySN"},
        {"Vw_province", "DestinationProvinceID", "Provincesn"},
        {"Vw_city", "DestinationCityID", "CitySN"},
        {"Vw_VehicleType", "VehicleTypeID", "VehicleTypeSN"},
        {"Vw_Urgency", "UrgencyID", "UrgencySN"},
        {"Vw_sender", "SenderID", "SenderSN"},
        {"Vw_Reciever", "RecieverID", "RecieverSN"},
        {"Vw_product", "ProductTypeID", "ProductTypeSN"},
    };
    // Vw_province and Vw_city are each joined twice, once for the source column and once for the
    // destination column.
    for (const auto &j : joins)
        v.AddJoin(table, 1, QString::fromLatin1(j.view), QString::fromLatin1(j.left), QString::fromLatin1(j.right));
    v.setAccessRight(session::GetAccessRight(table));
    v.setEditInGrid(true);

    // Computed once; every field with option 2 in the table below gets this stored-form date of
    // today as its default.
    const QString today = core::ShamsiStoredDate(core::TodayShamsi());
    datalib::DataViewFields &f = v.Fields();
    f.Add(QStringLiteral("TransportationRequestSN"), QString(), 1);
    f.Add(QStringLiteral("CompanyID"), QString(), 1);
    const struct {
        const char *expression;
        datalib::DataCombo *control;
        const char *kind;
        int option;
        const char *caption;
    } fields[] = {
        {"ApplicatorName", nullptr, "TextBox", 0, "نام درخواست دهنده"},
        {"RequestDate", nullptr, "TextBox", 2, "تاريخ درخواست"},
        {"LadingDate", nullptr, "TextBox", 2, "تاريخ بارگيري"},
        {"SanadID -> Vw_Sanad_1.shomareh as shomarehsanad", Dc_shomareh, nullptr, 0, "شماره سند"},
        {"SourceProvinceID-> Vw_province.Provincename as Province1", nullptr, "datacombo", 0, "استان مبدا"},
        {"SourceCityID->vw_city.cityname as city1", nullptr, "datacombo", 0, "شهر مبدا"},
        {"DestinationProvinceID->Vw_province.Provincename as Province2", nullptr, "datacombo", 0, "استان مقصد"},
        {"DestinationCityID->vw_city.cityname as city2", nullptr, "datacombo", 0, "شهر مقصد"},
        {"NumberOfVehicle", nullptr, "TextBox", 0, "تعداد خودرو درخواستي"},
        {"VehicleTypeID -> Vw_VehicleType.VehicleTypeDsc as VehicleTypeDsc", nullptr, "datacombo", 0, "نوع خودرو"},
        {"senderID -> Vw_sender.SenderDsc as SenderDsc ", dbcFVemak, nullptr, 0, "فرستنده"},
        {"SenderPhone", nullptr, "TextBox", 0, "تلفن فرستنده"},
        {"RecieverID -> Vw_Reciever.RecieverDsc as RecieverDsc", Dcb_Vemak_Interface, nullptr, 0, "گيرنده"},
        {"RecieverPhone", nullptr, "TextBox", 0, "تلفن گيرنده"},
        {"loadVolume", nullptr, "TextBox", 0, "حجم بار"},
        {"ProductTypeID -> Vw_product.ProductTypeDsc as ProductTypeDsc", nullptr, "datacombo", 0, "کالا"},
        {"Weight", nullptr, "TextBox", 0, "وزن(تن)"},
        {"ProductPrice", nullptr, "TextBox", 0, "ارزش کالا"},
        {"UrgencyID -> Vw_Urgency.UrgencyDsc as UrgencyDsc", nullptr, "datacombo", 0, "فوريت"},
        {"DeliveryInTwoPlaces", nullptr, "frame(بله,خير)", 0, "تحويل در دو محل"},
    };
    for (const auto &d : fields) {
        const QString expression = QString::fromUtf8(d.expression);
        // When a row names a control, the field is bound to that combo and kind is not used;
        // otherwise kind names the editor, e.g. "datacombo" for the province and city fields.
        datalib::DvField &field = d.control ? f.Add(expression, d.control, d.option)
                                            : f.Add(expression, QString::fromUtf8(d.kind), d.option);
        field.setCaption(QString::fromUtf8(d.caption));
        if (d.option == 2)
            field.setDefaultValue(today);
    }
    f(QStringLiteral("DeliveryInTwoPlaces")).setDefaultValue(1);

    // The direct connection runs the slot inside the emit, so the editor is captured and given its
    // list while it is being opened.
    connect(&v.DataView(), &datalib::DataView::cellEditorOpened, this,
            [this](datalib::DvField *field, QWidget *editor) { cellEditorOpened(field, editor); }, Qt::DirectConnection);
}

void Frm_TransportationRequest::bindList(datalib::DataCombo *combo, const QString &sql, const QString &bound,
                                         const QString &shown)
{
    // On a failed query the database message is shown and the method returns before any cell
    // editor is touched.
    try {
        datalib::BindComponent(*core::session().gConnection, combo, sql, bound, shown, 3, 3);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRtlReading, QStringLiteral("خطا"));
        return;
    }
    // Finds which combo was bound. For example, binding dbcFVemak matches index 1, so the list
    // goes to m_cellEditors[1], the open SenderDsc editor. A null QPointer, when no editor is open
    // or it was destroyed, skips the copy.
    const datalib::DataCombo *const combos[] = {Dc_shomareh, dbcFVemak, Dcb_Vemak_Interface};
    for (int i = 0; i < 3; ++i) {
        if (combos[i] == combo && m_cellEditors[i])
            m_cellEditors[i]->setList(combo->list());
    }
}

void Frm_TransportationRequest::Dc_shomareh_GotFocus()
{
    bindList(Dc_shomareh, kTranRequestDocuments, QStringLiteral("sanadsn"), QStringLiteral("shomareh"));
}

void Frm_TransportationRequest::dbcFVemak_GotFocus()
{
    bindList(dbcFVemak, kTranRequestSenders, QStringLiteral("SenderSN"), QStringLiteral("SenderDsc"));
}

void Frm_TransportationRequest::Dcb_Vemak_Interface_GotFocus()
{
    bindList(Dcb_Vemak_Interface, kTranRequestRecievers, QStringLiteral("RecieverSN"), QStringLiteral("RecieverDsc"));
}

void Frm_TransportationRequest::cellEditorOpened(datalib::DvField *field, QWidget *editor)
{
    // Only DataCombo editors are handled; any other editor, or a null field, returns at once.
    auto *combo = qobject_cast<datalib::DataCombo *>(editor);
    if (!field || !combo)
        return;
    for (int i = 0; i < 3; ++i) {
        // The names are compared case-insensitively with kTranRequestComboFields, which spell the
        // aliases used in the field table.
        if (field->Name().compare(QString::fromLatin1(kTranRequestComboFields[i]), Qt::CaseInsensitive) != 0)
            continue;
        m_cellEditors[i] = combo;
        // The editor gets the same handler as its combo, so focusing the grid cell rebinds the
        // combo, and bindList then copies the list into this editor through m_cellEditors.
        const auto handler = i == 0 ? &Frm_TransportationRequest::Dc_shomareh_GotFocus
                             : i == 1 ? &Frm_TransportationRequest::dbcFVemak_GotFocus
                                      : &Frm_TransportationRequest::Dcb_Vemak_Interface_GotFocus;
        connect(combo, &datalib::DataCombo::GotFocus, this, handler);
    }
}

}  // namespace vemak::stocktaking
