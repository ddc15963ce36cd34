// The identification cards on the document screen: the draws a saved issue row makes on the
// cards of receipts, the card button that opens the receiving subsystem's card forms, and
// the print of an issue's draws.
//
// What holds:
//  - A row's draws add up to its issued quantity as far as the cards reach. They are made in
//    the row's own store transaction, after the stock check: the row, the removal of its
//    earlier draws and its new draws commit together or not at all. A changed quantity or
//    goods item, or a quantity of 0, removes the row's draws first; then only the part not
//    yet drawn is drawn, so a save that changes nothing draws nothing and draws made by hand
//    on the allocation form stay. What the cards cannot cover stays undrawn, without a word,
//    until a later save finds cards for it.
//  - The card forms are the receiving subsystem's, reached through core/CardForms.h.

#include "documents/frmAsnad_New.h"

#include "core/CardForms.h"
#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "documents/BusyCursor.h"
#include "mainwindow/OneWindow.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace vemak::documents {

namespace {

const QString kCardPrintOut = QStringLiteral("Rpt_KartHavaleh");
const QString kCardOrder = QStringLiteral("ShExpireDate ASC ,KarteShenasaeeSN1");
const QString kCardSwitchStatement =
    QStringLiteral("select Isnull(task,0)as Task from Vemaksetting where Vemakid=? and NoeVemakId=? and SettingId=1");
const QString kCardPrintStatement = QStringLiteral(
    "SELECT asanad.vemakid+asanad.noevemakid AS grpVemak, asanad.sanadsn AS sanadsn, asanad.shomareh AS shomareh, anoevemak.dsc AS NoeVemakDsc, "
    "avemak.dsc AS VemakDsc, left(asanad.Moaserdate,2)+'/'+substring(asanad.moaserdate,3,2)+'/'+right(asanad.moaserdate,2) "
    "AS moaserdate, aKarteShenasaee1.RadifeSanadID, aKarteShenasaee1.KalaID, aKarteShenasaee1.ShomarehKart AS KartSh, "
    "aKarteShenasaee1.MeghdareSadereh AS Meghdar, aKala.KalaSN, aKala.kalacode AS kalacode, aKala.Dsc AS kaladsc, "
    "aKarteShenasaee1.batchnum AS batchnum, dbo.formatdate(aKarteShenasaee1.shexpiredate) AS shexpiredate, aKarteShenasaee1.MExpireDate "
    "FROM aKarteShenasaee1 INNER JOIN aKala ON aKarteShenasaee1.KalaID = aKala.KalaSN "
    "INNER JOIN aradifesanad ON aKarteShenasaee1.radifesanadid=aradifesanad.radifesanadsn "
    "INNER JOIN asanad ON asanad.sanadsn=aradifesanad.sanadid "
    "INNER JOIN avemak ON avemak.vemaksn=asanad.vemakid "
    "INNER JOIN anoevemak ON asanad.noevemakid=anoevemak.noevemaksn "
    "WHERE asanad.sanadsn in (?) and aKarteShenasaee1.MeghdareVaredeh is null");

datalib::Connection &cardsConnection()
{
    return *core::session().gConnection;
}

Decimal cardAmount(const QVariant &value)
{
    if (dbvalue::isNull(value))
        return Decimal();
    return dbvalue::toDecimal(value).value_or(Decimal::parse(dbvalue::toText(value).trimmed()).value_or(Decimal()));
}

QVariant firstGiven(const QVariant &a, const QVariant &b)
{
    return blankValue(a) ? b : a;
}

}  // namespace

BoundCondition cardPrintQuery(const QVariant &sanad)
{
    return {kCardPrintStatement, {sanad}};
}

