/*
 * Builds and runs the transport-data dialog. The constructor lays out the form and wires its two
 * buttons, and Form_Load fills the form from the comma-separated keys in RequestKeys.
 * CmdFinalInsert_Click stores everything through one stored procedure. Form_Load must run first:
 * it copies RequestKeys into the hidden TxtDarkhast box, which every later step reads as the
 * request list, and it records the link rows in m_linksRead. The store holds those rows inside its
 * own transaction, so a change made since the load refuses it; the rows are then read again.
 */
#include "stocktaking/Frm_tranInfo.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace vemak::stocktaking {

const QString Frm_tranInfo::kCaption = QStringLiteral("اطلاعات تکميلي حمل");

namespace {

// Shown by showTotal when the request list is empty. Form_Load runs two totals, so an empty list
// shows this warning twice.
const QString kNoRequest = QStringLiteral("شماره درخواستي وجود ندارد");
const QString kNoRequestTitle = QStringLiteral("هشدار سيستم به کاربر");

// A total as the boxes show it: thousands grouped, up to three decimals.
QString totalText(double value)
{
    // A fixed English locale keeps the digits ASCII and groups thousands with commas whatever the
    // user's locale. The loop then trims trailing zeros, and the dot, only while a dot remains, so
    // whole numbers keep their zeros. Examples: 1234.5 gives "1,234.500", then "1,234.5"; 100
    // gives "100.000", then "100".
    QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 3);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}

// A link record as the dialog holds it: its key and the distribution side's data that the
// store call writes over on an unsent record. The production side's waybill and the state
// are not written by the call, so another clerk's change to them is not held against it.
const QString tranInfoLinkColumns =
    QStringLiteral("AO_SN, RequestTypeID, RequestDate, RequestTime, VehicleGroupID, SourceCityID, DestinationCityID, "
                   "Weight1, Volume1, Price, Description1, linkcode");

// The keys of a request list as the store call takes them, each once. A part that is not a
// number is left out here: the call refuses such a list in its own words.
QVariantList tranInfoRequestKeys(const QString &list)
{
    // Order of first appearance is kept and empty parts are skipped. Example: "12, x,,12,7" yields
    // 12 and 7; "x" is dropped and the second 12 is seen already.
    QVariantList keys;
    QStringList seen;
    for (const QString &part : list.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<Decimal> key = Decimal::parse(part.trimmed());
        if (!key || seen.contains(key->toString()))
            continue;
        seen << key->toString();
        keys << dbvalue::fromDecimal(*key);
    }
    return keys;
}

// A line edit parented to `parent` and named from Latin-1 text.
QLineEdit *lineBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

