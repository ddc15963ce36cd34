#pragma once
// The location chooser of the login: the system locations of a user for this program
// (narrowed to the command line's company when one was given), in a read-only viewer on
// the common connection. "انتخاب" makes the current row the session's location;
// "بازگشت" ends the program; closing the window leaves the location as it was.

#include "dataview/ClsManiFest.h"

#include <QDialog>
#include <memory>

class QPushButton;

namespace vemak::dataview {
class CXViewer;
}

namespace vemak::session {

class frmUserSystemLocation : public QDialog {
    Q_OBJECT
public:
    explicit frmUserSystemLocation(QWidget *parent = nullptr);
    ~frmUserSystemLocation() override;

    // The user whose locations are listed, as typed; read when the window loads. A text
    // that is not a plain 32-bit number lists nothing.
    QString aUserID() const { return m_userID; }
    void setaUserID(const QString &userID) { m_userID = userID; }

    // Loads on first show.
    int exec() override;
    void setVisible(bool visible) override;

    // True after "بازگشت" asked the program to end.
    bool exitRequested() const { return m_exitRequested; }

    dataview::CXViewer *viewer() const { return m_viewer.get(); }
    QWidget *picGrid() const { return m_picGrid; }
    QPushButton *cmdSelect() const { return m_cmdSelect; }
    QPushButton *cmdExit() const { return m_cmdExit; }

private:
    void Load();
    void Unload();
    void layoutGrid();
    void cmdSelect_Click();
    void cmdExit_Click();

    QString m_userID;
    bool m_loaded = false;
    bool m_exitRequested = false;
    QWidget *m_picGrid = nullptr;
    QPushButton *m_cmdSelect = nullptr;
    QPushButton *m_cmdExit = nullptr;
    std::unique_ptr<dataview::CXViewer> m_viewer;
    dataview::ClsManiFest m_manifest;
};

}  // namespace vemak::session
