#pragma once
// What the accounting transfer screen decides without its widgets: which builder a preview
// calls with which thirteen arguments, the collected missing values, the active-period test
// and the goods-kind code list; and the preview state the send reads (rows, flag, lists and
// the texts of the choices).

#include "platform/base/Decimal.h"
#include "platform/datalib/Recordset.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace vemak::datalib {
class Connection;
}

namespace vemak::accounting {

// The choice as the screen's controls hold it (keys as texts, blank when none).
struct TransferChoiceTexts {
    bool comprehensive = true;
    bool noFactor = false;
    QString type;
    QString from;  // yymmdd
    QString to;
    QString documentDate;
    QString vemak;
    QString noeVemak;
    QString kindCodes;
    QString edVemak;
    QString edNoeVemak;
    QString counterparty;
    QStringList numbers;
    QStringList invoices;
};

struct TransferCall {
    QString procedure;
    bool needsCostType = false;  // 109 and 9 on the comprehensive target
    QVariantList args;           // the thirteen, the cost type last (0 until chosen)
};

TransferCall transferCall(const TransferChoiceTexts &choice, const Decimal &costType = {});
// The stop message's lines, each ended by CR LF; empty when nothing is missing.
QString transferMissingValues(const TransferChoiceTexts &choice);
// True when either date falls before the period start (yymmdd); an empty or unreadable date
// counts as before it.
bool transferBeforePeriod(const std::optional<QString> &periodStart, const QString &from, const QString &to);
// " 1 , 2 , 5": the codes with a leading blank, as the builders take them.
QString transferKindCodes(const QStringList &codes);
// The types whose closing row is painted.
bool transferPaintsClosingRow(const QString &type);

// The warning of a line preview whose closing row does not balance: the totals and each
// document and goods kind that no template puts on a side (read from the session's
// #TmpAsnadMaliUnbalanced, which the comprehensive builders fill); empty when it balances.
QString transferImbalance(datalib::Connection &warehouse, const datalib::Recordset &preview);

// The warning of a preview whose templates name a detail that a warehouse, counterparty or
// goods item has no code for (the session's #TmpAsnadMaliNoDetail): a send of it is refused
// with the same lines; empty when nothing lacks.
QString transferMissingDetails(datalib::Connection &warehouse);

// The notice of a no-invoice preview that left out receipts for want of a procurement value
// (the session's #TmpAsnadMaliNoPrice), naming each; empty when none was left out.
QString transferUnpriced(datalib::Connection &warehouse);

struct TransferPreviewState {
    datalib::Recordset rows;
    QString rowsDigest;  // of the rows the session kept for this preview
    bool previewed = false;  // a non-empty line preview not yet sent
    bool checkMode = false;
    TransferChoiceTexts choice;
    QString user;
    QString orderNo;
    int companyNo = 0;
};

}  // namespace vemak::accounting
