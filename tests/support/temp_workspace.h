#pragma once
// A workspace in a temporary folder standing in for the executable's folder,
// with a shared state initialised over it as start-up does.
#include "core/app_state.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace sw::test {

class Temp_Workspace {
  public:
    Temp_Workspace();
    QString Path() const { return dir_.path(); }
    QString File(const QString& relative) const;

    // Creates PROJECTS/<name>/bin and makes it the active configuration.
    QString Make_Project(const QString& name);

    // Writes a file (folders created as needed) relative to the workspace and
    // gives its full path.
    QString Write(const QString& relative, const QByteArray& bytes) const;
    QByteArray Read(const QString& relative) const;

    App_State state;

  private:
    QTemporaryDir dir_;
};

// Contents of a file under tests/data.
QByteArray Test_Data(const QString& relative);
QString Test_Data_Path(const QString& relative);

} // namespace sw::test
