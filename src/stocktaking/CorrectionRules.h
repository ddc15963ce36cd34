#pragma once
// What the surplus and shortage documents' screen decides without a screen: the deletion
// window and the two buttons' states for the period selected.
//
// The window is a difference of two dates written as eight-digit yyyymmdd numbers (today
// and the documents' registration stamp, both Gregorian as the stamp is stored), not a count
// of days: across a month's turn it grows by the jump of the numbers (the 28th to the 5th of
// the next month is 77), across a year's turn by more than 8,800. The stored values of the
// preference are set for this arithmetic, so it is kept.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace vemak::stocktaking {

// A document-number cell of a period: empty (not issued), "9999999999" (no such document) or
// a document number, which "is set".
inline const QString kNoCorrectionDocument = QStringLiteral("9999999999");
bool correctionNumberSet(const QString &number);

// The yyyymmdd number of a day.
qint64 dayNumber(const QDate &day);
// The yyyymmdd number of a registration stamp (a date and time, or its text starting
// yyyy-mm-dd or yyyy/mm/dd); an empty stamp counts as "000101", 101.
qint64 stampNumber(const QVariant &stamp);
// Today's number less the stamp's.
qint64 stampAge(const QDate &today, const QVariant &stamp);
// Whether documents stamped `stamp` may still be deleted today under the preference's value
// (`limit`, nullopt when there is no row or no value: no deletion then).
bool insideDeletionWindow(const QDate &today, const QVariant &stamp, const std::optional<qint64> &limit);

// What the evaluation of a period knows.
struct CorrectionPeriod {
    int state = 0;           // Vaziyat4
    QString surplus;         // SarakShomareh
    QString shortage;        // KasriShomareh
    bool stampFound = false;  // the registration-date query returned a row
    QVariant stamp;          // its first row's IDate
};

struct CorrectionOffer {
    bool issue = false;
    bool remove = false;
    bool operator==(const CorrectionOffer &) const = default;
};

// The buttons after an evaluation: issue for an ended period whose numbers are both empty
// or both "9999999999"; delete for an issued period with a number set, its documents found
// and registered inside the window, and the user's right on "CmdDeleteSanadSarakKasri".
CorrectionOffer correctionOffer(const CorrectionPeriod &period, const QDate &today, const std::optional<qint64> &limit,
                                bool deleteRight);

}  // namespace vemak::stocktaking
