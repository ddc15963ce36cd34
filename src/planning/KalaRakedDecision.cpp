/*
 * Shared base of the decision-stage screens for slow-moving goods: a rows view over aKalaRakedHA
 * and, under it, an opinions view over akalaRaked_Nazariyat shown in two tabs. readRoles has to
 * run before makeRowView, addRowFields and buildOpinions, and those three run in that order: field
 * locks come from the roles when fields are added, addRowFields works on Dv_D, and the opinions
 * attach to Dv_D. Command handlers enable commands and cancel saves on the screen. The store
 * checks then repeat the rules inside each write, reading the notice, pairs and opinions for
 * update, so a change another user made since the row was shown is still caught.
 */
#include "planning/KalaRakedDecision.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "planning/Rpt_kalaRaked.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace vemak::planning {

namespace {

// Both are the values the option frames store: base 1 plus place 3 of the last button gives 4, for
// a final opinion (optNahaeeNazar) and for a closed row (optBaste).
constexpr int kFinalOpinion = 4;
constexpr int kClosedRow = 4;
constexpr qint32 kDecisionBoxFlags = os::MbInformation | os::MbRightAlign | os::MbRtlReading;

// Coerces to a 64-bit integer before comparing, so values of any integer width match; null never
// holds any value.
bool holds(const QVariant &v, int value)
{
    return !dbvalue::isNull(v) && dbvalue::coerce(v, DbType::Int64).toLongLong() == value;
}

// A column absent from the row gives an empty QVariant.
QVariant valueIn(const datalib::FieldValues &row, const char *name)
{
    const QString key = QString::fromLatin1(name);
    return row.contains(key) ? row.value(key) : QVariant();
}

// Accepts text that parses as a number once trimmed: " 1200 " passes, while "" and "12a" do not;
// null is refused before any parse.
bool numeric(const QVariant &v)
{
    if (dbvalue::isNull(v))
        return false;
    bool ok = false;
    v.toString().trimmed().toDouble(&ok);
    return ok;
}

// A value the store wrote differs from the one stored before (a new row: from nothing).
bool changed(const datalib::StoreHookCall &call, const QString &column)
{
    // A column that is not among the written values counts as unchanged. Otherwise a null on
    // either side is a change only when the other side is not null, and two non-null values are
    // compared as text. For example, written 5 over stored 5 is no change, but written null over
    // stored 5 is one. Column names match regardless of case.
    if (std::none_of(call.written.cbegin(), call.written.cend(),
                     [&column](const datalib::ColumnValue &v) { return v.column.compare(column, Qt::CaseInsensitive) == 0; }))
        return false;
    const QVariant now = call.writtenValue(column);
    const QVariant was = call.beforeValue(column);
    if (dbvalue::isNull(now) || dbvalue::isNull(was))
        return dbvalue::isNull(now) != dbvalue::isNull(was);
    return dbvalue::toText(now) != dbvalue::toText(was);
}

}  // namespace

const QString KalaRakedDecision::kNeedsRecipient = QStringLiteral("براي ادامه چرخه ، ثبت واحد - شخص ، گيرنده اجباري است.");
const QString KalaRakedDecision::kCostRequired = QStringLiteral("ثبت بهاي تمام شده اجباري ميباشد");
const QString KalaRakedDecision::kMarketRequired = QStringLiteral("ثبت بهاي بازار اجباري ميباشد");
const QString KalaRakedDecision::kCannotClose = QStringLiteral("امكان بستن كالاي مورد نظر نميباشد زيرا كه نظريه نهايي ثبت نشده است.");
const QString KalaRakedDecision::kWarning = QStringLiteral("هشدار");
const QString KalaRakedDecision::kNoPrintRow = QStringLiteral("ركوردي براي چاپ وجود ندارد");
const QString KalaRakedDecision::kNotOwnPair = QStringLiteral("نظريه فقط به نام واحد - شخص فعال خود كاربر ثبت ميشود.");
const QString KalaRakedDecision::kFinalKept = QStringLiteral("نظريه نهايي شده قابل تغيير يا حذف نميباشد.");
const QString KalaRakedDecision::kNotOwnOpinion = QStringLiteral("فقط نظريه موقت خود كاربر قابل تغيير يا حذف است.");
const QString KalaRakedDecision::kPriceWithoutRole = QStringLiteral("شما مجاز به ثبت اين بها نميباشيد.");
const QString KalaRakedDecision::kRowMarkWithoutRole = QStringLiteral("شما مجاز به تغيير وضعيت اين رديف نميباشيد.");

