/*
 * Builds the SQL and its parameters for the document header's look-up lists: replaced and
 * referenced documents, counterparties, notices, requests and permits, in the current and the
 * older screen's forms. Each builder returns text with "?" placeholders and a parameter list whose
 * order must follow those placeholders as they appear in the text. When a key the list needs is
 * missing, a builder gives a false predicate rather than dropping the filter, so the list comes
 * back empty instead of unfiltered. The one state kept is the last warehouse type, read from and
 * written to the user's settings by the last two functions.
 */
#include "documents/HeaderLookups.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/UserSettings.h"

#include <algorithm>

namespace vemak::documents {

namespace {

// The first placeholder is always the warehouse, so every condition built on this text starts its
// parameters with the warehouse key.
const QString kDocumentListSelect =
    QStringLiteral("SELECT aSanad.SanadSN, CONVERT(varchar, aSanad.Shomareh) + ' - ' + aTarakonesh.Dsc AS SanadDsc, "
                   "aSanad.Shomareh FROM aSanad INNER JOIN aTarakonesh ON aSanad.TarakoneshID = aTarakonesh.TarakoneshID "
                   "WHERE aSanad.VemakID = ?");
const QString kDocumentListOrder = QStringLiteral(" ORDER BY aSanad.Shomareh");
// Used only as the whole of a permit condition; it is bound with no parameters.
const QString kNoPermits = QStringLiteral("1<>1");

QVariant boundKey(const std::optional<Decimal> &key)
{
    return key ? dbvalue::fromDecimal(*key) : QVariant();
}

// A list of no rows with the list's own columns, so that binding it still finds them.
BoundCondition noDocuments()
{
    // The single Null fills the warehouse placeholder that the shared select still contains.
    return {kDocumentListSelect + QStringLiteral(" AND 1<>1"), {QVariant()}};
}

// The final documents of a type (0: of every type).
void addFinalOfType(BoundCondition &c, qint32 type)
{
    // Only final documents, state 4, are offered. A type of 0 adds no type filter, so an unmapped
    // type lists final documents of every type.
    c.sql += QStringLiteral("\nAND aSanad.Vaziyat = 4 \n");
    if (type) {
        c.sql += QStringLiteral(" AND aSanad.TarakoneshID = ? \n");
        c.params << type;
    }
}

void addWarehouseType(BoundCondition &c, const std::optional<Decimal> &noeVemak)
{
    if (noeVemak) {
        c.sql += QStringLiteral(" AND aSanad.NoeVemakID = ?\n");
        c.params << boundKey(noeVemak);
    }
}

// The correction type is written into the text rather than bound, so the subquery brings exactly
// two placeholders, warehouse then warehouse type. Callers must push those two parameters at the
// point where this subquery sits in the text.
QString latestWindowYear(int correctionType)
{
    return QStringLiteral("(SELECT %1 FROM aVemakTarakonesh WHERE TarakoneshId=%2 AND VemakId= ? AND NoeVemakId= ?)")
        .arg(latestWindowYearExpression())
        .arg(correctionType);
}

// A stored date (yymmdd) as a text that sorts by day across 1399/1400: 14xx days get a
// leading "1", 13xx days a "0".
QString dayKey(const QString &expression)
{
    // The expression appears twice, so a "?" passed here needs its value bound twice. Example:
    // '010203' is below '500101' and becomes '1010203', while '991229' becomes '0991229'. The
    // later day then sorts higher.
    return QStringLiteral("(CASE WHEN %1 < '500101' THEN '1' ELSE '0' END + %1)").arg(expression);
}

}  // namespace

QString latestWindowYearExpression()
{
    // Works out each row's full year and takes the maximum, then keeps its last two digits.
    // Example: MaxDate '010315' gives 1401 and so '01'. '13991230' gives 1399 and so '99'. The
    // result is compared with the first two characters of a stored date.
    return QStringLiteral("RIGHT(CONVERT(varchar(8), MAX(CASE WHEN LEN(MaxDate) = 8 THEN CONVERT(int, LEFT(MaxDate, 4)) "
                          "WHEN LEFT(MaxDate, 2) < '50' THEN 1400 + CONVERT(int, LEFT(MaxDate, 2)) "
                          "ELSE 1300 + CONVERT(int, LEFT(MaxDate, 2)) END)), 2)");
}

// Offers final documents that no document yet names as its replacement (ESSanadID). The type range
// depends on whether the family is issue corrections.
BoundCondition replacementList(qint32 family, const HeaderValues &h)
{
    if (!h.vemak)
        return noDocuments();
    BoundCondition c{kDocumentListSelect, {boundKey(h.vemak)}};
    c.sql += QStringLiteral("\nAND aSanad.Vaziyat = 4  AND aSanad.SanadSN Not In (select ESSanadID   from asanad where "
                            "ESSanadID is not Null) \n");
    c.sql += family == kIssueCorrections
                 ? QStringLiteral(" AND aSanad.TarakoneshID BETWEEN 100 AND 180  AND  aSanad.TarakoneshID Not IN (114 ,181) \n")
                 : QStringLiteral(" AND aSanad.TarakoneshID BETWEEN 1 AND 79 AND  aSanad.TarakoneshID NOT IN ( 14 , 81 ) \n");
    if (h.noeVemak) {
        c.sql += QStringLiteral(" AND aSanad.NoeVemakID = ?\n");
        c.params << boundKey(h.noeVemak);
    }
    c.sql += kDocumentListOrder;
    return c;
}

// Maps a transaction type to the type of the final documents it may refer to; 0 for the rest,
// which addFinalOfType reads as every type. Example: 101 refers to type 1, and 18 to 106.
qint32 referredType(qint32 tarakoneshID)
{
    switch (tarakoneshID) {
    case 4: return 104;
    case 6: case 18: case 20: return 106;
    case 9: return 109;
    case 16: return 116;
    case 101: return 1;
    case 102: return 2;
    case 103: return 3;
    default: return 0;
    }
}

std::optional<BoundCondition> referenceList(qint32 family, const HeaderValues &h)
{
    const bool correction = family == kIssueCorrections || family == kReceiptCorrections;
    // A correction with no warehouse type gives no condition at all. That is distinct from the
    // empty list below.
    if (correction && !h.noeVemak)
        return std::nullopt;
    if (!h.vemak)
        return noDocuments();
    BoundCondition c{kDocumentListSelect, {boundKey(h.vemak)}};
    if (correction) {
        // Corrections may refer only to documents already sent to finance, whose date year matches
        // the latest year held for the warehouse and correction type.
        c.sql += QStringLiteral("\n AND aSanad.VaziyateMali IS NOT NULL \n");
        c.sql += family == kIssueCorrections
                     ? QStringLiteral(" AND aSanad.TarakoneshID BETWEEN 100 AND 199 AND  aSanad.TarakoneshID Not IN (114 ,181)")
                     : QStringLiteral(" AND aSanad.TarakoneshID BETWEEN 1 AND 99 AND  aSanad.TarakoneshID NOT IN ( 14 , 81 )");
        c.sql += QStringLiteral(" AND LEFT(aSanad.MoaserDate,2)=") + latestWindowYear(family) +
                 QStringLiteral("\n AND aSanad.NoeVemakID = ?\n");
        // The order follows the placeholders in the text: the select's warehouse, the subquery's
        // warehouse and warehouse type, then the closing warehouse-type filter.
        c.params << boundKey(h.vemak) << boundKey(h.noeVemak) << boundKey(h.noeVemak);
    } else {
        addFinalOfType(c, referredType(h.tarakoneshID));
        addWarehouseType(c, h.noeVemak);
    }
    c.sql += kDocumentListOrder;
    return c;
}

BoundCondition counterpartyList(const HeaderValues &h)
{
    const QString select =
        QStringLiteral("select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,TarafeSanadCode "
                       "From atarafesanad ");
    // Both the warehouse and its type are needed, since the list is limited to counterparties
    // linked to that pair.
    if (!h.noeVemak || !h.vemak)
        return {select + QStringLiteral(" Where 1<>1"), {}};
    // An export issue also requires the counterparty to be marked for export.
    const QString condition = h.tarakoneshID == kExportIssue ? QStringLiteral("Where IsProjeh = 1  AND IsForExport = 1 ")
                                                             : QStringLiteral("Where IsProjeh = 1  ");
    return {select + condition +
                QStringLiteral(" AND TarafeSanadSN IN (SELECT TarafeSanadID From aTarafeVemak WHERE VemakID = ?  And "
                               "NoeVemakID = ?) ORDER BY TarafeSanadCode "),
            {boundKey(h.vemak), boundKey(h.noeVemak)}};
}

BoundCondition noticeList(const HeaderValues &h, bool counterpartyShown, bool counterpartyMatched)
{
    const QString select = QStringLiteral("SELECT BarnamehSN,Shomareh From vSelectBarnameh");
    // A shown counterparty must be chosen from its list before any notice is offered. A hidden
    // counterparty does not narrow the notices.
    if ((counterpartyShown && (!counterpartyMatched || !h.counterparty)) || !h.vemak)
        return {select + QStringLiteral(" WHERE 1 > 1 "), {}};
    BoundCondition c{select + QStringLiteral(" WHERE VemakID = ?"), {boundKey(h.vemak)}};
    if (counterpartyShown) {
        c.sql += QStringLiteral(" AND TarafeSanadID = ?");
        c.params << boundKey(h.counterparty);
    }
    c.sql += QStringLiteral(" ORDER BY Shomareh");
    return c;
}

// Gives the procedure name and the request kinds it is called with for the types that draw on
// requests; other types get none. Example: type 1 or 2 uses "1,5", and 109 uses the other
// procedure with "2".
std::optional<RequestCall> requestCall(qint32 tarakoneshID)
{
    switch (tarakoneshID) {
    case 1: case 2: return RequestCall{QStringLiteral("SP_DarkhatHavaleh"), QStringLiteral("1,5")};
    case 106: return RequestCall{QStringLiteral("SP_DarkhatHavaleh"), QStringLiteral("4")};
    case 109: return RequestCall{QStringLiteral("SP_DarkhatHavaleh_1"), QStringLiteral("2")};
    default: return std::nullopt;
    }
}

BoundCondition permitCondition(const HeaderValues &h)
{
    // What each type's rule uses besides the head's warehouse and warehouse type: every type
    // but the transfer narrows by the counterparty; 10 also by the date, 105 by the receiving
    // warehouse. A rule whose value is empty gives no permits.
    const qint32 type = h.tarakoneshID;
    static constexpr qint32 kByCounterparty[] = {104, 109, 116, 117, 102, 120, 121, 123, 122, 11, 124};
    const bool byCounterparty = std::find(std::begin(kByCounterparty), std::end(kByCounterparty), type) != std::end(kByCounterparty);
    // Types outside the three rules get the always-false condition, whatever keys are present.
    if (!h.vemak || !h.noeVemak || (type != kProductReceipt && type != kTransferIssue && !byCounterparty))
        return {kNoPermits, {}};
    // The subquery's parenthesis is left open here, and each branch below closes it with its last
    // clause. The early returns give kNoPermits instead, so no half-built text is returned.
    BoundCondition c{QStringLiteral("MojavezSn in (Select MojavezSn from v_Mojavez_New Where v_Mojavez_New.TarakoneshID = ? "
                                    "AND v_Mojavez_New.fVemakID =  ? AND v_Mojavez_New.NoeVemakID = ?"),
                     {type, boundKey(h.vemak), boundKey(h.noeVemak)}};
    if (type == kProductReceipt) {
        if (!h.counterparty || h.date.trimmed().isEmpty())
            return {kNoPermits, {}};
        c.sql += QStringLiteral(" AND ") + dayKey(QStringLiteral("?")) + QStringLiteral(" Between ") +
                 dayKey(QStringLiteral("v_Mojavez_New.Fdate")) + QStringLiteral(" AND ") +
                 dayKey(QStringLiteral("v_Mojavez_New.Tdate")) + QStringLiteral("  And v_Mojavez_New.TarafeSanadID = ?)");
        // The date appears twice in its day key.
        c.params << h.date.trimmed() << h.date.trimmed() << boundKey(h.counterparty);
    } else if (type == kTransferIssue) {
        if (!h.receivingVemak)
            return {kNoPermits, {}};
        c.sql += QStringLiteral(" AND v_Mojavez_New.TVemakID =   ?)");
        c.params << boundKey(h.receivingVemak);
    } else {
        if (!h.counterparty)
            return {kNoPermits, {}};
        c.sql += QStringLiteral(" And v_Mojavez_New.TarafeSanadID = ?)");
        c.params << boundKey(h.counterparty);
    }
    return c;
}

// In the older screen, only a receipt correction needs the warehouse type, and neither correction
// family checks the finance-state year. The warehouse-type filter is added for every family
// whenever a type is chosen.
std::optional<BoundCondition> olderReferenceList(qint32 family, const HeaderValues &h)
{
    const bool issueCorrection = family == kIssueCorrections;
    const bool receiptCorrection = family == kReceiptCorrections;
    if (receiptCorrection && !h.noeVemak)
        return std::nullopt;
    if (!h.vemak)
        return noDocuments();
    BoundCondition c{kDocumentListSelect, {boundKey(h.vemak)}};
    if (issueCorrection) {
        c.sql += QStringLiteral("\n AND aSanad.VaziyateMali IS NOT NULL \n AND aSanad.TarakoneshID BETWEEN 100 AND 199 AND  "
                                "aSanad.TarakoneshID Not IN (114 ,181) \n");
    } else if (receiptCorrection) {
        c.sql += QStringLiteral("\nAND aSanad.VaziyateMali IS NOT NULL \n AND aSanad.TarakoneshID BETWEEN 1 AND 99 AND  "
                                "aSanad.TarakoneshID NOT IN ( 14 , 81 ) \n");
    } else {
        // The older screen pairs no request-drawn types (18, 20) with 106.
        addFinalOfType(c, h.tarakoneshID == 18 || h.tarakoneshID == 20 ? 0 : referredType(h.tarakoneshID));
    }
    addWarehouseType(c, h.noeVemak);
    c.sql += kDocumentListOrder;
    return c;
}

BoundCondition olderCounterpartyList(qint32 tarakoneshID, const Decimal &vemak)
{
    BoundCondition c{QStringLiteral("select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,TarafeSanadCode "
                                    "From atarafesanad Where IsProjeh = 1  "),
                     {}};
    // In the older screen, export counterparties are those listed in aTarafeSanad117, not those
    // flagged for export.
    if (tarakoneshID == kExportIssue)
        c.sql += QStringLiteral("      AND TarafeSanadSN IN ( SELECT  TarafeSanadSN  From aTarafeSanad117  ) ");
    c.sql += QStringLiteral("      AND TarafeSanadSN IN (SELECT TarafeSanadID From aTarafeVemak WHERE VemakID = ?) "
                            "ORDER BY TarafeSanadCode ");
    c.params << dbvalue::fromDecimal(vemak);
    return c;
}

// Offers final notices that no document has used yet. A notice used only by documents with a row
// whose ESVaziyat is set is offered again.
BoundCondition olderNoticeList(const Decimal &vemak, bool counterpartyShown, bool counterpartyMatched,
                               const std::optional<Decimal> &counterparty)
{
    const QString select = QStringLiteral("SELECT BarnamehSN,Shomareh From aBarnameh");
    if (counterpartyShown && (!counterpartyMatched || !counterparty))
        return {select + QStringLiteral(" WHERE 1 > 1 "), {}};
    BoundCondition c{select + QStringLiteral(
                                  " WHERE VemakID = ? AND  aBarnameh.Vaziyat = 4  And BarnamehSN Not In (Select BarnamehID From "
                                  "aSanad Where BarnamehID Is not Null AND aSanad.SanadSN NOT IN (     SELECT aSanad.SanadSN From "
                                  "aSanad INNER JOIN aRadifeSanad ON aSanad.SanadSN = aRadifeSanad.SanadID     Where "
                                  "aRadifeSanad.ESVaziyat Is Not Null ))"),
                     {dbvalue::fromDecimal(vemak)}};
    if (counterpartyShown) {
        c.sql += QStringLiteral(" AND TarafeSanadID = ?");
        c.params << boundKey(counterparty);
    } else {
        c.sql += u' ';
    }
    c.sql += QStringLiteral(" ORDER BY Shomareh");
    return c;
}

std::optional<BoundCondition> olderRequestCondition(qint32 tarakoneshID, const BoundCondition &current)
{
    // A contractor issue replaces the whole condition rather than adding to it.
    if (tarakoneshID == kContractorIssue)
        return BoundCondition{QStringLiteral(" DarkhastType = 2"), {}};
    if (tarakoneshID != kProductionIssue)
        return std::nullopt;
    // The clause joins the condition once: the older screen added it at every focus, and to
    // an empty condition it gave one beginning with " AND", which no list accepts.
    const QString clause = QStringLiteral(" AND  DarkhastType = 4");
    // Example: an empty condition gives " DarkhastType = 4". " X = 1" gives " X = 1 AND
    // DarkhastType = 4". Calling again on either result returns it unchanged.
    if (current.sql.trimmed().isEmpty())
        return BoundCondition{QStringLiteral(" DarkhastType = 4"), {}};
    if (current.sql.endsWith(clause) || current.sql == QStringLiteral(" DarkhastType = 4"))
        return current;
    return BoundCondition{current.sql + clause, current.params};
}

// Both permit rules bind the same warehouse. A consumption issue matches it as the sending
// warehouse, and a transfer issue as the receiving one.
std::optional<BoundCondition> olderPermitCondition(qint32 tarakoneshID, const Decimal &vemak)
{
    if (tarakoneshID == kConsumptionIssue)
        return BoundCondition{QStringLiteral(" v_Mojavez.MojavezType = 8  AND v_Mojavez.fVemakID =  ?"),
                              {dbvalue::fromDecimal(vemak)}};
    if (tarakoneshID == kTransferIssue)
        return BoundCondition{QStringLiteral(" v_Mojavez.MojavezType = 9 AND v_Mojavez.tVemakID =   ?"),
                              {dbvalue::fromDecimal(vemak)}};
    return std::nullopt;
}

std::optional<Decimal> restoreWarehouseType(datalib::DataCombo *combo)
{
    // A warehouse type already chosen is kept; the saved one fills only an empty combo.
    if (!dbvalue::isNull(combo->BoundText()))
        return std::nullopt;
    const QString saved =
        os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID")).trimmed();
    const std::optional<Decimal> key = saved.isEmpty() ? std::nullopt : Decimal::parse(saved);
    if (!key)
        return std::nullopt;
    combo->setBoundText(dbvalue::fromDecimal(*key));
    // A saved key that is no longer in the list is cleared again, so the combo never holds a key
    // it cannot show.
    if (!combo->MatchedWithList()) {
        combo->setBoundText(QVariant());
        return std::nullopt;
    }
    return key;
}

void rememberWarehouseType(datalib::DataCombo *combo)
{
    const QVariant key = combo->BoundText();
    // Only a key the list holds is saved, so an unmatched or empty choice leaves the last saved
    // type in place.
    if (dbvalue::isNull(key) || !combo->MatchedWithList())
        return;
    os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"), dbvalue::toText(key));
}

}  // namespace vemak::documents