Frm_tranInfo::Frm_tranInfo() : ScreenBase("Frm_tranInfo", kCaption)
{
    FraTranInfo = new QGroupBox(QStringLiteral("درج اطلاعات تکميلي بارنامه"), this);
    FraTranInfo->setObjectName(QStringLiteral("FraTranInfo"));
    TxtDarkhast = lineBox(FraTranInfo, "TxtDarkhast");
    // Never shown or edited: it only carries the request list that Form_Load, showTotal,
    // readLinkRecords and the store read back.
    TxtDarkhast->setEnabled(false);
    TxtDarkhast->hide();
    txtMultiDarkhastNo = lineBox(FraTranInfo, "txtMultiDarkhastNo");
    txtMultiDarkhastNo->setEnabled(false);
    TDate = new core::ShamsiD(FraTranInfo);
    TDate->setObjectName(QStringLiteral("TDate"));
    // Date and time are fixed at the opening, and these shown values are what the store sends.
    TDate->setEnabled(false);
    TxtRequestTime = lineBox(FraTranInfo, "TxtRequestTime");
    TxtRequestTime->setEnabled(false);
    DcVehicleType = core::named<datalib::DataCombo>(FraTranInfo, "DcVehicleType");
    DcSourceCity = core::named<datalib::DataCombo>(FraTranInfo, "DcSourceCity");
    DcDestinationCity = core::named<datalib::DataCombo>(FraTranInfo, "DcDestinationCity");
    TxtWeight = lineBox(FraTranInfo, "TxtWeight");
    TxtMablaghHavaleh = lineBox(FraTranInfo, "TxtMablaghHavaleh");
    bargiriDate = new core::ShamsiD(FraTranInfo);
    bargiriDate->setObjectName(QStringLiteral("bargiriDate"));
    // Shown, not typed into: the store call has no place for it.
    bargiriDate->setLocked(true);
    TxtDescription = lineBox(FraTranInfo, "TxtDescription");
    FraRequestStatus = core::optionFrame(FraTranInfo, "FraRequestStatus", QStringLiteral("وضعيت درخواست"));
    OptTypical = core::addOption(FraRequestStatus, "OptTypical", QStringLiteral("عادي"));
    OptQuickly = core::addOption(FraRequestStatus, "OptQuickly", QStringLiteral("سريع"));
    OptEmergency = core::addOption(FraRequestStatus, "OptEmergency", QStringLiteral("اضطراري"));
    // With none of the other two options chosen, CmdFinalInsert_Click sends request type 1.
    OptTypical->setChecked(true);
    CmdFinalInsert = core::named<QPushButton>(this, "CmdFinalInsert", QStringLiteral("درج اطلاعات"));
    CmdCancel = core::named<QPushButton>(this, "CmdCancel", QStringLiteral("انصراف"));

    auto *form = new QFormLayout(FraTranInfo);
    form->addRow(QStringLiteral("شماره درخواست ها"), txtMultiDarkhastNo);
    form->addRow(QStringLiteral("تاريخ درخواست"), TDate);
    form->addRow(QStringLiteral("زمان درخواست"), TxtRequestTime);
    form->addRow(QStringLiteral("نوع کاميون"), DcVehicleType);
    form->addRow(QStringLiteral("شهر مبدا"), DcSourceCity);
    form->addRow(QStringLiteral("شهر مقصد"), DcDestinationCity);
    form->addRow(QStringLiteral("وزن درخواست"), TxtWeight);
    form->addRow(QStringLiteral("مبلغ درخواست"), TxtMablaghHavaleh);
    form->addRow(QStringLiteral("تاريخ بارگيري"), bargiriDate);
    form->addRow(QStringLiteral("توضيحات"), TxtDescription);
    form->addRow(FraRequestStatus);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdFinalInsert);
    buttons->addWidget(CmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FraTranInfo);
    layout->addLayout(buttons);
    resize(460, 420);

    // The buttons call the public handlers, so the same handlers can also be called directly.
    connect(CmdFinalInsert, &QPushButton::clicked, this, [this] { CmdFinalInsert_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

Frm_tranInfo::~Frm_tranInfo()
{
    Form_Unload();
}

void Frm_tranInfo::Form_Load()
{
    // Enter moves on, wherever it is typed.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // Centring, fonts and frame tuning come after the filters, so they cover every child made in
    // the constructor.
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();

    // The property is copied into the hidden box, and all later steps read the box rather than the
    // property.
    TxtDarkhast->setText(RequestKeys);
    const QString list = TxtDarkhast->text();
    datalib::Connection &db = *core::session().gConnection;
    try {
        QString numbers;
        // The list goes in as text and the request numbers come back through the out argument. A
        // failure is shown and the load goes on with the box left as it was.
        db.CallSP(QStringLiteral("sp_DarkhastNO_MultiNo"), {datalib::SpArg::in(list, DbType::Text), datalib::SpArg::out(numbers)});
        txtMultiDarkhastNo->setText(numbers);
    } catch (const DbError &e) {
        showFailure(e.message());
    }
    // The one date read here fills both date controls; the time is the clock's, formatted as
    // HH:mm:ss.
    const QString today = core::TodayShamsi();
    TDate->setDateString(today);
    TxtRequestTime->setText(os::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
    bargiriDate->setDateString(today);
    try {
        // Each combo's bound value is the serial key and its shown text is the description. Both
        // cities are filled from the same query.
        datalib::BindComponent(db, DcVehicleType, QStringLiteral("Select VehicleGroupSN,VehicleGroupDsc from Vw_VehicleGroup  "),
                               QStringLiteral("VehicleGroupSN"), QStringLiteral("VehicleGroupDsc"));
        for (datalib::DataCombo *city : {DcSourceCity, DcDestinationCity})
            datalib::BindComponent(db, city, QStringLiteral("Select CitySN,CityName from Vw_city  "), QStringLiteral("CitySN"),
                                   QStringLiteral("CityName"));
    } catch (const DbError &e) {
        showFailure(e.message());
    }
    // Each total warns on its own when the list is empty, hence the double warning.
    showTotal("SP_Weight_Total_Sanad_Multi", TxtWeight);
    showTotal("SP_Price_Total_Sanad_Multi", TxtMablaghHavaleh);
    // Read last, so m_linksRead holds the records as they stood at the load that the user sees.
    readLinkRecords();
}

void Frm_tranInfo::readLinkRecords()
{
    // The list is cleared first. A read that fails partway leaves only the keys read before the
    // failure.
    m_linksRead.clear();
    datalib::Connection &db = *core::session().gConnection;
    try {
        for (const QVariant &key : tranInfoRequestKeys(TxtDarkhast->text())) {
            // One query per key, selecting tranInfoLinkColumns by mojavezid. A key with no records
            // is still appended, with an empty list.
            m_linksRead.append({key, datalib::rowValuesOf(db.Execute(
                                         QStringLiteral("SELECT %1 FROM VemakOR WHERE mojavezid = ?").arg(tranInfoLinkColumns),
                                         {key}))});
        }
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

void Frm_tranInfo::showTotal(const char *procedure, QLineEdit *box)
{
    // On an empty list the warning is shown and the box keeps its text. On a failed call the error
    // is shown and the box is also left untouched.
    const QString list = TxtDarkhast->text();
    if (list.isEmpty()) {
        os::systemMessageBox(kNoRequest, os::MbCritical, kNoRequestTitle);
        return;
    }
    try {
        double total = 0;
        core::session().gConnection->CallSP(QString::fromLatin1(procedure),
                                            {datalib::SpArg::in(list, DbType::Text), datalib::SpArg::out(total)});
        box->setText(totalText(total));
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

void Frm_tranInfo::showFailure(const QString &message)
{
    // Critical icon with right-to-left reading, titled with the dialog's caption.
    core::TemplateMsgBox(message, os::MbCritical | os::MbRtlReading, kCaption);
}

double Frm_tranInfo::leadingWeight(const QString &text)
{
    // Both comma forms, ASCII and Arabic, are removed before matching. Example: "1,250.5 kg"
    // becomes "1250.5 kg" and gives 1250.5; ".5" gives 0.5; "kg 10" has no leading number and
    // gives 0.
    QString plain = text.trimmed();
    plain.remove(u',');
    plain.remove(u'٬');
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)"));
    const QRegularExpressionMatch m = number.match(plain);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

void Frm_tranInfo::CmdFinalInsert_Click()
{
    const QString list = TxtDarkhast->text();
    // An empty list stores nothing and shows nothing here, since the load already warned.
    if (list.isEmpty())
        return;
    const std::pair<datalib::DataCombo *, const char *> checks[] = {
        {DcVehicleType, "نوع کاميون بدرستي انتخاب نشده است"},
        {DcSourceCity, "شهر مبدا بدرستي انتخاب نشده است"},
        {DcDestinationCity, "شهر مقصد بدرستي انتخاب نشده است"},
    };
    // The first combo whose bound value is null, or whose text is not an entry of its list, stops
    // the store with its own message.
    for (const auto &[combo, message] : checks) {
        if (dbvalue::isNull(combo->BoundText()) || !combo->MatchedWithList()) {
            os::systemMessageBox(QString::fromUtf8(message), os::MbCritical);
            return;
        }
    }
    // Quick gives 2 and emergency gives 3; otherwise 1.
    qint16 requestType = OptQuickly->isChecked() ? 2 : OptEmergency->isChecked() ? 3 : 1;
    qint32 user = core::session().gUserID;
    datalib::Connection &db = *core::session().gConnection;
    try {
        core::Hourglass hourglass;
        // The dialog shows none of the stored records, so it writes over those it found at
        // its load and no others: a record another clerk stored, changed or removed since
        // keeps the call out, read under the lock in the call's own transaction.
        datalib::TransactionGuard transaction(db);
        // Every key read at load is held, and a key read with no records is held with its empty
        // list.
        datalib::LookupResolver resolver(db);
        datalib::RowStore links(resolver);
        for (const auto &[key, records] : m_linksRead)
            links.holdRows(QStringLiteral("VemakOR"), QStringLiteral("AO_SN"), QStringLiteral("mojavezid"), key, records);
        // The amount goes as the box's text, grouping commas included. The weight goes as its
        // leading number, and the second double is always 0.0. The three place keys go as the
        // combos' bound text, typed Decimal.
        db.CallSP(
            QStringLiteral("SP_InsertTransportationInfo_Multi"),
            {datalib::SpArg::in(list, DbType::Text), datalib::SpArg::inOut(requestType),
             datalib::SpArg::in(TDate->DateString(), DbType::Text), datalib::SpArg::in(TxtRequestTime->text(), DbType::Text),
             datalib::SpArg::in(DcVehicleType->BoundText(), DbType::Decimal),
             datalib::SpArg::in(DcSourceCity->BoundText(), DbType::Decimal),
             datalib::SpArg::in(DcDestinationCity->BoundText(), DbType::Decimal),
             datalib::SpArg::in(leadingWeight(TxtWeight->text()), DbType::Double), datalib::SpArg::in(0.0, DbType::Double),
             datalib::SpArg::in(TxtDescription->text(), DbType::Text), datalib::SpArg::inOut(user),
             datalib::SpArg::in(TxtMablaghHavaleh->text(), DbType::Text)});
        // The commit is reached only after the call returned without an exception.
        transaction.commit();
    } catch (const datalib::StaleRowError &e) {
        showFailure(e.message());
        readLinkRecords();
        return;
    } catch (const DbError &e) {
        showFailure(e.message());
        return;
    }
    // Raised only on a successful store, and before the close.
    Q_EMIT stored();
    close();
}

void Frm_tranInfo::CmdCancel_Click()
{
    close();
}

bool Frm_tranInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both Enter keys move the focus to the next child and are consumed. Every other event
        // goes to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ScreenBase::eventFilter(watched, event);
}

}  // namespace vemak::stocktaking