KalaRakedDecision::KalaRakedDecision(const char *objectName, const QString &caption) : session::ScreenBase(objectName, caption)
{
    picGD = box("picGD");
    picCD = box("picCD");
    picND = box("picND");
    picDD = box("picDD");
    fraCloseRecord = core::optionFrame(picDD, "fraCloseRecord", QStringLiteral("وضعيت"));
    optBaz = core::addOption(fraCloseRecord, "optBaz", QStringLiteral("باز"));
    // Keep the two unused states' places: the frame stores its base plus the button's place.
    for (const char *unused : {"optCloseRecord2", "optCloseRecord3"}) {
        QRadioButton *b = core::addOption(fraCloseRecord, unused, QString());
        b->setVisible(false);
        b->setEnabled(false);
    }
    // After the two placeholders, optBaste sits at place 3 and, with base 1, stores 4, the value
    // kClosedRow tests.
    optBaste = core::addOption(fraCloseRecord, "optBaste", QStringLiteral("بسته"));
    (new QVBoxLayout(picDD))->addWidget(fraCloseRecord);

    SSTab1 = core::named<QTabWidget>(this, "SSTab1");
    auto *details = new QWidget;
    picDN = box("picDN", details);
    picCN = box("picCN", details);
    picNN = box("picNN", details);
    txtTozih = core::named<QLineEdit>(picDN, "txtTozih");
    txtDate = core::named<QLineEdit>(picDN, "txtDate");
    dcbVahedUser = core::named<datalib::DataCombo>(picDN, "dcbVahedUser");
    dcbVahedUser2 = core::named<datalib::DataCombo>(picDN, "dcbVahedUser2");
    txtRialBahayTamamShode = core::named<QLineEdit>(picDN, "txtRialBahayTamamShode");
    txtRialDededizer = core::named<QLineEdit>(picDN, "txtRialDededizer");
    txtDateErsal = core::named<QLineEdit>(picDN, "txtDateErsal");
    fraNazarStatus = core::optionFrame(picDN, "fraNazarStatus", QStringLiteral("وضعيت"));
    optMovaghatNazar = core::addOption(fraNazarStatus, "optMovaghatNazar", QStringLiteral("موقت"));
    for (const char *unused : {"optNazar2", "optNazar3"}) {
        QRadioButton *b = core::addOption(fraNazarStatus, unused, QString());
        b->setVisible(false);
        b->setEnabled(false);
    }
    // Same layout as the close frame: optMovaghatNazar stores 1 and optNahaeeNazar 4.
    optNahaeeNazar = core::addOption(fraNazarStatus, "optNahaeeNazar", QStringLiteral("نهايي"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("نظريات"), txtTozih);
    form->addRow(QStringLiteral("تاريخ ثبت"), txtDate);
    form->addRow(QStringLiteral("واحد - شخص"), dcbVahedUser);
    form->addRow(QStringLiteral("واحد - شخص گيرنده"), dcbVahedUser2);
    form->addRow(QStringLiteral("بهاي تمام شده"), txtRialBahayTamamShode);
    form->addRow(QStringLiteral("بهاي بازار"), txtRialDededizer);
    form->addRow(QStringLiteral("تاريخ نهايي كردن نظريه"), txtDateErsal);
    auto *pane = new QHBoxLayout(picDN);
    pane->addLayout(form, 1);
    pane->addWidget(fraNazarStatus);
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->addWidget(picDN, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(picCN, 1);
    bar->addWidget(picNN);
    detailsLayout->addLayout(bar);
    picGN = box("picGN");
    SSTab1->addTab(details, QStringLiteral(" جزئيات نظريات"));
    SSTab1->addTab(picGN, QStringLiteral("نظريات"));
    cmdPrint = core::named<QPushButton>(this, "cmdPrint", QStringLiteral("چاپ"));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    // The recipient combo's focus is watched so that its choices are rebuilt from the current
    // author each time it is entered; see eventFilter.
    dcbVahedUser2->installEventFilter(this);
}

KalaRakedDecision::~KalaRakedDecision() = default;

void KalaRakedDecision::layOut(QWidget *top)
{
    // The goods, their rows and the opinions' tabs, each with room for five rows, are taller
    // than the main window's area: the form scrolls.
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    // top is optional; without it the rows take the top of the form.
    if (top)
        layout->addWidget(top, 2);
    auto *rows = new QHBoxLayout;
    rows->addWidget(picGD, 1);
    rows->addWidget(picDD);
    layout->addLayout(rows, 2);
    auto *rowBar = new QHBoxLayout;
    rowBar->addWidget(picCD, 1);
    rowBar->addWidget(picND);
    rowBar->addWidget(cmdPrint);
    layout->addLayout(rowBar);
    layout->addWidget(SSTab1, 3);
    resize(980, 760);
}

void KalaRakedDecision::readRoles()
{
    // The procedure returns six outputs, and the order of roles[] must match the order they were
    // appended to args. An empty output converts to false, so a user the procedure gives nothing
    // gets no role.
    std::array<QVariant, 6> out;
    QList<datalib::SpArg> args{datalib::SpArg::in(core::session().gUserID, DbType::Int32)};
    for (QVariant &v : out)
        args << datalib::SpArg::out(v);
    core::session().gConnection->CallSP(QStringLiteral("dbo.Sp_kalaRaked_Access"), args);
    bool *roles[] = {&Starter, &Finisher, &RialTamamShode, &RialDededizer, &Raked, &Status2};
    for (size_t i = 0; i < out.size(); ++i)
        *roles[i] = out[i].toBool();
}

dataview::CXDataView &KalaRakedDecision::makeRowView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &rows = newView();
    Dv_D = &rows;
    rows.Init(picGD, picDD, picCD, picND, 138);
    rows.setTableName(QStringLiteral("aKalaRakedHA"));
    rows.setAccessRight(session::GetAccessRight(QStringLiteral("aKalaRakedHA")));
    rows.setEditInGrid(true);
    datalib::DataViewFields &f = rows.Fields();
    // Only the two keys are added here; addRowFields adds the shown columns and the handlers.
    f.Add(QStringLiteral("KalaRakedHaSn"), QString(), s.gSNOption);
    f.Add(QStringLiteral("KalaRakedID"), QString(), s.gSNOption);
    return rows;
}

void KalaRakedDecision::addRowFields(datalib::DataViewFields &f, bool notSlowMovingShown)
{
    f.Add(QStringLiteral("kalaID->kalacode"), QStringLiteral("Datacombo<Disabled>"));
    f.Add(QStringLiteral("kalaID->Dsc as KalaName"), QStringLiteral("Datacombo<Disabled>"));
    f.Add(QStringLiteral("Mojodi"), QStringLiteral("TextBox<Disabled>"));
    for (const char *date : {"DateVorood", "DateMasraf", "DateExp"})
        f.Add(QString::fromLatin1(date), QStringLiteral("TextBox<Disabled>"), 2);
    // NotIsRaked is a check box only when the caller asks for it; otherwise it is added with no
    // control but is still a field that rowCommand and rowStored use.
    datalib::DvField &notRaked = notSlowMovingShown ? f.Add(QStringLiteral("NotIsRaked"), QStringLiteral("CheckBox"))
                                                    : f.Add(QStringLiteral("NotIsRaked"), QString(), 1);
    notRaked.setDefaultValue(0);
    // Without Raked a row cannot be marked, and without Finisher it cannot be closed. rowCommand
    // tightens the NotIsRaked lock and rowStored checks both again.
    notRaked.setLockUpdate(!Raked);
    datalib::DvField &close = f.Add(QStringLiteral("CloseRecord"), fraCloseRecord);
    close.setOptionBase(1);
    close.setLockUpdate(!Finisher);

    dataview::CXDataView &rows = *Dv_D;
    connect(&rows, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &row, bool fetched) { rowShown(row, fetched); }, Qt::DirectConnection);
    connect(&rows, &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { rowCommand(command, cancel); },
            Qt::DirectConnection);
    connect(&rows, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    // Runs inside each write of a row, after rowCommand has done its screen-side checks.
    rows.setStoreCheck([this](const datalib::StoreHookCall &call) { rowStored(call); });
}

void KalaRakedDecision::buildOpinions()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    Dv_Nazariyat = &dv;
    dv.Init(picGN, picDN, picCN, picNN, 143);
    dv.setTableName(QStringLiteral("akalaRaked_Nazariyat"));
    dv.setAccessRight(session::GetAccessRight(QStringLiteral("akalaRaked_Nazariyat")));
    dv.setEditInGrid(false);
    const QString table = QStringLiteral("akalaRaked_Nazariyat");
    const QString pairs = QStringLiteral("V_kalaRaked_Access");
    // The pairs view is joined twice under separate aliases, once through the author pair and once
    // through the forward pair, so each pair's VahedUser can be shown.
    authorAlias = dv.AddJoin(table, 1, pairs, QStringLiteral("kalaRaked_AccessSn"), QStringLiteral("akalaRaked_AccessSn"));
    recipientAlias = dv.AddJoin(table, 1, pairs, QStringLiteral("kalaRaked_AccessSn_Forward"), QStringLiteral("akalaRaked_AccessSn"));
    // Parenthesised: the parent link is added to it with AND.
    dv.setSQLWhere(QStringLiteral("akalaRaked_Nazariyat.Status = 4 OR %1.UserID = ?").arg(authorAlias), {s.gUserID});
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("kalaRaked_NazariyatSn"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("KalaRakedHaSn"), QString(), s.gSNOption);
    f.Add(QStringLiteral("kalaRaked_AccessSn->%1.VahedUser  as VahedUser").arg(authorAlias), dcbVahedUser);
    // Carries the author pair's UserID into each row so that opinionShown can tell the user's own
    // opinions.
    f.Add(QStringLiteral("%1.UserID as V_kalaRaked_Access_UserID").arg(authorAlias), QString(), 1);
    f.Add(QStringLiteral("RialBahayTamamShode"), txtRialBahayTamamShode);
    f.Add(QStringLiteral("RialDededizer"), txtRialDededizer);
    f.Add(QStringLiteral("Tozih"), txtTozih);
    datalib::DvField &date = f.Add(QStringLiteral("Date"), txtDate, 2);
    date.setDefaultValue(core::TodayShamsi(QString()));
    f.Add(QStringLiteral("kalaRaked_AccessSn_Forward->%1.VahedUser as VahedUser2").arg(recipientAlias), dcbVahedUser2)
        .setCaption(QStringLiteral("واحد شخص گيرنده"));
    f.Add(QStringLiteral("DateErsal"), txtDateErsal);
    datalib::DvField &status = f.Add(QStringLiteral("Status"), fraNazarStatus);
    status.setOptionBase(1);
    status.setDefaultValue(1);
    // The registration and finalising dates are never typed: Date defaults to today, and
    // opinionCommand fills DateErsal on a final save.
    for (const char *fixed : {"Date", "DateErsal"}) {
        f(QString::fromLatin1(fixed)).setLockInsert(true);
        f(QString::fromLatin1(fixed)).setLockUpdate(true);
    }
    // Each price is open only to the user holding its role, and opinionStored refuses a change to
    // it otherwise.
    const std::pair<const char *, bool> prices[] = {{"RialBahayTamamShode", RialTamamShode}, {"RialDededizer", RialDededizer}};
    for (const auto &[price, role] : prices) {
        f(QString::fromLatin1(price)).setLockInsert(!role);
        f(QString::fromLatin1(price)).setLockUpdate(!role);
    }
    txtDate->setEnabled(false);
    txtDateErsal->setEnabled(false);
    txtRialBahayTamamShode->setEnabled(RialTamamShode);
    txtRialDededizer->setEnabled(RialDededizer);
    dv.setParent(Dv_D);

    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &row, bool fetched) { opinionShown(row, fetched); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { opinionCommand(command, cancel); },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    dv.setStoreCheck([this](const datalib::StoreHookCall &call) { opinionStored(call); });
    // A new opinion is its author's whatever the pair names.
    dv.setStoreHook([](const datalib::StoreHookCall &call) {
        if (call.kind == datalib::StoreKind::Insert)
            core::session().gConnection->Execute(QStringLiteral("UPDATE akalaRaked_Nazariyat SET UserID = ? WHERE kalaRaked_NazariyatSn = ?"),
                                                 {core::session().gUserID, call.key});
    });
}

