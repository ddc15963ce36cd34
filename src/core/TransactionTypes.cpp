#include "core/TransactionTypes.h"

#include <stdexcept>

namespace vemak::core::tarakonesh {

namespace {

// The subset of the consumption report's issuing side has no Disabled filter: without a
// bound it would reach the pseudo-codes 9001 and 9002.
const QString kIssuingSubset = QStringLiteral("TarakoneshID > 100 AND TarakoneshID NOT IN (80,81,181,14,114)");
const QString kBelowPseudoCodes = QStringLiteral(" AND TarakoneshID < 200");

const QString kTransfers = QStringLiteral("Where TarakoneshID IN (105,116,117) ORDER BY Tartib");

}  // namespace

QList<qint32> families()
{
    return {FamilyResid, FamilyHavaleh, FamilyMojoodieAvaleDoreh, FamilyEslahiehHavaleh, FamilyEslahiehResid};
}

bool isFamily(qint32 code)
{
    return families().contains(code);
}

bool isReceiving(qint32 code)
{
    return code < 101;
}

bool isIssuing(qint32 code)
{
    return code >= 101 && !isPseudoCode(code);
}

bool isPseudoCode(qint32 code)
{
    return code == kBarnameh || code == kMojavezKhorooj;
}

QString familyCondition(qint32 family)
{
    switch (family) {
    case FamilyResid:
        return QStringLiteral("TarakoneshID BETWEEN 1 AND 79 AND TarakoneshID <> 14 AND Disabled <> 1");
    case FamilyHavaleh:
        return QStringLiteral("TarakoneshID BETWEEN 100 AND 179 AND TarakoneshID <> 114  AND Disabled <> 1");
    case FamilyMojoodieAvaleDoreh:
    case FamilyEslahiehHavaleh:
    case FamilyEslahiehResid:
        return QStringLiteral("TarakoneshID = ") + QString::number(family) + QStringLiteral(" AND Disabled <> 1 ");
    default:
        return {};
    }
}

bool inDocumentList(qint32 family, qint32 windowType, qint32 code)
{
    if (family == FamilyResid)
        return code >= 1 && code <= 79 && code != kKasri;
    if (family == FamilyHavaleh)
        return code >= 100 && code <= 179 && code != kSarak;
    return code == windowType;
}

std::optional<qint32> pairedReferenceType(qint32 code)
{
    switch (code) {
    case 4:
        return 104;
    case 6:
    case 18:
    case 20:
        return 106;
    case 9:
        return 109;
    case 16:
        return 116;
    case 101:
        return 1;
    case 102:
        return 2;
    case 103:
        return 3;
    default:
        return std::nullopt;
    }
}

bool correctableBy(qint32 correction, qint32 code)
{
    if (correction == kEslahiehHavaleh)
        return code >= 100 && code <= 199 && code != kSarak && code != kEslahiehResid;
    if (correction == kEslahiehResid)
        return code >= 1 && code <= 99 && code != kKasri && code != kEslahiehHavaleh;
    return false;
}

QList<TypeListInfo> typeLists()
{
    return {
        {TypeList::Resid, "Resid", familyCondition(FamilyResid), true},
        {TypeList::Havaleh, "Havaleh", familyCondition(FamilyHavaleh), true},
        {TypeList::MojoodieAvaleDoreh, "MojoodieAvaleDoreh", familyCondition(FamilyMojoodieAvaleDoreh), true},
        {TypeList::EslahiehHavaleh, "EslahiehHavaleh", familyCondition(FamilyEslahiehHavaleh), true},
        {TypeList::EslahiehResid, "EslahiehResid", familyCondition(FamilyEslahiehResid), true},
        {TypeList::Kasri, "Kasri", QStringLiteral(" TarakoneshID = 14  AND Disabled = 0 "), true},
        {TypeList::Sarak, "Sarak", QStringLiteral(" TarakoneshID = 114  AND Disabled = 0 "), true},
        {TypeList::Transfers, "Transfers", QStringLiteral("TarakoneshID IN (105,116,117)"), false},
        {TypeList::ReceivingSubset, "ReceivingSubset",
         QStringLiteral("TarakoneshID < 100 AND TarakoneshID NOT IN (80,81,181,14)"), false},
        {TypeList::IssuingSubset, "IssuingSubset", kIssuingSubset + kBelowPseudoCodes, false},
        {TypeList::RateTypes, "RateTypes", QStringLiteral("TarakoneshID < 81"), false},
        {TypeList::RegistrationDelay, "RegistrationDelay", QStringLiteral("Input = 1 AND Disabled = 0"), true},
        {TypeList::ContractorKardex, "ContractorKardex", QStringLiteral("Input = 1 AND Disabled = 0 AND TarakoneshID <> 10"),
         true},
        {TypeList::ReceivingSide, "ReceivingSide", QStringLiteral("TarakoneshID BETWEEN 1 AND 99"), false},
        {TypeList::IssuingSide, "IssuingSide", QStringLiteral("TarakoneshID BETWEEN 100 AND 199"), false},
        {TypeList::InUse, "InUse", QStringLiteral("Disabled = 0"), true},
        {TypeList::NotWithdrawn, "NotWithdrawn", QStringLiteral("Disabled <> 1"), true},
    };
}

TypeListInfo typeList(TypeList list)
{
    for (const TypeListInfo &info : typeLists()) {
        if (info.list == list)
            return info;
    }
    throw std::invalid_argument("unknown transaction type list");
}

QString transfersClause()
{
    return kTransfers;
}

QString tartibOrder()
{
    return QStringLiteral(" aTarakonesh.Tartib ");
}

}  // namespace vemak::core::tarakonesh
