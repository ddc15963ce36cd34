#pragma once
// The gate screens on a copy of the demo folder: the session as the administration screens'
// fixture leaves it (the factory's central warehouse 1.101, site 0.101, the clock at
// 1403/03/02 10:30, scripted message boxes, a recording main window), the demo's gate clerk
// (user 2: view, insert and update on the register) logged in, the receiving screens
// registered, the demo register replaced by a small one of known rows, and spies on the
// register's procedures (the shared ProcedureSpy) that record each call and still run it.

#include "admin/AdminFixture.h"
#include "core/CardForms.h"
#include "receiving/Frm_aVoroodKhorooj.h"
#include "receiving/Screens.h"
#include "receiving/frmRptVoroodKhorooj.h"
#include "server/engine/Procedures.h"
#include "support/ProcedureSpy.h"

#include <QLabel>
#include <QPushButton>

namespace vemak::test {

// A gate row of the tests: key, warehouse, vehicle, driver, entry and exit stamps.
struct GateRecord {
    const char *key;
    const char *warehouse;
    const char *vehicle;
    const char *driver;
    const char *entryDate;
    const char *entryTime;
    const char *exitDate = nullptr;
    const char *exitTime = nullptr;
};

class GateTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        loginAs(2);
        receiving::registerReceivingScreens();
        // The demo's exit permits name demo gate rows; the permit tests lay out their own.
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeMojavez"));
        warehouse().Execute(QStringLiteral("DELETE FROM aMojavezKhorooj"));
        // The demo's notices name demo gate rows as well.
        warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET VoroodKhoroojId = NULL"));
        warehouse().Execute(QStringLiteral("DELETE FROM aVoroodKhorooj"));
        for (const GateRecord &r : kRegister)
            addGateRow(r);
    }
    void TearDown() override
    {
        // The receiving screens registered the card form for the whole program.
        core::registerCardForms({});
        AdminTest::TearDown();
    }

    // The central warehouse's rows: one that has left, two inside; the production
    // warehouse's row is not the current warehouse's.
    static constexpr GateRecord kRegister[] = {
        {"1.101", "1.101", "12 ب 345 ايران 11", "علي رضايي", "030225", "08:10", "030225", "11:40"},
        {"2.101", "1.101", "45 د 678 ايران 22", "حسن كريمي", "030301", "09:00"},
        {"3.101", "1.101", "78 س 912 ايران 33", "رضا موسوي", "030301", "13:20"},
        {"4.101", "5.101", "23 ج 456 ايران 44", "مهدي حسيني", "030301", "14:00"},
    };

    void addGateRow(const GateRecord &r)
    {
        const auto text = [](const char *t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        warehouse().Execute(QStringLiteral("INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, "
                                           "DateVorood, TimeVorood, DateKorooj, TimeKorooj) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {key(r.key), key(r.warehouse), text(r.vehicle), text(r.driver), text(r.entryDate),
                             text(r.entryTime), text(r.exitDate), text(r.exitTime)});
    }

    // A stored row's columns joined by "|" (NULL as "-").
    QString stored(const QVariant &rowKey, const QString &columns = QStringLiteral(
                                               "Shomareh, NameRanandeh, DateVorood, TimeVorood, DateKorooj, TimeKorooj"))
    {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT %1 FROM aVoroodKhorooj WHERE VoroodKhoroojId = ?").arg(columns), {rowKey});
        if (rs.eof())
            return QStringLiteral("(none)");
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells << (dbvalue::isNull(rs.value(c)) ? QStringLiteral("-") : dbvalue::toText(rs.value(c)));
        return cells.join(u'|');
    }

    // Gives a user group the rights of a mask on an access name, as the access screen stores
    // them, and reads the logged-in user's rights again.
    void setGroupRights(const char *group, const char *access, int mask)
    {
        core::session().gCommonConnection->Execute(
            QStringLiteral("UPDATE uGroupAccess SET Enable = ?, Ins = ?, Upd = ?, Del = ? WHERE UserGroupID = ? AND "
                           "AccessID = (SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = ?)"),
            {(mask & 8) ? 1 : 0, (mask & 1) ? 1 : 0, (mask & 2) ? 1 : 0, (mask & 4) ? 1 : 0, key(group), QString::fromLatin1(access)});
        session::frmAccess::instance().RefreshAccess();
    }
    // Gives the demo clerks' group (2.101) the rights of a mask on the register's access name.
    void setClerkRights(int mask) { setGroupRights("2.101", "aVoroodKhorooj", mask); }

    // Where a corpus text runs: the table of the first place whose marker the text holds
    // (letter case free; an empty marker takes every text).
    struct TextPlace {
        const char *marker;
        const char *table;
    };
    template <size_t N>
    static QString tableOf(const QString &text, const TextPlace (&places)[N])
    {
        for (const TextPlace &p : places) {
            if (text.contains(QLatin1String(p.marker), Qt::CaseInsensitive))
                return QString::fromLatin1(p.table);
        }
        return {};
    }
    // A corpus text a screen gives its data view (a field, a condition or an order) run on a
    // view of `table`: the errors it reported ("" when it read its rows) and the rows read.
    QString runViewText(const QString &table, const QString &kind, const QString &text, qint64 *rows = nullptr)
    {
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(table);
        if (kind == u"field")
            view.addField(text);
        else if (kind == u"orderby")
            view.setSQLOrderBy(text);
        else
            view.setSQLWhere(text);
        if (!view.Refresh() && errors.isEmpty())
            errors << QStringLiteral("the view read nothing");
        if (rows)
            *rows = view.DataRows();
        return errors.join(u'|');
    }

    receiving::Frm_aVoroodKhorooj &openRegister()
    {
        return openScreen<receiving::Frm_aVoroodKhorooj>("Frm_aVoroodKhorooj");
    }
    receiving::frmRptVoroodKhorooj &openReport()
    {
        return openScreen<receiving::frmRptVoroodKhorooj>("frmRptVoroodKhorooj");
    }
    // The grid's text of a field in the row of a key.
    static QString cellOf(dataview::CXDataView &dv, const QVariant &rowKey, const QString &field)
    {
        const int row = int(rowKeys(dv).indexOf(dbvalue::toText(rowKey)));
        if (row < 0)
            return QStringLiteral("(no row)");
        datalib::FlexGrid &g = *dv.FlexGrid();
        return g.TextMatrix(g.FixedRows() + row, shownColumn(dv, field));
    }
};

}  // namespace vemak::test
