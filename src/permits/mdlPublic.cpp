#include "permits/mdlPublic.h"

#include "core/SessionState.h"
#include "permits/Rpt_MojavezPrint.h"
#include "permits/Rpt_mojavezDarkhast.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

#include <QPointer>

namespace vemak::permits {

namespace {

QPointer<Rpt_MojavezPrint> g_permitPrint;
QPointer<Rpt_mojavezDarkhast> g_requestPrint;

// Ends a print's object; the next print makes a new one.
template <class T>
void endPrint(QPointer<T> &slot)
{
    T *report = slot.data();
    slot.clear();
    if (report) {
        QObject::disconnect(report, &reportman::Report::viewerClosed, nullptr, nullptr);
        report->Close();
        report->deleteLater();
    }
}

// The print's object: the one still open, else a new one that ends when its window closes.
template <class T>
T &reportObject(QPointer<T> &slot)
{
    if (!slot) {
        slot = new T;
        QObject::connect(slot.data(), &reportman::Report::viewerClosed, slot.data(), [&slot] { endPrint(slot); });
    }
    return *slot;
}

// Which field shows which column of the print view.
struct Binding {
    const char *field;
    const char *column;
};
const Binding kPermitBindings[] = {
    {"F_MojavezNo", "MojavezNo"}, {"F_FVemak", "FVemakName"},    {"F_NoeVemak", "NoeVemak"},
    {"F_Taraf", "Taraf"},         {"F_tozih", "Tozih"},          {"F_KalaCode", "KalaCode"},
    {"F_KalaName", "kalaName"},   {"FldKalaPrice", "price1"},    {"F_TedadTanzimi", "Tedad"},
    {"F_TedadTasvibi", "TedadTasvib"}, {"F_Mandeh", "Mandeh"},   {"F_Status", "Status"},
    {"F_Tanzim", "Tanzim"},       {"F_Taeed", "Taeed"},          {"F_Tasvib", "Tasvib"},
};
const Binding kRequestBindings[] = {
    {"F_FVemak", "FVemakName"},      {"F_KalaCode", "KalaCode"}, {"F_KalaName", "kalaName"},
    {"F_MojavezNo", "MojavezNo"},    {"F_NoeVemak", "NoeVemak"}, {"F_TedadTasvibi", "TedadTasvib"},
    {"F_TedadTanzimi", "Tedad"},     {"F_Taraf", "Taraf"},       {"F_Taeed", "Taeed"},
    {"F_Tanzim", "Tanzim"},          {"F_Tasvib", "Tasvib"},     {"F_tozih", "Tozih"},
    {"F_Branch", "Branch"},          {"FldKalaPrice", "price1"},
};

// The steps both prints take, in order: the data control on the warehouse connection with
// the view's statement and the key bound, the fields bound, the group on the number, the top
// and left margins set to 0, the mark, then the window.
template <class T, std::size_t N>
void printRecord(QPointer<T> &slot, const QString &sql, const QVariant &key, qint16 state, const Binding (&bindings)[N])
{
    T &report = reportObject(slot);
    // The key as the decimal it is; a field without one matches no row.
    const std::optional<Decimal> k = dbvalue::toDecimal(key);
    report.dataControl().setConnection(core::session().gConnection.get());
    report.dataControl().setSource(sql, {k ? dbvalue::fromDecimal(*k) : QVariant()});
    for (const Binding &b : bindings)
        report.field(QString::fromLatin1(b.field))->setDataField(QString::fromLatin1(b.column));
    report.groupHeader(0).setGroupBy(QStringLiteral("MojavezNo"));
    report.pageSettings().topMargin = 0;
    report.pageSettings().leftMargin = 0;
    // Hidden again for an approved record: an object still open from an earlier print may
    // carry the mark.
    report.setNotApprovedMark(state != 4);
    try {
        report.Show(false);
    } catch (const DbError &e) {
        endPrint(slot);
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading,
                       QString::fromUtf16(PermitPrintLayout::kTitle).trimmed());
    }
}

}  // namespace

void PrintMojavez(const QVariant &MojavezSN, qint16 Vaziat)
{
    printRecord(g_permitPrint, QStringLiteral("Select * From V_RptMojavez Where Mojavezsn = ?"), MojavezSN, Vaziat,
                kPermitBindings);
}

void PrintMojavezNew(const QVariant &MojavezSN, qint16 Vaziat)
{
    printRecord(g_permitPrint, QStringLiteral("Select * From V_RptMojavezNew Where Mojavezsn = ? and Mandeh>0 "), MojavezSN,
                Vaziat, kPermitBindings);
}

void SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat)
{
    printRecord(g_requestPrint, QStringLiteral("Select * From Vw_RptDarkhast Where Mojavezsn = ? Order by Kalacode"),
                MojavezSN, Vaziat, kRequestBindings);
}

Rpt_MojavezPrint *openPermitPrint()
{
    return g_permitPrint.data();
}

Rpt_mojavezDarkhast *openRequestPrint()
{
    return g_requestPrint.data();
}

void closePermitPrints()
{
    endPrint(g_permitPrint);
    endPrint(g_requestPrint);
}

}  // namespace vemak::permits
