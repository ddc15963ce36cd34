#pragma once
// What the screens share: a right-to-left child window whose load builds its data views, the
// picture boxes the views are built into, the help topic of F1, the frame fix at load and its
// rollback at unload, and the unload that ends every view it made. It sits here, above the
// data views and beside the main window's services, as the lowest library that has both.
//
// A screen makes its views through newView(); the unload (the window's close, or its
// destruction) first undoes the frame fix, then ends the views, details before masters,
// and runs once; the screen's own parts are released around the views (unloadMore,
// unloadLast).

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <memory>
#include <vector>

class QCloseEvent;
class QKeyEvent;

namespace vemak::datalib {
class Connection;
}

namespace vemak::session {

class ScreenBase : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    ~ScreenBase() override;

    // Undoes the frame fix and ends the views; also run by the window's close.
    void Form_Unload();
    bool isUnloaded() const { return m_unloaded; }

protected:
    ScreenBase(const char *objectName, const QString &caption);

    // A plain box a data view is built into (grid, detail panel, command bar, navigator).
    QWidget *box(const char *name, QWidget *parent = nullptr);
    // F1 without any of `blocking` held opens this page of the help file; empty: F1 does
    // nothing. Most screens leave out only Shift; some leave out Ctrl and Alt too.
    void setHelpTopic(const QString &topic, Qt::KeyboardModifiers blocking = Qt::ShiftModifier)
    {
        m_helpTopic = topic;
        m_helpBlocking = blocking;
    }

    // A new data view on the connection (the warehouse connection when none is given),
    // ended by the unload.
    dataview::CXDataView &newView(datalib::Connection *connection = nullptr);
    // Reads the look-up lists of a detail view once: a detail follows its master's rows
    // without reading its lists, which its grid's combos offer.
    static void loadLists(dataview::CXDataView &detail);
    // The display field of a table's audit moment (IDate, UDate) as the screens show it: the
    // Shamsi date, a blank and the time, named `alias`.
    static QString stampField(const QString &table, const char *column, const char *alias);
    // SetFormFonts with Tahoma for all three fonts.
    void setTahomaFonts();
    // ClsManiFest.ChangeCtlContainer with a border; undone by the unload.
    void tuneFrames();
    // The views end before the frame fix is undone, for the screens whose close runs in that
    // order (unloadMore then comes after the views end, before the fix is undone).
    void setViewsEndFirst(bool on) { m_viewsEndFirst = on; }
    // For a screen whose views end in an order of their own rather than the reverse of their
    // making: ends these now, in this order (nulls skipped); the base releases them with the rest.
    static void endViewsInOrder(std::initializer_list<dataview::CXDataView *> views);
    // Screens that hold more than their views release it here: unloadMore after the frame
    // fix is undone and before the views end, unloadLast after they ended.
    virtual void unloadMore() {}
    virtual void unloadLast() {}

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::vector<std::unique_ptr<dataview::CXDataView>> m_views;
    QString m_helpTopic;
    Qt::KeyboardModifiers m_helpBlocking = Qt::ShiftModifier;
    bool m_tuned = false;
    bool m_unloaded = false;
    bool m_viewsEndFirst = false;
};

// The warehouse connection of the session; throws DbError when there is none.
datalib::Connection &warehouseConnection();

}  // namespace vemak::session
