#pragma once
// The transaction types (aTarakonesh): the codes the program treats specially, the families
// a document window is opened with, and the conditions by which each screen picks its types
// out of the table. One contract for every subsystem; the rows themselves are the
// database's (no screen writes them).
//
// Codes 1-99 bring quantity in, 100-199 take it out. The document screen counts every code
// below 101 as receiving; there is no type 100 (a list from 100 on would count it among the
// issues). 9001 and 9002 stand for the arrival notice and the gate exit permit where the
// per-warehouse rules are kept by transaction type: they are rows with Disabled = 1, so
// every list filtered on Disabled drops them, and the one subset without such a filter that
// reaches above 100 stops below 200.
//
// The conditions are the texts the screens put into their lists, letter for letter, with
// the one bound that keeps the pseudo-codes out. Only the lists that filter on Disabled
// drop a withdrawn type; the report subsets keep it, since the documents they report may
// carry it.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace vemak::core::tarakonesh {

// --- codes with rules of their own
inline constexpr qint32 kKasri = 14;              // shortage correction, quantity in
inline constexpr qint32 kSarak = 114;             // surplus correction, quantity out
inline constexpr qint32 kMojoodieAvaleDoreh = 80;  // opening stock
inline constexpr qint32 kEslahiehHavaleh = 81;    // issue correction, quantity in
inline constexpr qint32 kEslahiehResid = 181;     // receipt correction, quantity out
inline constexpr qint32 kBarnameh = 9001;         // the arrival notice's rules
inline constexpr qint32 kMojavezKhorooj = 9002;   // the gate exit permit's rules

// --- families: the value each document window is opened with
enum Family : qint32 {
    FamilyResid = 1,                 // "رسيد"
    FamilyHavaleh = 101,             // "حواله"
    FamilyMojoodieAvaleDoreh = 80,   // "موجودي اول دوره"
    FamilyEslahiehHavaleh = 81,      // "اصلاحيه حواله"
    FamilyEslahiehResid = 181,       // "اصلاحيه رسيد"
};
QList<qint32> families();
bool isFamily(qint32 code);

// Receiving as the document screen decides it: every code below 101.
bool isReceiving(qint32 code);
bool isIssuing(qint32 code);
bool isPseudoCode(qint32 code);

// The type condition of a family's document window: family 1 the ordinary receipts, 101 the
// ordinary issues, 80, 81 and 181 their own single type. Empty for a code that is no family.
QString familyCondition(qint32 family);
// The types of a family's document list (SetSanadFilter): 1 gives 1-79 without 14, 101 gives
// 100-179 without 114, anything else the window's own type.
bool inDocumentList(qint32 family, qint32 windowType, qint32 code);

// The reference documents a type's documents are tied to: the paired type (4 to 104, 6 to
// 106, 9 to 109, 16 to 116, 18 and 20 to 106, 101 to 1, 102 to 2, 103 to 3); none for others.
std::optional<qint32> pairedReferenceType(qint32 code);
// Whether a document of `code` may be the reference of a correction of type `correction`
// (81: issues 100-199 but 114 and 181; 181: receipts 1-99 but 14 and 81).
bool correctableBy(qint32 correction, qint32 code);

// --- the type lists of the screens, each as the screen writes its condition
enum class TypeList {
    Resid,              // family 1
    Havaleh,            // family 101
    MojoodieAvaleDoreh, // family 80
    EslahiehHavaleh,    // family 81
    EslahiehResid,      // family 181
    Kasri,              // the shortage correction screen
    Sarak,              // the surplus correction screen
    Transfers,          // the transfer summary report (105, 116, 117, in Tartib order)
    ReceivingSubset,    // slow-moving goods reports, consumption percentage (receiving)
    IssuingSubset,      // consumption percentage (issuing)
    RateTypes,          // the detailed rate-type report
    RegistrationDelay,  // the registration-delay report: Input 1 and Disabled 0
    ContractorKardex,   // the same without type 10
    ReceivingSide,      // receipt-side document lists
    IssuingSide,        // issue-side document lists
    InUse,              // "Disabled = 0"
    NotWithdrawn,       // "Disabled <> 1"
};

struct TypeListInfo {
    TypeList list;
    const char *name;      // for messages and tests
    QString condition;     // a WHERE condition over aTarakonesh (without the word WHERE)
    bool dropsWithdrawn;   // the condition leaves out rows with Disabled = 1
};

QList<TypeListInfo> typeLists();
TypeListInfo typeList(TypeList list);

// The transfer report's tail exactly as it is appended to its SELECT over aTarakonesh:
// "Where TarakoneshID IN (105,116,117) ORDER BY Tartib".
QString transfersClause();
// The order of the transactions-per-warehouse grid.
QString tartibOrder();

}  // namespace vemak::core::tarakonesh