void frmAsnad_New::drawOnCards(const datalib::StoreHookCall &call, const QVariant &sanad, const QVariant &vemak,
                               const QVariant &noeVemak)
{
    if (!m_profile->cardAllocation || call.kind == datalib::StoreKind::Delete ||
        (NoeTarakoneshID != kIssues && NoeTarakoneshID != kReceiptCorrections))
        return;
    const QVariant row = call.key;
    const Decimal issued = cardAmount(call.writtenValue(QStringLiteral("MeghdareSadereh")));
    const QVariant kala = firstGiven(call.writtenValue(QStringLiteral("KalaID")), call.beforeValue(QStringLiteral("KalaID")));
    const bool stored = !call.before.isEmpty();
    const bool changed =
        stored && (cardAmount(call.beforeValue(QStringLiteral("MeghdareSadereh"))) != issued ||
                   cardAmount(call.beforeValue(QStringLiteral("KalaID"))) != cardAmount(kala));
    datalib::Connection &conn = cardsConnection();
    if (changed || issued <= Decimal())
        conn.Execute(QStringLiteral("DELETE FROM aKarteShenasaee1 WHERE RadifeSanadID = ? AND MeghdareVaredeh IS NULL"), {row});
    if (issued <= Decimal() || blankValue(kala))
        return;
    const Decimal drawn = cardAmount(
        conn.Execute(QStringLiteral("SELECT SUM(MeghdareSadereh) FROM aKarteShenasaee1 WHERE RadifeSanadID = ? AND "
                                    "MeghdareVaredeh IS NULL"),
                     {row})
            .rows()
            .value(0, 0));
    Decimal left = issued - drawn;
    if (left <= Decimal())
        return;
    datalib::Recordset cards = conn.SPRecordset(
        QStringLiteral("SP_GetKart"), {datalib::SpArg::in(kala, DbType::Decimal), datalib::SpArg::in(noeVemak, DbType::Decimal),
                                       datalib::SpArg::in(vemak, DbType::Decimal), datalib::SpArg::in(kCardOrder)});
    const Decimal identifier = core::session().gIdentifier;
    const QVariant user = firstGiven(call.writtenValue(QStringLiteral("IUserId")),
                                     firstGiven(call.beforeValue(QStringLiteral("IUserId")), core::session().gUserID));
    for (cards.moveFirst(); !cards.eof() && left > Decimal(); cards.moveNext()) {
        const Decimal received = cardAmount(cards.value(u"MeghdareVaredeh"));
        const Decimal remainder = cardAmount(cards.value(u"Mandeh"));
        const Decimal can = remainder > Decimal() && remainder < received ? remainder : received;
        const Decimal gives = can > left ? left : can;
        left -= gives;
        const QVariant named = cards.value(u"KarteShenasaeeID");
        const QVariant card = blankValue(named) || cardAmount(named).isZero() ? cards.value(u"KarteShenasaeeSN1") : named;
        QVariant key = dbvalue::fromDecimal(identifier - identifier.floor());
        conn.CallSP(QStringLiteral("aKarteShenasaee1_Insert"),
                    {datalib::SpArg::inOut(key), datalib::SpArg::in(card, DbType::Decimal), datalib::SpArg::in(sanad, DbType::Decimal),
                     datalib::SpArg::in(row, DbType::Decimal), datalib::SpArg::in(cards.value(u"KalaId"), DbType::Decimal),
                     datalib::SpArg::in(cards.value(u"ShomarehKart")), datalib::SpArg::in(QVariant()),
                     datalib::SpArg::in(dbvalue::fromDecimal(gives), DbType::Decimal),
                     datalib::SpArg::in(cards.value(u"ShExpireDate")), datalib::SpArg::in(cards.value(u"MExpireDate")),
                     datalib::SpArg::in(cards.value(u"BatchNum")), datalib::SpArg::in(user), datalib::SpArg::in(QVariant()),
                     datalib::SpArg::in(QVariant()), datalib::SpArg::in(QVariant()), datalib::SpArg::in(QVariant()),
                     datalib::SpArg::in(QVariant()), datalib::SpArg::in(QVariant()), datalib::SpArg::in(QVariant())});
    }
}

