#pragma once
// The base of every dialog of the configurator.
#include "shell/window_util.h"

#include <QDialog>
#include <QShowEvent>

namespace sw {

// Base of every dialog of the configurator: created once at start-up, hidden
// and without its controls, shown modally by the launcher; once built,
// re-applies its texts on a language switch (a window not yet built takes the
// texts in force when it builds).
//
// A window builds its controls once, at its first showing or at the first
// Ensure_Built(), whichever comes first; start-up then costs nothing for the
// windows a session never opens. Until then the window holds only its state.
// The rule for a window not yet built: a call that only sets state (a setting
// handed over at start-up) stores it, and the build applies it; every public
// entry point that changes or acts on controls (Set_Lang, FormShow, loading a
// document, the checks, OK) builds the window first. Const accessors of the
// controls (Values(), Progress() ...) cannot build: call Ensure_Built() first.
class TF_Window : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;
    virtual void Set_Lang() = 0;

    // Builds the controls, unless they are built already.
    Q_INVOKABLE void Ensure_Built() {
        if (built_) return;
        built_ = true;
        Build_Controls();
        emit Controls_Built();
    }
    bool Built() const { return built_; }

    // Builds before the first showing, so that the window is laid out and
    // sized with its controls.
    void setVisible(bool visible) override {
        if (visible) Ensure_Built();
        QDialog::setVisible(visible);
    }

  signals:
    // Once, after the build.
    void Controls_Built();

  protected:
    // Creates the controls, lays them out and applies the texts in force.
    virtual void Build_Controls() {}

    // Every window opens inside the available area of its screen; a window
    // that sizes itself on opening does so before it calls this.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (!event->spontaneous()) Place_On_Screen(this);
    }

  private:
    bool built_ = false;
};

} // namespace sw
