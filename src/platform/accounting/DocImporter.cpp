/*
 * Checks a recordset of accounting lines, then writes them as one document, its lines and its send
 * key into the accounting database in one transaction, or records why it refuses. ImportDocuments
 * and ImportMasterDataDocuments both call import. import clears earlier results and gathers
 * reasons from check and from a missing date, key or connection. If any reason exists it stops at
 * refuse. A send key already in VemakAccSendKey writes nothing: State 1 gives its document back,
 * and any other state is refused. settleSendKey reads the same table on its own and may write a
 * voiding row for an unknown key, which makes a later import under that key refuse.
 */
#include "platform/accounting/DocImporter.h"

#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"

#include <QHash>

namespace vemak::accimport {

namespace {

// The accounting-line columns the import reads.
const QString kImpLedger = QStringLiteral("كد معين");
const QString kImpDetail = QStringLiteral("تفصيلي");
const QString kImpText = QStringLiteral("شرح");
const QString kImpDebit = QStringLiteral("بدهكار");
const QString kImpCredit = QStringLiteral("بستانكار");
const QString kImpDate = QStringLiteral("تاريخ");

// A line's amount; nullopt for a value that is no number (a negative one is a number and
// refused on its own).
std::optional<Decimal> impAmount(const QVariant &value)
{
    // An empty cell is not read as zero: like text that will not parse, it yields nullopt, so
    // check refuses the line.
    if (dbvalue::isNull(value))
        return std::nullopt;
    return dbvalue::toDecimal(value);
}

QString impLineName(const datalib::Recordset &rows, int r)
{
    const ResultSet &rs = rows.rows();
    return QStringLiteral("سند %1، رديف %2").arg(dbvalue::toText(rs.value(r, u"HiddenShomareh")), QString::number(r + 1));
}

}  // namespace

DocImporter::~DocImporter() = default;

// The kind and extra arguments are ignored; the current system takes company number 0.
void DocImporter::ImportDocuments(const QString &documentDate, const QString &description, qint32, datalib::Recordset &rows,
                                  const ImportProgress &pbar, QString &)
{
    import(documentDate, description, 0, rows, pbar, false);
}

// The company number text is trimmed and read with toInt, so " 12 " gives 12 and text that is not
// a number gives 0.
void AccountingDocImporter::ImportMasterDataDocuments(const QString &documentDate, const QString &description, qint32,
                                                      const QString &companyNo, datalib::Recordset &rows, const ImportProgress &pbar,
                                                      QString &)
{
    import(documentDate, description, companyNo.trimmed().toInt(), rows, pbar, true);
}

QStringList DocImporter::check(const datalib::Recordset &rows) const
{
    QStringList reasons;
    const ResultSet &rs = rows.rows();
    // An empty recordset, or one missing any of the three required columns, returns that single
    // reason before any line is read.
    if (rs.rowCount() == 0)
        return {QStringLiteral("سندي براي ثبت وجود ندارد")};
    for (const QString &column : {kImpLedger, kImpDebit, kImpCredit}) {
        if (rs.columnIndex(column) < 0)
            return {QStringLiteral("ستون «%1» در فايل سند نيست").arg(column)};
    }
    Decimal debits, credits;
    // Per document, in the order the lines name them: a refusal of an unbalanced send names
    // the documents that do not balance, not only the grand totals.
    QStringList documents;
    QHash<QString, std::pair<Decimal, Decimal>> perDocument;
    // Every line is checked, so one refusal can list reasons from many lines.
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (dbvalue::toText(rs.value(r, kImpLedger)).trimmed().isEmpty())
            reasons << QStringLiteral("%1: كد معين ندارد").arg(impLineName(rows, r));
        const std::optional<Decimal> debit = impAmount(rs.value(r, kImpDebit));
        const std::optional<Decimal> credit = impAmount(rs.value(r, kImpCredit));
        // A line with a non-numeric amount is left out of every total.
        if (!debit || !credit) {
            reasons << QStringLiteral("%1: مبلغ بدهكار يا بستانكار عدد نيست").arg(impLineName(rows, r));
            continue;
        }
        // Both sides are tested, so a line with two negative amounts gets two reasons; either one
        // keeps the line out of the totals.
        bool negative = false;
        for (const auto &[amount, side] : {std::pair{*debit, QStringLiteral("بدهكار")}, std::pair{*credit, QStringLiteral("بستانكار")}}) {
            if (amount < Decimal()) {
                reasons << QStringLiteral("%1: مبلغ %2 منفي است (%3)").arg(impLineName(rows, r), side, amount.toString());
                negative = true;
            }
        }
        if (negative)
            continue;
        debits += *debit;
        credits += *credit;
        // QHash has no order, so documents keeps the order in which document numbers are first
        // seen: lines of 7, 3, 7 give [7, 3].
        const QString document = dbvalue::toText(rs.value(r, u"HiddenShomareh"));
        if (!perDocument.contains(document))
            documents << document;
        auto &sums = perDocument[document];
        sums.first += *debit;
        sums.second += *credit;
    }
    // Balance is judged only when no line was refused, since refused lines are missing from the
    // sums. Per-document messages appear only when the grand totals differ: document 7 at 100/90
    // with document 3 at 0/10 totals 100/100 and passes.
    if (reasons.isEmpty() && debits != credits) {
        for (const QString &document : documents) {
            const auto &[debit, credit] = perDocument.value(document);
            if (debit != credit)
                reasons << QStringLiteral("سند %1: جمع بدهكار (%2) با جمع بستانكار (%3) برابر نيست").arg(document, debit.toString(), credit.toString());
        }
        reasons << QStringLiteral("جمع بدهكار (%1) با جمع بستانكار (%2) برابر نيست").arg(debits.toString(), credits.toString());
    }
    return reasons;
}