void frmAsnad_New::connectCardCommands()
{
    const core::CardForms &forms = core::cardForms();
    // A receipt correction takes goods out as an issue does: its rows draw on the cards, so its
    // button allocates, as the issue corrections' does.
    const bool allocationSide =
        NoeTarakoneshID == kIssues || NoeTarakoneshID == kIssueCorrections || NoeTarakoneshID == kReceiptCorrections;
    // A form the program does not have yet is not offered, as a menu item is not.
    if (!m_profile->cardWindowButton)
        cmdKarteShenasaee->setEnabled(allocationSide ? bool(forms.allocation) : bool(forms.creation));
    connect(cmdKarteShenasaee, &QPushButton::clicked, this, [this] { cmdKarteShenasaee_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
}

void frmAsnad_New::cmdKarteShenasaee_Click()
{
    // The warehouse's switch or a form's own reading may fail: told, and the window goes on.
    shownOrTold([this] { openCardForm(); });
}

void frmAsnad_New::openCardForm()
{
    const bool withReference = !dbvalue::toText(headerValue(QStringLiteral("MarjaSanadID"))).trimmed().isEmpty();
    // A receipt correction that names its reference draws on that reference's cards, and the
    // card window would only be refused there: the older screen allocates them too.
    const bool olderAllocates = m_profile->cardWindowButton && m_tarakoneshID == kReceiptCorrections && withReference;
    if (m_profile->cardWindowButton && !olderAllocates) {
        const BusyCursor busy;
        core::SessionState &s = core::session();
        s.gCardSanadSN = Decimal::parse(txtSanadSN->text().trimmed()).value_or(Decimal());
        s.gCardRadifeSanadSN = Decimal::parse(txtRadifeSanadSN->text().trimmed()).value_or(Decimal());
        s.gCardTarakoneshID = m_tarakoneshID;
        if (s.gCardRadifeSanadSN > Decimal() && !s.gCardSanadSN.isZero())
            shownOrTold([] { mainwindow::ShowKart(); });
        return;
    }
    // 1. Under the warehouse's switch 1 the cards follow the document only while it may still
    //    be made final here.
    const datalib::Recordset sw = cardsConnection().Execute(
        kCardSwitchStatement, {headerValue(QStringLiteral("VemakID")), headerValue(QStringLiteral("NoeVemakID"))});
    if (sw.recordCount() > 0 && dbvalue::coerce(sw.rows().value(0, 0), DbType::Int64).toLongLong() != 0 &&
        !cmdChangeVaziat->isEnabled())
        return;
    const core::CardForms &forms = core::cardForms();
    const auto asDouble = [this](const char *field) { return cardAmount(headerValue(QLatin1String(field))).toDouble(); };
    // 2.
    const bool correction = NoeTarakoneshID == kIssueCorrections || NoeTarakoneshID == kReceiptCorrections;
    if (NoeTarakoneshID == kIssues || (correction && withReference) || olderAllocates) {
        if (!forms.allocation)
            return;
        core::KarteHavalehForm *form = forms.allocation();
        form->ShowKarteHavaleh(asDouble("SanadSN"), asDouble("NoeVemakID"), asDouble("VemakID"));
        form->initPrintKart(dbvalue::toText(headerValue(QStringLiteral("Shomareh"))), dcbNoeVemakID->Text(), dcbVemakID->Text(),
                            dbvalue::toText(headerValue(QStringLiteral("Date"))));
        return;
    }
    // 3.
    const BusyCursor busy;
    core::SessionState &s = core::session();
    s.gCardSanadSN = Decimal::parse(txtSanadSN->text().trimmed()).value_or(Decimal());
    s.gCardRadifeSanadSN = Decimal::parse(txtRadifeSanadSN->text().trimmed()).value_or(Decimal());
    s.gCardTarakoneshID = m_tarakoneshID;
    if (NoeTarakoneshID == kReceipts && forms.creation && s.gCardRadifeSanadSN > Decimal() && !s.gCardSanadSN.isZero())
        forms.creation(this);
}

void frmAsnad_New::CmdPrint_Click()
{
    // A statement ending in "in ()" would fail: without a current row there is nothing to print.
    if (!m_profile->cardPrint || m_rows->DataRows() <= 0)
        return;
    const QVariant sanad = rowValue(QStringLiteral("SanadID"));
    if (blankValue(sanad))
        return;
    if (const std::shared_ptr<core::ReportManager> reports = core::session().gReportMan) {
        const BoundCondition query = cardPrintQuery(sanad);
        reports->ShowReport(kCardPrintOut, query.sql, query.params);
    }
}

}  // namespace vemak::documents
