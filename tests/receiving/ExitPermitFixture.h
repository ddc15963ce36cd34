#pragma once
// The exit permits on the gate screens' folder (GateFixture.h: the clerk at the central
// warehouse 1.101, the clock at 1403/03/02): no permit at first, the demo's final issue
// vouchers of the central warehouse dated this year (7.101 and 8.101, consumption and
// production) and the replacement consumption voucher 11.101 dated last year, and helpers
// that lay out permits and call the permit procedures as the screens do.

#include "GateFixture.h"

#include "platform/datalib/ui/DataCombo.h"
#include "receiving/ExitPermitScreen.h"

#include <QLineEdit>
#include <QRadioButton>


namespace vemak::test {

// A permit of the tests; null texts are NULL columns.
struct PermitRow {
    const char *key;
    const char *warehouse;  // stock permit
    const char *factory;    // non-stock permit
    const char *number;
    const char *date;
    const char *document = nullptr;
    const char *gate = nullptr;
    int state = 1;
    const char *carrier = nullptr;
};

class PermitTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        const struct {
            const char *document;
            const char *date;
        } dates[] = {{"7.101", "030215"}, {"8.101", "030220"}, {"11.101", "021110"}};
        for (const auto &d : dates)
            warehouse().Execute(QStringLiteral("UPDATE aSanad SET Date = ?, MoaserDate = ? WHERE SanadSN = ?"),
                                {QString::fromLatin1(d.date), QString::fromLatin1(d.date), key(d.document)});
    }

    void addPermit(const PermitRow &p)
    {
        const auto text = [](const char *t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        const auto keyOrNull = [](const char *t) { return t ? key(t) : QVariant(); };
        warehouse().Execute(QStringLiteral("INSERT INTO aMojavezKhorooj (MojavezSN, VemakID, FactoryID, Shomareh, Date, SanadID, "
                                           "VoroodKhoroojId, Vaziyat, PeymankarID, NameRanandeh) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {key(p.key), keyOrNull(p.warehouse), keyOrNull(p.factory), text(p.number), text(p.date),
                             keyOrNull(p.document), keyOrNull(p.gate), p.state, keyOrNull(p.carrier),
                             QStringLiteral("راننده %1").arg(QString::fromLatin1(p.key))});
    }

    // The number "sp_GetAllShomarehSanad" gives, or the message it refuses with.
    QString nextNumber(const QString &kind, const QVariant &date, const QVariant &warehouseKey)
    {
        QVariant number;
        try {
            warehouse().CallSP(QStringLiteral("sp_GetAllShomarehSanad"),
                               {datalib::SpArg::in(kind, DbType::Text), datalib::SpArg::in(date, DbType::Text),
                                datalib::SpArg::in(warehouseKey, DbType::Decimal), datalib::SpArg::in(QVariant()),
                                datalib::SpArg::in(QVariant()), datalib::SpArg::out(number)});
        } catch (const DbError &e) {
            return QStringLiteral("! ") + e.message();
        }
        return dbvalue::toText(number);
    }

    // A procedure that takes the permit's key as text; its refusal as "! message".
    QString callWithKey(const char *procedure, const QVariant &permit)
    {
        try {
            warehouse().CallSP(QString::fromLatin1(procedure), {datalib::SpArg::in(dbvalue::toText(permit), DbType::Text)});
        } catch (const DbError &e) {
            return QStringLiteral("! ") + e.message();
        }
        return {};
    }

    // A permit's rows as "document row:goods:quantity", in key order.
    QStringList permitRows(const QVariant &permit)
    {
        QStringList out;
        for (datalib::Recordset rs = warehouse().Execute(
                 QStringLiteral("SELECT RadifeSanadID, KalaID, Meghdar, KalaDsc FROM aRadifeMojavez WHERE MojavezID = ? "
                                "ORDER BY RadifeMojavezSN"),
                 {permit});
             !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << (dbvalue::isNull(rs.value(c)) ? QStringLiteral("-") : dbvalue::toText(rs.value(c)));
            out << cells.join(u':');
        }
        return out;
    }

    // The permit's state and number as "state|number" ("(none)" when it is gone).
    QString permitState(const QVariant &permit)
    {
        const datalib::Recordset rs =
            warehouse().Execute(QStringLiteral("SELECT Vaziyat, Shomareh FROM aMojavezKhorooj WHERE MojavezSN = ?"), {permit});
        if (rs.eof())
            return QStringLiteral("(none)");
        return dbvalue::toText(rs.value(0)) + u'|' + (dbvalue::isNull(rs.value(1)) ? QStringLiteral("-") : dbvalue::toText(rs.value(1)));
    }

    // A permit screen opened and made the active window.
    template <class Screen>
    Screen &openPermitScreen(const char *name)
    {
        Screen &w = openScreen<Screen>(name);
        activate(w);
        return w;
    }

    // The screen's window is the active one, so the focus moves between its boxes as a
    // user's clicks and tabs move it.
    static void activate(QWidget &window)
    {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Leaves a box for another, as a click on the other does.
    static void leave(QWidget *to)
    {
        to->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    // Types into a box the user has clicked into.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, text);
    }
    // Chooses the entry of a data combo by typing its text, as a user does.
    static void choose(datalib::DataCombo *combo, const QString &text)
    {
        combo->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        typeText(combo->lineEdit(), text);
        QApplication::processEvents();
    }
    // The texts a data combo offers.
    static QStringList entries(const datalib::DataCombo *combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // The texts of the look-up a permit's voucher or gate record is offered as.
    QString voucherText(const char *document)
    {
        return scalar(QStringLiteral("SELECT Shomareh1 FROM V_AsnadMojavez WHERE SanadSN = ?"), {key(document)}).toString();
    }

    // Gives the demo clerks' group a mask on an access name.
    void setClerkMask(const char *access, int mask) { setGroupRights("2.101", access, mask); }
};

}  // namespace vemak::test
