#pragma once
#include <QDialog>

namespace sw {

// Base of every dialog of the configurator: created once at start-up, hidden,
// shown modally by the launcher; re-applies its texts on a language switch.
class TF_Window : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;
    virtual void Set_Lang() = 0;
};

} // namespace sw