// Finds the notice through the row's KalaRakedID and tests whether its Status2 holds 4; a missing
// row or notice gives false. At store time the notice is read for update instead of by a plain
// SELECT.
bool KalaRakedDecision::noticeIsFinal(const QVariant &rowKey, bool atStore) const
{
    datalib::Connection &db = *core::session().gConnection;
    const QString notice = QStringLiteral("akalaRakedSn = (SELECT KalaRakedID FROM aKalaRakedHA WHERE KalaRakedHaSn = ?)");
    const datalib::Recordset rs =
        atStore ? db.readForUpdate(QStringLiteral("aKalaRaked"), QStringLiteral("Status2"), notice, {rowKey})
                : db.Execute(QStringLiteral("SELECT Status2 FROM aKalaRaked WHERE ") + notice, {rowKey});
    return !rs.eof() && holds(rs.value(0), 4);
}

bool KalaRakedDecision::closeEndsChain(const QVariant &rowKey, bool atStore) const
{
    if (atStore) {
        // The procedure's own reads hold nothing once it returns: an opinion taken back or a
        // pair made inactive meanwhile would close a row whose chain no longer ends.
        datalib::Connection &db = *core::session().gConnection;
        db.readForUpdate(QStringLiteral("akalaRaked_Nazariyat"), QStringLiteral("COUNT(*)"), QStringLiteral("KalaRakedHaSn = ?"),
                         {rowKey});
        db.readForUpdate(QStringLiteral("akalaRaked_Access"), QStringLiteral("COUNT(*)"), QStringLiteral("UserID = ?"),
                         {core::session().gUserID});
    }
    // The procedure decides from the row and the user; an empty output reads as false and refuses
    // the close.
    QVariant ends;
    core::session().gConnection->CallSP(QStringLiteral("dbo.Sp_CanChangeStatusKalaRaked"),
                                        {datalib::SpArg::in(rowKey, DbType::Decimal),
                                         datalib::SpArg::in(core::session().gUserID, DbType::Int32), datalib::SpArg::out(ends)});
    return ends.toBool();
}

