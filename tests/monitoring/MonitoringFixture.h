#pragma once
// The monitoring screens on a copy of the demo folder: the administrator's session as the
// administration fixture leaves it (the factory's central warehouse 1.101, the clock at
// 1403/03/02 10:30, scripted message boxes and file dialogs), the monitoring screens
// registered, and approved permits keyed from 900.101 in two of the administrator's
// warehouses, both of the current warehouse's types and two transactions, with numbers that
// sort differently as texts and as numbers (20, 30, 50, 100), two equal rows on one permit,
// a row consumed in part by a final issue (and again by a temporary one, which does not
// count), a permit of the year before and one not yet approved.

#include "admin/AdminFixture.h"
#include "monitoring/Screens.h"
#include "platform/os/FileDialog.h"
#include "platform/reportman/ReportTestSupport.h"

namespace vemak::test {

class MonitoringTest : public AdminTest {
protected:
    static constexpr const char *kCompany = "صنايع شيميايي البرز";

    void SetUp() override
    {
        AdminTest::SetUp();
        monitoring::registerMonitoringScreens();
        core::session().gCompanyName = QString::fromUtf8(kCompany);
        // Key, number, warehouse, type, transaction, date, state.
        const struct {
            const char *key;
            qint64 number;
            const char *vemak;
            const char *noeVemak;
            int tarakonesh;
            const char *date;
            int state;
        } permits[] = {{"900.101", 20, "1.101", "1.101", 104, "030210", 4},
                       {"901.101", 100, "1.101", "1.101", 105, "030215", 4},
                       {"902.101", 30, "1.102", "1.101", 104, "030220", 4},
                       {"903.101", 50, "1.101", "2.101", 104, "021215", 4},
                       {"904.101", 60, "1.101", "1.101", 104, "030212", 2}};
        for (const auto &p : permits)
            warehouse().Execute(
                QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, "
                               "TarafeSanadID, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Vaziat) "
                               "VALUES (?, ?, 1.101, ?, ?, ?, ?, 2.101, 2, 1, 3, ?)"),
                {key(p.key), p.number, key(p.vemak), key(p.noeVemak), p.tarakonesh, QString::fromLatin1(p.date), p.state});
        // Row key, permit, goods, approved count.
        const struct {
            const char *key;
            const char *permit;
            const char *goods;
            int tasvib;
        } rows[] = {{"900.101", "900.101", "2.101", 10},  {"901.101", "900.101", "37.101", 7},
                    {"902.101", "901.101", "3.101", 25},  {"903.101", "902.101", "38.101", 4},
                    {"904.101", "902.101", "38.101", 4},  {"905.101", "903.101", "37.101", 9},
                    {"906.101", "904.101", "2.101", 11}};
        for (const auto &r : rows)
            warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, "
                                               "TedadTasvib) SELECT ?, ?, GorooheKalaID, KalaSN, ?, ? FROM aKala WHERE KalaSN = ?"),
                                {key(r.key), key(r.permit), r.tasvib + 2, r.tasvib, key(r.goods)});
        addIssue("900.101", 4, "030211", "900.101", 4);
        addIssue("901.101", 1, "030212", "900.101", 3);
    }
    void TearDown() override
    {
        screen.reset();
        QApplication::processEvents();
        AdminTest::TearDown();
    }

    // An issue of one row drawn on a permit row: document key, state, date, permit row, quantity.
    void addIssue(const char *sanad, int state, const char *date, const char *permitRow, int quantity)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                           "Vaziyat, IUserId) VALUES (?, 104, 1.101, 1.101, ?, ?, ?, 2)"),
                            {key(sanad), QString::fromLatin1(date), QString::fromLatin1(date), state});
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, "
                                           "MeghdareSadereh, MojavezHaID) SELECT ?, ?, KalaID, GorooheKalaID, ?, MojavezHaSN "
                                           "FROM tMojavezHa WHERE MojavezHaSN = ?"),
                            {key(sanad), key(sanad), quantity, key(permitRow)});
    }

    // The rows of a query as lines of its cells joined by "|".
    QStringList lines(const QString &sql, const QVariantList &params = {})
    {
        return rowLines(warehouse().Execute(sql, params));
    }
    // The rows of a recordset as lines of its cells joined by "|".
    static QStringList rowLines(const datalib::Recordset &rs)
    {
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.rows().columnCount(); ++c)
                cells << dbvalue::toText(rs.rows().value(r, c));
            out << cells.join(u'|');
        }
        return out;
    }

    os::ScriptedFileDialogs dialogs;
};

}  // namespace vemak::test