// Gives the highest accountid in the source's atblasnadmali within this system's range: at or
// above kComprehensiveFirstId for the comprehensive system, below it for the current one, and 0
// when there is none. import has already refused a null SourceConnection.
qint64 DocImporter::linkedTop(bool comprehensive) const
{
    const QVariant top = comprehensive
                             ? SourceConnection->scalar(QStringLiteral("SELECT ISNULL(MAX(accountid), 0) FROM atblasnadmali WHERE accountid >= ?"),
                                                        {kComprehensiveFirstId})
                             : SourceConnection->scalar(QStringLiteral("SELECT ISNULL(MAX(accountid), 0) FROM atblasnadmali WHERE accountid < ?"),
                                                        {kComprehensiveFirstId});
    return top.toLongLong();
}

// Replaces m_errors with a one-column message table, so an empty list clears it. The reasons go
// into #ImportError only for a comprehensive import that has a source session.
void DocImporter::refuse(const QStringList &reasons, bool comprehensive)
{
    ResultSet list;
    list.columns.append(ColumnInfo{QStringLiteral("message"), DbType::Text, {}});
    for (const QString &reason : reasons)
        list.rows.append({reason});
    m_errors = datalib::Recordset(std::move(list));
    if (comprehensive && SourceConnection) {
        for (const QString &reason : reasons)
            SourceConnection->Execute(QStringLiteral("INSERT INTO #ImportError (Message) VALUES (?)"), {reason});
    }
}

