#pragma once
// The session's rights cache: a window that is never shown, holding a read-only viewer on
// the common connection whose grid lists the rights of the logged-in user at the chosen
// location (columns ActionID, Name, Enabled, Ins, Upd, Del). core::session().gAccessGrid
// refers to that grid while the window is loaded; the look-ups of Rights.h read it.
//
// One window per run, as the login expects: instance() loads it on first use (the common
// connection must be open by then), Unload() releases the viewer and forgets the grid, so
// every look-up answers "no right" until the window is loaded and filled again.

#include "dataview/ClsManiFest.h"

#include <QWidget>
#include <memory>

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::dataview {
class CXViewer;
}

namespace vemak::session {

class frmAccess : public QWidget {
    Q_OBJECT
public:
    // The loaded window; loads it when it is not. Throws DbError when the common
    // connection is not open.
    static frmAccess &instance();
    static bool isLoaded();
    // Undoes the frame fix, releases the viewer and clears gAccessGrid.
    static void Unload();

    ~frmAccess() override;

    // Reads the rights of gUserID at gLocationSN for this system afresh. An error of the
    // procedure call reaches the caller, and the rows shown before stay.
    void RefreshAccess();

    dataview::CXViewer &viewer() const { return *m_viewer; }
    datalib::FlexGrid *grid() const;
    QWidget *picAccess() const { return m_picAccess; }

    // The number this program has in the common database's system list.
    static constexpr qint16 kSystemNo = 28;

private:
    frmAccess();
    void publishGrid();

    QWidget *m_picAccess = nullptr;
    std::unique_ptr<dataview::CXViewer> m_viewer;
    dataview::ClsManiFest m_manifest;
};

}  // namespace vemak::session
