#pragma once
// The statements and calls of the surplus and shortage documents' screen: the period list,
// the registration date of a period's correction documents, the deletion window's
// preference, the evaluation's reads, and the two procedures.

#include "platform/base/Decimal.h"
#include "stocktaking/CorrectionRules.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vemak::datalib {
class Connection;
}

namespace vemak::stocktaking {

// Every period of every warehouse in states 4 to 6, in key order, with the key, the raw
// date, the two numbers again and the raw state under names beginning with "Hidden".
QString correctionPeriodsSql();
// The registration stamps of a period's correction documents, earliest first: its
// warehouse, type and transactions 14 and 114 only; parameters: the period key, then the
// surplus and the shortage number as text (a number that is not set matches nothing).
QString registrationDateSql();
QVariantList registrationDateParams(const Decimal &period, const QString &surplus, const QString &shortage);
// The deletion window's preference row.
QString sarakKasriPreferenceSql();
// The value of a preference cell; nullopt for an empty cell (or none).
std::optional<qint64> preferenceLimit(const QVariant &cell);

// The period as the database holds it now, with its registration stamp; nullopt when gone.
std::optional<CorrectionPeriod> readCorrectionPeriod(datalib::Connection &db, const Decimal &period);
// The preference's value now (core::Preferences, the one reader); nullopt without a row or a value.
std::optional<qint64> readSarakKasriLimit(datalib::Connection &db);

// _sp_InsertAsnadVemakGardani_1 for the period: its message, empty when the documents were
// issued. A server error throws DbError.
QString issueCorrectionDocuments(datalib::Connection &db, const Decimal &identifier, const Decimal &period, qint32 user);
// Sp_DeleteSanadVemakGardani with the two cells' texts, in a transaction of its own, once
// the period's documents of those numbers are held to the rule of the system's own documents
// (session/SystemDocuments.h). A refusal throws DbError; nothing is removed then.
void deleteCorrectionDocuments(datalib::Connection &db, const Decimal &period, const QString &surplus, const QString &shortage);
// Sp_DeleteSanadAvalDoreh with the period's opening number, held and refused alike.
void deleteOpeningDocument(datalib::Connection &db, const Decimal &period, const QString &number);

}  // namespace vemak::stocktaking