// Counts the opinions on the row that are either final or written under any of the user's pairs.
// Any count above 0 forbids changing NotIsRaked, which matches the lock rowCommand sets on Edit.
qint64 KalaRakedDecision::visibleOpinionsAtStore(const QVariant &rowKey) const
{
    const datalib::Recordset rs = core::session().gConnection->readForUpdate(
        QStringLiteral("akalaRaked_Nazariyat"), QStringLiteral("COUNT(*)"),
        QStringLiteral("KalaRakedHaSn = ? AND (Status = 4 OR kalaRaked_AccessSn IN "
                       "(SELECT akalaRaked_AccessSn FROM akalaRaked_Access WHERE UserID = ?))"),
        {rowKey, core::session().gUserID});
    return rs.eof() ? 0 : rs.value(0).toLongLong();
}

void KalaRakedDecision::rowShown(const datalib::FieldValues &row, bool fetched)
{
    if (!Dv_D)
        return;
    // Edit is open only for a fetched row that rowEditable allows, and opinion New is asked again
    // for the row now shown.
    Dv_D->setCommandEnabled(datalib::CmdEdit, fetched && rowEditable(row));
    offerNew();
}

void KalaRakedDecision::rowCommand(int command, bool &cancel)
{
    if (!Dv_D || !Dv_Nazariyat)
        return;
    datalib::DataViewFields &f = Dv_D->Fields();
    if (command == datalib::CmdEdit) {
        // The opinions are refreshed first so the count reflects the latest ones: with a single
        // visible opinion, NotIsRaked locks even for a Raked user.
        Dv_Nazariyat->Refresh(false, false);
        f(QStringLiteral("NotIsRaked")).setLockUpdate(Dv_Nazariyat->DataRows() > 0 || !Raked);
    }
    // Closing is checked on the screen first so that kCannotClose can be shown and the save
    // cancelled; rowStored asks again inside the write.
    if (command == datalib::CmdSave && holds(f(QStringLiteral("CloseRecord")).Value(), kClosedRow)) {
        if (!closeEndsChain(f(QStringLiteral("KalaRakedHaSn")).Value())) {
            os::messageBox(kCannotClose, kDecisionBoxFlags, kWarning);
            cancel = true;
        }
    }
}

