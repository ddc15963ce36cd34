#pragma once
// What the count windows decide without a window: the one record that tells the first,
// second and final count apart, the list filters the user composes with the list options
// and the goods filter, which commands and buttons a period shown offers, the count
// sheets' statement and whether the book stock is shown.
//
// Every count-dependent text of the count screen comes from countSpec(); the screen's
// handlers read it and never branch on the count themselves.

#include <QString>
#include <QVariant>

namespace vemak::stocktaking {

struct CountSpec {
    int shomareshNo = 0;       // 0 first, 1 second, 2 final count
    int n = 1;                 // shomareshNo + 1: the digit of the count's column names
    QString captionSuffix;     // appended to the screen's caption
    QString countColumn;       // Shomaresh1 .. Shomaresh3
    QString stateColumn;       // Vaziyat1 .. Vaziyat3 of the period
    QString periodFilter;      // the period list, before the warehouse condition
    QString accessName;        // the rights of the line view
    QString buildLineFilter;   // the line filter while the view is built
    QString goodsFilter;       // the line filter with the goods filter on (box clear)
    QString zeroLinesFilter;   // list option 3
    int finaliseCode = 1;      // _sp_ChangeSHomareshVaziat's code
    QString finaliseQuestion;
    QString copyStatement;     // fills this count from the previous; the key bound; empty: none
    bool hasPreviousCount = false;  // CmdDarj and Chk_Shomaresh shown
    bool removesZeroLines = false;  // the zero-line removal after finalising
};

// The record of a count number; a number outside 0-2 reads as the first count.
const CountSpec &countSpec(int shomareshNo);

// The line filter of a list option (0 all, 1 counted, 2 uncounted, 3 zero in every count)
// over the base filter; an unknown option gives the base filter.
QString listOptionFilter(const CountSpec &rule, const QString &baseFilter, int option);

// The line filter the goods-filter box sets: every line when ticked, else the count's goods
// filter; the first count has none and keeps `current`.
QString goodsBoxFilter(const CountSpec &rule, bool ticked, const QString &current);

// The commands and buttons of a period shown. `countState` is the period's state column of
// this count as the record holds it (open unless it reads "4"), `periodState` its Vaziyat4
// (from 5 on its documents are issued and no count changes); the masks are the views' rights
// (1 insert, 2 update, 4 delete).
struct CountOffer {
    bool periodNew = false, periodEdit = false, periodDelete = false;
    bool lineEdit = false;
    bool finaliseSet = false;  // CmdVaziyat and CmdDarj set (the line mask holds update)
    bool finalise = false, copy = false;
    bool makeTemp = false;
    bool operator==(const CountOffer &) const = default;
};
CountOffer countOffer(const QVariant &countState, const QVariant &periodState, int periodMask, int lineMask);

// The statement of the count sheets: all lines or only the uncounted ones (NULL or 0) of the
// period whose key is its one parameter, in tag order.
QString countSheetSql(const CountSpec &rule, bool uncountedOnly);

// The lines the zero-line removal deletes (book stock and the three counts all 0), the key
// bound: the count and the delete.
QString zeroLinesCountSql();
QString zeroLinesDeleteSql();
// Why the zero lines of a period stay while its final count and the period stand in these
// states: the final count not final, or the period no longer running (ended, cancelled, its
// documents issued on those lines); empty when they may go.
QString zeroLinesRefusal(const QVariant &finalCountState, const QVariant &periodState);

// The book-stock column's option from the preference (VemakDB / Mojodi: no row or 1 follows
// gSNOption, anything else hides it) and the session's gSNOption; 1 hides.
int bookStockOption(bool preferenceFollowsOption, qint32 gSNOption);

}  // namespace vemak::stocktaking
