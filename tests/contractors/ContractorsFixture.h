#pragma once
// The contractor screens on a copy of the demo folder, with the session of the administration
// screens' fixture (the administrator, the clock at 1403/03/02, scripted message boxes), the
// contractor screens registered, a stand-in invoice window that records the key it was given,
// and helpers that walk the kardex screen's cascade as a user clicks through it.

#include "admin/AdminFixture.h"
#include "contractors/Frm_PayKardexNew.h"
#include "contractors/Screens.h"

#include <QPushButton>

namespace vemak::test {

// An exact amount as the server hands it over.
inline QVariant amt(const char *text)
{
    return dbvalue::fromDecimal(dec(text));
}

// What the invoice windows opened so far were given, in order.
QVariantList &invoiceWindowKeys();
// Registers the stand-in for "frmVFactorFormV".
void registerInvoiceStandIn();

class KardexTest : public AdminTest {
protected:
    using Kardex = contractors::Frm_PayKardexNew;

    void SetUp() override
    {
        AdminTest::SetUp();
        contractors::registerContractorScreens();
        registerInvoiceStandIn();
        invoiceWindowKeys().clear();
    }

    // The rights of the user's group (the administrators) on one access name.
    void setRight(const char *name, int mask)
    {
        core::session().gCommonConnection->Execute(
            QStringLiteral("UPDATE uGroupAccess SET Enable = ?, Ins = ?, Upd = ?, Del = ? WHERE UserGroupID = 1.101 AND AccessID IN "
                           "(SELECT AccessSN FROM uAccess WHERE Name = ?)"),
            {(mask & 8) ? 1 : 0, (mask & 1) ? 1 : 0, (mask & 2) ? 1 : 0, (mask & 4) ? 1 : 0, QString::fromLatin1(name)});
    }
    void setRemovalMemory(bool on)
    {
        warehouse().Execute(QStringLiteral("UPDATE Preferences SET PrefInt1Value = ? WHERE PreferenceKey = 'DeleteKardex'"), {on ? 1 : 0});
    }

    Kardex &openKardex() { return openScreen<Kardex>("Frm_PayKardexNew"); }

    static int engineColumn(dataview::CXDataView &dv, const QString &key)
    {
        datalib::DataViewEngine &e = dv.DataView().engine();
        for (int c = 0; c < e.columnCount(); ++c) {
            if (e.columnKey(c).compare(key, Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }
    // The texts of one column of a list, in grid order.
    static QStringList texts(dataview::CXDataView &dv, const QString &key)
    {
        datalib::DataViewEngine &e = dv.DataView().engine();
        const int column = engineColumn(dv, key);
        EXPECT_GE(column, 0) << key.toStdString();
        QStringList out;
        for (qint64 r = 0; column >= 0 && r < e.DataRows(); ++r)
            out << dbvalue::toText(e.cellValue(r, column));
        return out;
    }
    // Makes the row whose column holds the text current, as a click on it does.
    static void pick(dataview::CXDataView &dv, const QString &key, const QString &text)
    {
        datalib::DataViewEngine &e = dv.DataView().engine();
        const int column = engineColumn(dv, key);
        ASSERT_GE(column, 0) << key.toStdString();
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            if (dbvalue::toText(e.cellValue(r, column)) == text) {
                ASSERT_TRUE(e.moveTo(r));
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no row with " << key.toStdString() << " " << text.toStdString();
    }
    // Contractor, kardex and item, by the contractor's and the item's codes.
    static void walkTo(Kardex &k, const char *contractor, const char *item)
    {
        pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QString::fromLatin1(contractor));
        ASSERT_EQ(k.Dv_Paykardex()->DataRows(), 1);
        pick(*k.DV_kala(), QStringLiteral("KalaCode"), QString::fromLatin1(item));
    }
    static void click(QPushButton *button)
    {
        ASSERT_TRUE(button->isVisibleTo(button->window()) && button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // One column of a call's rows, numbers without trailing zeros.
    static QStringList columnOf(const datalib::Recordset &rs, const char *column)
    {
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QVariant v = rs.rows().value(r, QString::fromLatin1(column));
            const std::optional<Decimal> d = v.typeId() == QMetaType::QString ? std::nullopt : dbvalue::toDecimal(v);
            out << (d ? d->normalized().toString() : dbvalue::toText(v));
        }
        return out;
    }
    // The radif keys of a kardex's imported rows, in key order.
    QStringList importedRows(const char *kardex)
    {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT RadifeSanadID FROM aPayRadifekardex WHERE PaykardexID = ? AND RadifeSanadID IS NOT NULL ORDER BY RadifeSanadID"),
            {key(kardex)});
        QStringList out;
        for (const auto &row : rs.rows().rows)
            out << dbvalue::toText(row.at(0));
        return out;
    }
};

}  // namespace vemak::test
