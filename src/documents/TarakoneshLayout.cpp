/*
 * Turns a transaction type into the document screen's layout and label captions by scanning fixed
 * tables. typeLayout walks kLayoutTable, matching the type's code and, through applies, the
 * condition a row puts on the requirement values or the permit-type flag. olderTypeLayout walks
 * the older table with no condition and adds the grade bit at grading warehouses. typeCaptions and
 * olderTypeCaptions share captionsFrom, which falls back to each table's last row.
 * gradingWarehouse and listsWarehouseType compare warehouse keys as parsed decimals rather than as
 * text.
 */
#include "documents/TarakoneshLayout.h"

#include "platform/base/Decimal.h"

#include <QList>
#include <QStringView>
#include <initializer_list>

namespace vemak::documents {

namespace {

// When a row of the layout table applies beside its codes.
enum class When {
    Always,
    NoticeRequired,     // Barnameh 1
    RequestRequired,    // Barnameh not 1, Darkhast 1
    NothingRequired,    // Barnameh not 1, Darkhast 0
    PermitListed,       // the warehouse type is one of the permit types
};

// One table row holds the codes it covers, the condition it needs and the TypeLayout it yields.
// Where two rows cover the same code, their order in the table decides which is taken.
struct LayoutRow {
    std::initializer_list<qint32> codes;
    When when;
    qint32 headerMask;
    qint32 rowMask;
    qint32 referenceType;
    LayoutExtra extra;
    ReferenceRange range;
};

using namespace headerbit;
using namespace rowbit;

// One-letter aliases of the header bits (and on the next line the row bits), so each table row
// fits on one line; they carry the same values as the named bits.
constexpr qint32 T = Counterparty, E = OtherWarehouse, N = NoticeEnabled, R = Reference, S = FirstNumber,
                 D = Request, M = Permit;
constexpr qint32 I = QuantityIn, U = Unit, Q = Requested, O = QuantityOut, W = WasteType, A = AssetNumbers;
// Short names for the settings most rows share: no extra setting and a reference range of one
// type.
constexpr LayoutExtra X0 = LayoutExtra::None;
constexpr ReferenceRange One = ReferenceRange::OneType;

// First matching row wins; types 1 and 2 under any other request value, and every code not
// listed, match nothing and get zeros.
const LayoutRow kLayoutTable[] = {
    {{0}, When::Always, E | N | R, I | U | Q | O, 0, X0, One},
    {{1, 2}, When::NoticeRequired, T | N | S, I | U, 0, X0, One},
    {{1, 2}, When::RequestRequired, T | D, I | U | Q, 0, X0, One},
    {{1, 2}, When::NothingRequired, T, I | U, 0, X0, One},
    {{3, 4, 8, 12, 44}, When::Always, T | N | S, I | U, 0, X0, One},
    {{5}, When::Always, E | N | S, I | U, 0, X0, One},
    {{6}, When::Always, T | N | R, I | U, 106, X0, One},
    {{7}, When::Always, T | N, I | U, 0, X0, One},
    {{9}, When::Always, T | N | R, I | U | A, 109, X0, One},
    {{10}, When::Always, T | N | S | M, I | U, 0, X0, One},
    {{11}, When::Always, T | N | M, I | U | Q | W, 0, X0, One},
    {{13}, When::Always, N, I | U, 0, X0, One},
    {{16, 18}, When::Always, T | N | R, I | U, 116, X0, One},
    {{19}, When::Always, T | S, I | U, 0, X0, One},
    {{20}, When::Always, T | N | R, I | U, 104, X0, One},
    {{80}, When::Always, 0, I | U, 0, X0, One},
    {{81}, When::Always, R, I | U, 0, LayoutExtra::IssueCorrection, ReferenceRange::Issues},
    {{101}, When::Always, T | R, U | O, 1, X0, One},
    {{102}, When::Always, T | S | M, U | O, 0, X0, One},
    {{103}, When::Always, T | R, U | O, 3, X0, One},
    {{104}, When::Always, T | M, U | Q | O, 0, LayoutExtra::PermitQuantity, One},
    {{105, 112}, When::Always, E | M, U | Q | O, 0, LayoutExtra::PermitQuantity, One},
    {{106}, When::Always, T | D, U | Q | O, 0, X0, One},
    {{107, 108}, When::Always, T, U | O, 0, X0, One},
    {{109}, When::PermitListed, T | S | M, U | Q | O, 0, X0, One},
    {{109}, When::Always, T | S | D, U | Q | O, 0, X0, One},
    {{110}, When::Always, T, U | O | W, 0, X0, One},
    {{111, 116, 117, 122}, When::Always, T | S | M, U | Q | O, 0, X0, One},
    {{118, 119}, When::Always, T | S, U | O, 0, X0, One},
    {{120, 121}, When::Always, T | S | M, U | O, 0, X0, One},
    {{123, 124}, When::Always, T | M, U | Q | O, 0, X0, One},
    {{181}, When::Always, R, U | O, 0, LayoutExtra::ReceiptCorrection, ReferenceRange::Receipts},
};

// The older screen's table; the grade bit of types 1 to 5 is added by the warehouse.
const LayoutRow kOlderLayoutTable[] = {
    {{0}, When::Always, 26, 63, 0, X0, One},
    {{1, 2, 3}, When::Always, 41, 3, 0, X0, One},
    {{4}, When::Always, 25, 3, 104, X0, One},
    {{5}, When::Always, 42, 3, 0, X0, One},
    {{6}, When::Always, 25, 3, 106, X0, One},
    {{7}, When::Always, 9, 3, 0, X0, One},
    {{8, 10, 12}, When::Always, 41, 3, 0, X0, One},
    {{9}, When::Always, 25, 3, 109, X0, One},
    {{11}, When::Always, 41, 131, 0, X0, One},
    {{13}, When::Always, 8, 3, 0, X0, One},
    {{16}, When::Always, 25, 3, 116, X0, One},
    {{18, 19}, When::Always, 33, 3, 0, X0, One},
    {{80}, When::Always, 0, 515, 0, X0, One},
    {{81}, When::Always, 16, 3, 0, LayoutExtra::IssueCorrection, ReferenceRange::Issues},
    {{101}, When::Always, 17, 18, 1, X0, One},
    {{102}, When::Always, 17, 18, 2, X0, One},
    {{103}, When::Always, 17, 18, 3, X0, One},
    {{104}, When::Always, 257, 4118, 0, LayoutExtra::PermitQuantity, One},
    {{105, 112}, When::Always, 290, 4118, 0, LayoutExtra::PermitQuantity, One},
    {{106}, When::Always, 129, 4374, 0, X0, One},
    {{107}, When::Always, 1, 18, 0, X0, One},
    {{108}, When::Always, 1, 274, 0, X0, One},
    {{109}, When::Always, 129, 4118, 0, X0, One},
    {{110}, When::Always, 1, 146, 0, X0, One},
    {{116}, When::Always, 34, 4114, 0, X0, One},
    {{117}, When::Always, 33, 4114, 0, X0, One},
    {{118, 119, 120, 121}, When::Always, 33, 18, 0, X0, One},
    {{122}, When::Always, 32, 18, 0, X0, One},
    {{181}, When::Always, 16, 18, 0, LayoutExtra::ReceiptCorrection, ReferenceRange::Receipts},
};

// A row of a caption table holds the codes it covers, the four label texts and whether the notice
// combo is shown. An empty codes list marks the catch-all last row.
struct CaptionRow {
    std::initializer_list<qint32> codes;
    const char16_t *counterparty;
    const char16_t *firstNumber;
    const char16_t *otherWarehouse;
    const char16_t *otherWarehouseType;
    bool noticeShown;
};

// A type not listed takes the last row; an empty text leaves the label its design caption.
const CaptionRow kCaptionTable[] = {
    {{1, 12, 13}, u"فرستنده", u"شماره درخواست خريد", u"", u"", false},
    {{2}, u"فرستنده", u"شماره درخواست خريد", u"", u"", true},
    {{3}, u"", u"شماره ارجاع", u"", u"", true},
    {{5}, u"", u"شماره حواله وماکفرستنده", u"وماک فرستنده", u"نوع وماک فرستنده", true},
    {{6}, u"واحد فرستنده", u"", u"", u"", false},
    {{8}, u"", u"شماره دستور ساخت", u"", u"", false},
    {{10}, u"واحد فرستنده", u"شماره دستور ساخت", u"", u"", false},
    {{11}, u"", u"شماره دستور تحويل", u"", u"", false},
    {{80}, u"", u"", u"", u"", false},
    {{101}, u"واحد برگشت دهنده", u"", u"", u"", false},
    {{102, 120}, u"گيرنده", u"شماره ارجاع", u"", u"", false},
    {{103, 104, 107, 108, 118, 119, 121, 123}, u"تحويل گيرنده", u"", u"", u"", false},
    {{105, 112}, u"", u"شماره مجوز", u"وماکتحويل گيرنده", u"نوع وماکتحويل گيرنده", false},
    {{106}, u"واحد تحويل گيرنده", u"", u"", u"", false},
    {{109, 111, 116, 117}, u"تحويل گيرنده", u"شماره ارجاع", u"", u"", false},
    {{110}, u"فرستنده", u"", u"", u"", false},
    {{124}, u"گيرنده", u"", u"", u"", false},
    {{}, u"فرستنده", u"شماره", u"", u"", false},
};

// Same shape as kCaptionTable but for the older screen. Here types 12 and 13 have a row of their
// own apart from 1 and 2, and 101 shares 102's row.
const CaptionRow kOlderCaptionTable[] = {
    {{1, 2}, u"فرستنده", u"شماره درخواست خريد", u"", u"", true},
    {{3}, u"", u"شماره ارجاع", u"", u"", true},
    {{5}, u"", u"شماره حواله وماکفرستنده", u"وماک فرستنده", u"نوع وماک فرستنده", true},
    {{6}, u"واحد فرستنده", u"", u"", u"", false},
    {{8}, u"", u"شماره دستور ساخت", u"", u"", false},
    {{10}, u"واحد فرستنده", u"شماره دستور ساخت", u"", u"", false},
    {{11}, u"", u"شماره دستور تحويل", u"", u"", false},
    {{12, 13}, u"فرستنده", u"شماره درخواست خريد", u"", u"", false},
    {{80}, u"", u"", u"", u"", false},
    {{101, 102}, u"واحد برگشت دهنده", u"", u"", u"", false},
    {{103, 104, 107, 108, 109}, u"تحويل گيرنده", u"", u"", u"", false},
    {{105, 112}, u"", u"شماره مجوز", u"وماکتحويل گيرنده", u"نوع وماکتحويل گيرنده", false},
    {{106}, u"واحد تحويل گيرنده", u"", u"", u"", false},
    {{110}, u"فرستنده", u"", u"", u"", false},
    {{116}, u"", u"شماره ارجاع", u"وماکتحويل گيرنده", u"نوع وماکتحويل گيرنده", false},
    {{117}, u"تحويل گيرنده", u"شماره ارجاع", u"", u"", false},
    {{120}, u"گيرنده", u"شماره ارجاع", u"", u"", false},
    {{}, u"فرستنده", u"شماره", u"", u"", false},
};

// Scans a row's code list in order. An empty list holds nothing, which keeps the catch-all caption
// row from ever matching by code.
bool holds(std::initializer_list<qint32> codes, qint32 code)
{
    for (const qint32 c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

// Tests a layout row's When against the requirement values. The request and nothing cases both
// need Barnameh not 1, so with Barnameh 1 only NoticeRequired applies to types 1 and 2. Example:
// Barnameh 0 with Darkhast 2 fits none of the three, so those types get zeros.
bool applies(When when, const RequirementValues &v, bool permitListed)
{
    switch (when) {
    case When::Always:
        return true;
    case When::NoticeRequired:
        return v.Barnameh == 1;
    case When::RequestRequired:
        return v.Barnameh != 1 && v.Darkhast == 1;
    case When::NothingRequired:
        return v.Barnameh != 1 && v.Darkhast == 0;
    case When::PermitListed:
        return permitListed;
    }
    return false;
}

}  // namespace

// Changes the values in place. Example: Barnameh 1, Darkhast 1, Mojavez 1 becomes 1, 0, 0, and
// Barnameh 0, Darkhast 1, Mojavez 1 becomes 0, 0, 1. Other values, such as 2, are left as they
// are, since only 1 is tested.
void normaliseRequirements(RequirementValues &values)
{
    if (values.Barnameh == 1) {
        if (values.Darkhast == 1)
            values.Darkhast = 0;
        if (values.Mojavez == 1)
            values.Mojavez = 0;
    } else if (values.Mojavez == 1 && values.Darkhast == 1) {
        values.Darkhast = 0;
    }
}

// Does not normalise the values itself; the caller passes them already normalised. The first match
// in table order wins: type 109 with permitListed true takes the T|S|M row before the
// always-matching T|S|D row. Type 5 gives header E|N|S and row I|U.
TypeLayout typeLayout(qint32 type, const RequirementValues &values, bool permitListed)
{
    for (const LayoutRow &row : kLayoutTable) {
        if (holds(row.codes, type) && applies(row.when, values, permitListed))
            return {row.headerMask, row.rowMask, row.referenceType, row.range, row.extra};
    }
    // A code not in the table, or a condition no row meets, yields the default TypeLayout: zero
    // masks, reference type 0, OneType and None.
    return {};
}

// Starts at the last row and replaces it with the first row whose codes hold the type. An unlisted
// type, such as 0, therefore gets the catch-all row's texts.
template <std::size_t N>
TypeCaptions captionsFrom(const CaptionRow (&table)[N], qint32 type)
{
    const CaptionRow *row = &table[N - 1];
    for (const CaptionRow &r : table) {
        if (holds(r.codes, type)) {
            row = &r;
            break;
        }
    }
    return {QString::fromUtf16(row->counterparty), QString::fromUtf16(row->firstNumber),
            QString::fromUtf16(row->otherWarehouse), QString::fromUtf16(row->otherWarehouseType), row->noticeShown};
}

TypeCaptions typeCaptions(qint32 type)
{
    return captionsFrom(kCaptionTable, type);
}

TypeCaptions olderTypeCaptions(qint32 type)
{
    return captionsFrom(kOlderCaptionTable, type);
}

// Takes the first row that holds the type, with no requirement condition. Example: type 3 at a
// grading warehouse gives row mask 3 | 2048 = 2051; at any other warehouse it stays 3.
TypeLayout olderTypeLayout(qint32 type, bool gradingWarehouse)
{
    for (const LayoutRow &row : kOlderLayoutTable) {
        if (!holds(row.codes, type))
            continue;
        TypeLayout layout{row.headerMask, row.rowMask, row.referenceType, row.range, row.extra};
        // The grade bit is ORed in, so a row mask that already held it stays unchanged.
        if (gradingWarehouse && type >= 1 && type <= 5)
            layout.rowMask |= rowbit::Grade;
        return layout;
    }
    return {};
}

// Parses the trimmed key and compares it with each listed key as a Decimal, so the match goes by
// value rather than by text. A key that does not parse is never a grading warehouse.
bool gradingWarehouse(const QString &vemakKey)
{
    const std::optional<Decimal> key = Decimal::parse(vemakKey.trimmed());
    if (!key)
        return false;
    for (const char *grading : {"38.101", "39.101", "43.101", "52.101", "53.101", "54.101"}) {
        if (*key == *Decimal::parse(QString::fromLatin1(grading)))
            return true;
    }
    return false;
}

// An empty or unparsable type is in no list. Example: list "3, ,12" with type " 12" splits into
// "3", " " and "12"; the blank item is skipped and 12 matches, so the result is true.
bool listsWarehouseType(const QString &list, const QString &warehouseType)
{
    const std::optional<Decimal> wanted = Decimal::parse(warehouseType.trimmed());
    if (warehouseType.trimmed().isEmpty() || !wanted)
        return false;
    // Split as the server's list function dbo.ator splits: at commas, blanks around an item
    // ignored, empty items skipped.
    for (const QStringView item : QStringView(list).split(QLatin1Char(','))) {
        const QStringView value = item.trimmed();
        if (value.isEmpty())
            continue;
        // An item that does not parse is passed over rather than ending the search.
        const std::optional<Decimal> key = Decimal::parse(value.toString());
        if (key && *key == *wanted)
            return true;
    }
    return false;
}

}  // namespace vemak::documents
