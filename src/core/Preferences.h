#pragma once
// The site's switches and the names of neighbouring databases, held in the warehouse
// database's table Preferences (one row per key; the key VemakDB has one row per text
// value) and the site switch table tblsetting. The program never writes them.
//
// Each reader runs one statement on the connection it is given (the warehouse
// connection, gConnection) with the key and every other value bound, takes the first
// column of the first row, and gives the key's default when no row comes back. A missing
// table or a failing statement is not a default: its DbError reaches the caller.

#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vemak::datalib {
class Connection;
}

namespace vemak::core {

class Preferences {
public:
    explicit Preferences(datalib::Connection &connection) : m_connection(connection) {}

    // "DorehVemak": start of the warehouses' active period, yymmdd as stored; nullopt (no
    // row, or a row without text) means the period check is skipped.
    std::optional<QString> dorehVemak() const;
    // "SabtSanad": which accounting importer takes the documents (1: the comprehensive
    // system); nullopt without a row or value.
    std::optional<qint32> sabtSanad() const;
    // "VemakDB" row "AsnadMasraf": 1 opens the monthly transfer screen, another value the
    // full one (a row without a value counts as another value, 0); nullopt: no row.
    std::optional<qint32> vemakDbAsnadMasraf() const;
    // "VemakDB" row "Mojodi": true when there is no row or its value is 1 (the count
    // screen's stock column then follows gSNOption); false hides the column.
    bool vemakDbMojodi() const;
    // "DeleteKardex": the contractor kardex switch; false without a row or value.
    bool deleteKardex() const;
    // "SanadAvalDoreh" and "SanadSarakKasri": the deletion windows of the opening document
    // and of the surplus and shortage documents, as the number the window's yyyymmdd
    // arithmetic compares (stocktaking/CorrectionRules.h); nullopt (no row, or a row without
    // a value) allows no deletion.
    std::optional<qint64> sanadAvalDoreh() const;
    std::optional<qint64> sanadSarakKasri() const;
    // "MojavezKalaPrice": the departments whose permits need a price; empty without a row.
    QString mojavezKalaPrice() const;
    // "CreateRequestNO" (active rows only): how new distribution requests are numbered;
    // empty without an active row.
    QString createRequestNo() const;
    // "SaleDB": the sales database's name; empty without a row.
    QString saleDB() const;
    // "LenVemakCode": characters of the warehouse code in a document number; 2 without a
    // row or value.
    qint32 lenVemakCode() const;
    // "HavaleNoeVemak": the warehouse types of issues; empty without a row.
    QString havaleNoeVemak() const;
    // "IsCallsp_sp_AutoInsert_HavalehForoosh116" and "AutoInsertResid_18": an active row
    // whose first column holds a value switches the follow-up procedure on.
    bool isCallAutoInsertHavalehForoosh116() const;
    bool autoInsertResid18() const;
    // "PreventManualInsert" and "PreventBARGASHTTOLIDI": whether the warehouse is in the
    // active row's list (read with the server function dbo.ator, compared as DECIMAL(18,3)).
    bool preventManualInsert(const Decimal &warehouse) const;
    bool preventBargashtTolidi(const Decimal &warehouse) const;
    // "Prevent_DARYAFTEZAYEAT": an active row whose value is 1.
    bool preventDaryaftEzayeat() const;
    // "MakeTempDocument": an active row.
    bool makeTempDocument() const;
    // "Disable_EditDateAndTimeInBarnameh": a row with state 1 and value 1.
    bool disableEditDateAndTimeInBarnameh() const;
    // "Act_Price": nullopt without a row; else the state column as text (empty when null).
    std::optional<QString> actPrice() const;
    // "khazanehDB": the treasury database's name in lower case; "nodb" when the row has no
    // text and when there is no row.
    QString khazanehDB() const;
    // "KhazanehServer": the server address of the site where the transfer screen offers the
    // treasury's payment-order step; empty without a row or text.
    QString khazanehServer() const;
    // "DefaultRialikala" (rows with state 1): true when the text value is the number 1.
    bool defaultRialikala() const;

    // tblsetting "SP_ResidMavad_Payekar": active for this site (value 1, state 1, Reserve1
    // "1.101", Reserve2 the site identifier as text; a null Reserve counts as "0").
    bool residMavadPayekar(const Decimal &identifier) const;

    // The integer value of a key's row, for readers that need the number itself; nullopt
    // without a row or value.
    std::optional<qint32> int1Value(const QString &key) const;

private:
    // The first column of the first row; nullopt when no row comes back.
    std::optional<QVariant> first(const QString &sql, const QVariantList &params) const;
    bool listed(const QString &key, const Decimal &warehouse) const;
    bool activeRow(const QString &key) const;
    std::optional<qint64> deletionWindow(const QString &key) const;

    datalib::Connection &m_connection;
};

}  // namespace vemak::core