void KalaRakedDecision::rowStored(const datalib::StoreHookCall &call)
{
    // A notice another clerk finalised after the row was shown.
    if (finalNoticeRowsLocked() && noticeIsFinal(call.key, true))
        throw DbError(QStringLiteral("اين اطلاعيه نهايي شده است و رديفهاي آن تغيير نمي كند"));
    // A change to CloseRecord needs Finisher whatever the field lock allowed, because this looks
    // at the written values rather than the screen.
    if (changed(call, QStringLiteral("CloseRecord")) && !Finisher)
        throw DbError(kRowMarkWithoutRole);
    // The chain may have lost its end since the check on Save (the final opinion's pair made
    // inactive, the opinion taken back): asked again inside the write.
    if (changed(call, QStringLiteral("CloseRecord")) && holds(call.writtenValue(QStringLiteral("CloseRecord")), kClosedRow) &&
        !closeEndsChain(call.key, true))
        throw DbError(kCannotClose);
    // NotIsRaked can change only with Raked and only while the count of visible opinions, read for
    // update, is 0.
    if (changed(call, QStringLiteral("NotIsRaked")) && (!Raked || visibleOpinionsAtStore(call.key) > 0))
        throw DbError(kRowMarkWithoutRole);
}

void KalaRakedDecision::offerNew()
{
    if (!Dv_D || !Dv_Nazariyat)
        return;
    // With no rows there is no key, so opinion New stays disabled without asking the procedure.
    const QVariant row = Dv_D->DataRows() > 0 ? Dv_D->Fields()(QStringLiteral("KalaRakedHaSn")).Value() : QVariant();
    bool may = false;
    if (!dbvalue::isNull(row)) {
        QVariant answer;
        core::session().gConnection->CallSP(QStringLiteral("dbo.Sp_CanInsertNazariyatKalaRaked"),
                                            {datalib::SpArg::in(row, DbType::Decimal), datalib::SpArg::in(core::session().gUserID, DbType::Int32),
                                             datalib::SpArg::out(answer)});
        may = answer.toBool();
    }
    Dv_Nazariyat->setCommandEnabled(datalib::CmdNew, may);
}

