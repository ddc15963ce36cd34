#pragma once
// What the document screen lets the user do with the document it shows, as one rule from the
// record and the rights of the moment to the commands, buttons and row locks; the screen
// applies it each time its header view shows a record (HeaderDisplay.cpp). Nothing is kept
// from one record to the next.
//
// A document is final when its state reads "4" and sent when its finance state is not empty:
// a final document keeps its header and rows as they are, a sent one can no longer be
// finalised, made temporary or sent again. For the finance-side user of the older screen both
// read the finance state: final and sent once it is "4".

#include <QString>

namespace vemak::datalib {
struct StoreHookCall;
}

namespace vemak::documents {

struct DisplayInput {
    QString vaziyat;       // the state as text: "1" temporary, "4" final
    QString vaziyateMali;  // the finance state; empty until the document is sent
    bool fetched = false;  // the record was read from the database
    qint32 headerMask = 0;
    qint32 rowsMask = 0;
    qint32 printMask = 0;   // the family's print item
    qint32 changeMask = 0;  // the access name "cmdChangeVaziat"
    bool hasKey = false;    // "SanadSN" is not empty
    bool hasReferenceOrNotice = false;
    bool fromNotice = false;              // the notice combo holds a key
    bool drawsOnRequestOrPermit = false;  // "Darkhast" or "Mojavez" starts with a number other than 0
    qint32 type = 0;                      // the screen's current transaction type
    // The older screen's rules: a request or permit closes rows New and Delete whatever the
    // type and locks no row field.
    bool older = false;
    // The finance-side user of the older screen: a document counts final and sent once its
    // finance state is "4"; no finalising, making temporary or sending.
    bool financeUser = false;
};

struct DisplayRules {
    QString changeCaption;
    bool headerEdit = false;
    bool headerDelete = false;
    bool rowsNew = false;
    bool rowsEdit = false;
    bool rowsDelete = false;
    bool rowsPrint = false;
    bool darj = false;
    bool ersal = false;
    bool changeVaziat = false;
    bool applyLayout = false;
    // The rows' goods and requested quantity: locked against updates, and whether their lock
    // against inserts is lifted too (a document that draws on nothing locks neither).
    bool goodsLocked = false;
    bool goodsInsertUnlocked = false;
    // Whether the two row fields' locks are set at all.
    bool goodsLocks = true;
    // The finalise button is hidden (the finance-side user) and keeps its caption.
    bool changeHidden = false;
};

inline const QString kFinaliseCaption = QStringLiteral("نهايي كردن");
inline const QString kMakeTemporaryCaption = QStringLiteral("موقت كردن");

DisplayRules headerDisplay(const DisplayInput &in);

// The refusal of a document date typed after the server's today, read now and compared as
// days (yymmdd or yyyymmdd, slashes dropped): empty when the date is not after today or is
// no day at all (the date field refuses that itself), "خطا در تهيه تاريخ سيستم" when the
// server's date cannot be read.
QString dateAfterTodayRefusal(const QString &typedDate);

// The number a text starts with (digits, one decimal point), 0 when it starts with none.
double leadingNumberOf(const QString &text);

// A document header's store check: a stored document stays in its warehouse, whatever the
// screen or write that changes it; DbError with the refusal otherwise.
inline const QString kWarehouseMovedRefusal = QStringLiteral("وماک سند ثبت شده را نمي توان تغيير داد.");

}  // namespace vemak::documents