void DocImporter::import(const QString &documentDate, const QString &description, int companyNo, const datalib::Recordset &rows,
                         const ImportProgress &pbar, bool comprehensive)
{
    // Resetting the result first means a refusal leaves LastDocNo at 0. Refusing an empty list,
    // not comprehensive, clears old errors without touching #ImportError.
    m_lastDocNo = 0;
    refuse({}, false);
    QStringList reasons = check(rows);
    // Each prepend goes in front, so the list reads: source connection, accounting connection,
    // key, date, then the line reasons.
    if (documentDate.trimmed().isEmpty())
        reasons.prepend(QStringLiteral("تاريخ سند مشخص نشده است"));
    if (SendKey.trimmed().isEmpty())
        reasons.prepend(QStringLiteral("كليد ارسال مشخص نشده است"));
    if (!AccountingConnection)
        reasons.prepend(QStringLiteral("اتصال به پايگاه داده مالي برقرار نشده است"));
    if (!SourceConnection)
        reasons.prepend(QStringLiteral("اتصال به پايگاه داده وماک برقرار نشده است"));
    if (!reasons.isEmpty()) {
        refuse(reasons, comprehensive);
        return;
    }
    datalib::Connection &acc = *AccountingConnection;
    // The key lookup and every insert share this transaction; an early return below reaches no
    // commit() call.
    datalib::TransactionGuard transaction(acc);
    const datalib::Recordset known =
        acc.Execute(QStringLiteral("SELECT State, uniqueid FROM VemakAccSendKey WHERE SendKey = ?"), {SendKey});
    if (!known.isEmpty()) {
        if (known.value(0).toInt() != 1) {
            refuse({QStringLiteral("ارسال %1 باطل شده است").arg(SendKey)}, comprehensive);
            return;
        }
        m_lastDocNo = known.value(1).toInt();
        return;
    }
    const qint32 first = comprehensive ? kComprehensiveFirstId : kCurrentFirstId;
    // A new id must name no document the warehouse still links: accounting may delete any of
    // its documents, also one made before the send keys or by hand, and its id coming back
    // would hand the old links to the new document. So the next id is above this system's
    // documents, its send keys and every id of its range a warehouse link names.
    const qint64 top = std::max(acc.scalar(QStringLiteral("SELECT MAX(u) FROM (SELECT ISNULL(MAX(uniqueid), 0) AS u FROM VemakAccDoc "
                                                          "UNION ALL SELECT ISNULL(MAX(uniqueid), 0) FROM VemakAccSendKey) ids"))
                                    .toLongLong(),
                                linkedTop(comprehensive));
    // For example, the current system with top 0 gets id 2 and with top 57 gets 58; the
    // comprehensive system with top 0 gets 1000000001.
    const qint32 id = qint32(std::max<qint64>(top + 1, first));
    // The temporary number is one above the highest in VemakAccDoc across both systems, and 1 when
    // the table is empty.
    const qint32 temp = acc.scalar(QStringLiteral("SELECT ISNULL(MAX(Acc_Doc_Temp_no), 0) + 1 FROM VemakAccDoc")).toInt();
    acc.Execute(QStringLiteral("INSERT INTO VemakAccDoc (uniqueid, Acc_Doc_Temp_no, acc_doc_no, DocDate, Sharh, SourceSystem, "
                               "ReceiverUserID, SendDate, HostName, CompanyNo, Mode, SendKey) "
                               "VALUES (?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, temp, documentDate.trimmed(), description, SourceSystem, ReceiverUserID, SendDate, HostName,
                 comprehensive ? QVariant(companyNo) : QVariant(), Mode, SendKey});
    const ResultSet &rs = rows.rows();
    for (int r = 0; r < rs.rowCount(); ++r) {
        // Dereferencing impAmount is only reached once check has passed, and check refuses any
        // line whose amount is no number.
        acc.Execute(QStringLiteral("INSERT INTO VemakAccDocLine (uniqueid, LineNo, SanadSN, Shomareh, NoeKalaSN, LineDate, CodMoein, "
                                   "Tafsili, Sharh, Bedehkar, Bestankar, Orderi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, r + 1, rs.value(r, u"HiddenSanadSN"), rs.value(r, u"HiddenShomareh"), rs.value(r, u"HiddenNoeKalaSN"),
                     rs.value(r, kImpDate), dbvalue::toText(rs.value(r, kImpLedger)).trimmed(), rs.value(r, kImpDetail),
                     rs.value(r, kImpText), dbvalue::fromDecimal(*impAmount(rs.value(r, kImpDebit))),
                     dbvalue::fromDecimal(*impAmount(rs.value(r, kImpCredit))), rs.value(r, u"HiddenOrderi")});
        // The progress callback is optional and is called after each line with (done, total).
        if (pbar)
            pbar(r + 1, rs.rowCount());
    }
    // The key is written last, with State 1 and this id, in the same transaction, so a later
    // import under the same key returns this document.
    acc.Execute(QStringLiteral("INSERT INTO VemakAccSendKey (SendKey, State, uniqueid) VALUES (?, 1, ?)"), {SendKey, id});
    transaction.commit();
    // LastDocNo is set only after the commit.
    m_lastDocNo = id;
}

SendKeyStatus settleSendKey(datalib::Connection &accounting, const QString &sendKey, bool mayVoid)
{
    datalib::TransactionGuard transaction(accounting);
    const datalib::Recordset known =
        accounting.Execute(QStringLiteral("SELECT State, uniqueid FROM VemakAccSendKey WHERE SendKey = ?"), {sendKey});
    SendKeyStatus status;
    if (known.isEmpty()) {
        // Returns Unknown with document 0 before any write, so nothing is committed.
        if (!mayVoid)
            return status;
        // A voided key gets State 2 and a null uniqueid; import refuses every key whose State is
        // not 1.
        accounting.Execute(QStringLiteral("INSERT INTO VemakAccSendKey (SendKey, State, uniqueid) VALUES (?, 2, NULL)"), {sendKey});
        status.state = SendKeyState::Voided;
    } else if (known.value(0).toInt() == 1) {
        status = {SendKeyState::Imported, known.value(1).toInt()};
    } else {
        // Any stored State other than 1 counts as Voided.
        status.state = SendKeyState::Voided;
    }
    transaction.commit();
    return status;
}

}  // namespace vemak::accimport