void KalaRakedDecision::opinionShown(const datalib::FieldValues &row, bool fetched)
{
    if (!Dv_Nazariyat)
        return;
    const QVariant author = valueIn(row, "V_kalaRaked_Access_UserID");
    // An opinion is the user's own only when its author pair's UserID is the session user and it
    // is not final. Neither a final opinion of one's own nor a temporary one of another user can
    // be edited or deleted.
    const bool own = fetched && holds(author, core::session().gUserID) && !holds(valueIn(row, "Status"), kFinalOpinion);
    Dv_Nazariyat->setCommandEnabled(datalib::CmdEdit, own);
    Dv_Nazariyat->setCommandEnabled(datalib::CmdDelete, own);
    offerNew();
}

void KalaRakedDecision::opinionCommand(int command, bool &cancel)
{
    if (!Dv_Nazariyat)
        return;
    datalib::DataViewFields &f = Dv_Nazariyat->Fields();
    // Each step runs even when one before it cancelled: one save may show several messages.
    if (command == datalib::CmdSave && holds(f(QStringLiteral("Status")).Value(), kFinalOpinion)) {
        // A final opinion needs a recipient pair unless the user holds Finisher. When allowed,
        // DateErsal is stamped as the time in hh:mm:ss, a dash, and today's Shamsi date with
        // slashes.
        if (!Finisher && dbvalue::isNull(f(QStringLiteral("VahedUser2")).Value())) {
            cancel = true;
            os::messageBox(kNeedsRecipient, kDecisionBoxFlags, kWarning);
        } else {
            f(QStringLiteral("DateErsal"))
                .setValue(QString(os::clock().now().time().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ") +
                                  core::InsertDateSlashes(core::TodayShamsi(QString()))));
        }
    }
    datalib::DvField &author = f(QStringLiteral("VahedUser"));
    // While an opinion is new or being edited, the author combo offers only the user's active
    // pairs; otherwise the condition is cleared so that any pair can be displayed.
    if (command == datalib::CmdNew || command == datalib::CmdEdit)
        author.setComboWhereCondition(QStringLiteral("Userid = ? AND IsActive = 1"), {core::session().gUserID});
    else
        author.setComboWhereCondition(QString());
    author.RefreshCombo();
    if (command == datalib::CmdSave) {
        // Each price the user holds the role for must be numeric. Both checks run, so a user with
        // both roles may see two messages for one save.
        if (RialTamamShode && !numeric(f(QStringLiteral("RialBahayTamamShode")).Value())) {
            core::TemplateMsgBox(kCostRequired);
            cancel = true;
        }
        if (RialDededizer && !numeric(f(QStringLiteral("RialDededizer")).Value())) {
            core::TemplateMsgBox(kMarketRequired);
            cancel = true;
        }
    }
}

void KalaRakedDecision::opinionStored(const datalib::StoreHookCall &call)
{
    using datalib::StoreKind;
    datalib::Connection &c = *core::session().gConnection;
    const qint32 user = core::session().gUserID;
    // The pairs the opinion is judged by are held to the commit: a pair handed to another user
    // or made inactive meanwhile waits for this write rather than slipping in after the check.
    if (call.kind == StoreKind::Update || call.kind == StoreKind::Delete) {
        // Update and delete are judged by the stored values: a final opinion is never changed, and
        // the stored pair, read for update, must still belong to the user.
        if (holds(call.beforeValue(QStringLiteral("Status")), kFinalOpinion))
            throw DbError(kFinalKept);
        const datalib::Recordset owner = c.readForUpdate(QStringLiteral("akalaRaked_Access"), QStringLiteral("UserID"),
                                                         QStringLiteral("akalaRaked_AccessSn = ?"),
                                                         {call.beforeValue(QStringLiteral("kalaRaked_AccessSn"))});
        if (owner.eof() || !holds(owner.value(0), user))
            throw DbError(kNotOwnOpinion);
    }
    if (call.kind == StoreKind::Delete)
        return;
    // Insert and update must name a pair that is the user's and active; a null pair, another
    // user's pair or an inactive one is refused with kNotOwnPair.
    const QVariant pair = call.writtenValue(QStringLiteral("kalaRaked_AccessSn"));
    if (dbvalue::isNull(pair))
        throw DbError(kNotOwnPair);
    const datalib::Recordset own = c.readForUpdate(QStringLiteral("akalaRaked_Access"), QStringLiteral("COUNT(*)"),
                                                   QStringLiteral("akalaRaked_AccessSn = ? AND UserID = ? AND IsActive = 1"), {pair, user});
    if (own.eof() || own.value(0).toLongLong() == 0)
        throw DbError(kNotOwnPair);
    // A price written differently from the stored one, or any price on a new row, needs its role.
    if ((changed(call, QStringLiteral("RialBahayTamamShode")) && !RialTamamShode) || (changed(call, QStringLiteral("RialDededizer")) && !RialDededizer))
        throw DbError(kPriceWithoutRole);
}

void KalaRakedDecision::recipientFocus()
{
    if (!Dv_Nazariyat)
        return;
    datalib::DataViewFields &f = Dv_Nazariyat->Fields();
    const QVariant author = f(QStringLiteral("VahedUser")).Value();
    datalib::DvField &recipient = f(QStringLiteral("VahedUser2"));
    // The recipient may be any active pair other than the author's; with no numeric author, the
    // always-false condition empties the list.
    if (numeric(author))
        recipient.setComboWhereCondition(QStringLiteral("akalaRaked_AccessSn <> ? AND IsActive = 1"), {author});
    else
        recipient.setComboWhereCondition(QStringLiteral("1<>1"));
    recipient.RefreshCombo();
}

bool KalaRakedDecision::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dcbVahedUser2 && event->type() == QEvent::FocusIn)
        recipientFocus();
    // The event is always passed on, so the combo still takes focus.
    return session::ScreenBase::eventFilter(watched, event);
}

void KalaRakedDecision::cmdPrint_Click()
{
    // Printing needs a shown row; with none, kNoPrintRow is shown and nothing prints.
    const QVariant row = Dv_D && Dv_D->DataRows() > 0 ? Dv_D->Fields()(QStringLiteral("KalaRakedHaSn")).Value() : QVariant();
    if (dbvalue::isNull(row)) {
        os::messageBox(kNoPrintRow, kDecisionBoxFlags, kWarning);
        return;
    }
    showOpinionSheet(row);
}

void KalaRakedDecision::unloadMore()
{
    // Every handler above tests these pointers and returns early once they are null.
    Dv_D = Dv_Nazariyat = nullptr;
}

}  // namespace vemak::planning
